#pragma once

#include <cstdint>

namespace engine {

/// The world's clocks. All durations are in seconds.
///
/// Frame time is the last frame's real duration (capped at `maxFrameTime`) times the
/// time scale; read inside a physics-step hook it is the fixed step instead. The
/// scaled clock advances by frame time; the real clock by the uncapped real delta.
class Time {
public:
    /// Length of one physics step in scaled seconds.
    static constexpr float fixedStep = 0.02f;
    /// Longest real frame the simulation accepts, so a stall does not explode physics.
    static constexpr float maxFrameTime = 0.1f;

    /// Scaled duration of the current frame (the fixed step inside physics hooks), s.
    float DeltaTime() const { return inPhysicsStep_ ? fixedStep : deltaTime_; }
    /// Real (unscaled) duration of the current frame, capped, s.
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    /// Scaled game time since the world started, s.
    double GameTime() const { return gameTime_; }
    /// Real time since the world started, s (not affected by the time scale).
    double RealTime() const { return realTime_; }
    /// Frames begun since the world started; the first frame is number 1.
    std::uint64_t FrameCount() const { return frameCount_; }

    /// Global speed of the game: 1 normal, 0 frozen (pause); never negative.
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    /// True while physics-step hooks run.
    bool InPhysicsStep() const { return inPhysicsStep_; }

    /// Engine use: begin a frame that took `realDelta` seconds of real time.
    void BeginFrame(float realDelta) {
        if (realDelta < 0.0f) realDelta = 0.0f;
        realTime_ += realDelta;
        unscaledDelta_ = realDelta > maxFrameTime ? maxFrameTime : realDelta;
        deltaTime_ = unscaledDelta_ * timeScale_;
        gameTime_ += deltaTime_;
        ++frameCount_;
    }
    /// Engine use: mark physics-step hooks as running.
    void SetInPhysicsStep(bool on) { inPhysicsStep_ = on; }

private:
    float deltaTime_ = 0.0f;
    float unscaledDelta_ = 0.0f;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    float timeScale_ = 1.0f;
    std::uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace engine
