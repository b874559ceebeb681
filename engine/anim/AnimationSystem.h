#pragma once

#include <vector>

namespace engine {

class Animator;
class ParticleEffect;

/// Advances every live animation controller (firing its clip events) and particle
/// effect once per frame, in the frame's late step, with the scaled frame time:
/// a time scale of 0 freezes them. Components join while live.
class AnimationSystem {
public:
    /// `dt` in scaled seconds.
    void Update(float dt);

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    void Register(ParticleEffect& effect);
    void Unregister(ParticleEffect& effect);

    std::size_t AnimatorCount() const;
    std::size_t EffectCount() const;

private:
    template <class T>
    static void Remove(std::vector<T*>& list, T* item, bool updating);
    template <class T>
    static void Compact(std::vector<T*>& list);

    std::vector<Animator*> animators_;
    std::vector<ParticleEffect*> effects_;
    bool updating_ = false;
};

}  // namespace engine
