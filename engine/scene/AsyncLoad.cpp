#include "engine/scene/AsyncLoad.h"

#include <algorithm>

#include "engine/scene/SceneFileJob.h"

namespace engine {

namespace {
// The share of a load that reading and parsing stand for; activation is the rest.
constexpr float kLoadedShare = 0.9f;
}  // namespace

float AsyncLoad::Progress() const {
    if (IsDone()) return 1.0f;
    float fraction = paced_ || !job_ ? shown_ : job_->Progress();
    return kLoadedShare * std::clamp(fraction, 0.0f, 1.0f);
}

void AsyncLoad::ShowProgress(float fraction) {
    paced_ = true;
    shown_ = fraction;
}

void AsyncLoad::Finish(State state) {
    state_ = state;
    job_.reset();
}

}  // namespace engine
