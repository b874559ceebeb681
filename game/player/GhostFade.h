#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// Fades the sprites of its object (and children) from `startAlpha` to clear over
/// `duration` scaled seconds: the after-images of the dash trail.
class GhostFade : public engine::Behaviour {
public:
    /// Seconds of scaled time to fade out.
    float duration = 0.3f;
    /// Opacity at the start, 0..1.
    float startAlpha = 0.6f;

    static void Describe(engine::TypeBuilder& t);

    void OnCreated() override;
    void OnFrame() override;

private:
    void SetAlpha(float alpha);

    float elapsed_ = 0.0f;
};

}  // namespace game
