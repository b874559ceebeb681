#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace game {

class RewardedAdvert;

/// Beside a rewarded-advert button's behaviour: while the advert service says the
/// button's unit is not ready again, its label counts down ("Ready in 4:32") and its
/// plate is shaded, so it reads as waiting; once the advert is ready both are as they
/// were. The button stays pressable: a press meanwhile takes the advert's not-ready
/// path.
class AdvertCountdown : public engine::Behaviour {
public:
    /// The label; by default the first text below the object.
    engine::Ref<engine::UiText> label;
    /// "{time}" becomes the wait, minutes and seconds.
    std::string format = "Ready in {time}";
    /// The button's own picture (the image on its object), shaded while it waits.
    engine::Ref<engine::UiImage> plate;
    /// Brightness of the plate while waiting, 0..1 of its own colour.
    float waitingShade = 0.55f;

    static void Describe(engine::TypeBuilder& t);

    void OnCreated() override;
    void OnFrame() override;

private:
    void StartWaiting();
    void StopWaiting();

    engine::Ref<RewardedAdvert> advert_;
    /// The label's own text (as it was before the countdown), shown while the advert is ready.
    std::string readyText_;
    /// The plate's own colour, given back when the wait ends.
    engine::Color plateColor_;
    bool counting_ = false;
};

}  // namespace game
