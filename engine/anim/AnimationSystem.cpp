/*
 * Keeps two lists of raw pointers, not owned, and steps the animators first and the particle
 * effects second. Stepping can run game code that registers or unregisters components, so during
 * Update a removal only empties its slot and an addition goes to the end. The outermost Update
 * squeezes out the empty slots once both loops are done. A component must unregister before it is
 * destroyed.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/render/ParticleEffect.h"

namespace engine {

template <class T>
void AnimationSystem::Remove(std::vector<T*>& list, T* item, bool updating) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    // While updating, slots are only cleared so the running loop's indices hold.
    if (updating)
        *it = nullptr;
    else
        list.erase(it);
}

template <class T>
void AnimationSystem::Compact(std::vector<T*>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

void AnimationSystem::Register(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}
void AnimationSystem::Unregister(Animator& animator) { Remove(animators_, &animator, updating_); }
void AnimationSystem::Register(ParticleEffect& effect) {
    if (std::find(effects_.begin(), effects_.end(), &effect) == effects_.end()) effects_.push_back(&effect);
}
void AnimationSystem::Unregister(ParticleEffect& effect) { Remove(effects_, &effect, updating_); }

// Counts filled slots, since the list may hold cleared ones during an update.
std::size_t AnimationSystem::AnimatorCount() const {
    return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(), [](auto* a) { return a; }));
}
std::size_t AnimationSystem::EffectCount() const {
    return static_cast<std::size_t>(std::count_if(effects_.begin(), effects_.end(), [](auto* e) { return e; }));
}

void AnimationSystem::Update(float dt) {
    // A nested Update must not compact the lists, because the outer loop still walks them by
    // index.
    const bool outer = !updating_;
    updating_ = true;
    // Components that join during the update (spawned by a clip event) start next frame.
    const std::size_t animators = animators_.size();
    for (std::size_t i = 0; i < animators && i < animators_.size(); ++i)
        if (Animator* a = animators_[i]) a->Advance(dt);
    // Read after the animators have run, so an effect registered by a clip event is simulated in
    // this same call.
    const std::size_t effects = effects_.size();
    for (std::size_t i = 0; i < effects && i < effects_.size(); ++i)
        if (ParticleEffect* e = effects_[i]) e->Simulate(dt);
    if (outer) {
        updating_ = false;
        Compact(animators_);
        Compact(effects_);
    }
}

}  // namespace engine
