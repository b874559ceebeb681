#pragma once

#include <cstdint>

namespace engine {

/// The world's clocks. All durations are in seconds.
///
/// Frame time is the game frame's nominal length (1/60 s in the game's loops, capped
/// at `maxFrameTime`) times the time scale; read inside a physics-step hook it is the
/// fixed step instead. The scaled clock advances by frame time; the real clock by the
/// real time the frame stands for (its length over the assist game speed, which
/// slows how often frames come, not what happens in one).
class Time {
public:
    /// Length of one physics step in scaled seconds.
    static constexpr float fixedStep = 0.02f;
    /// Longest real frame the simulation accepts, so a stall does not explode physics.
    static constexpr float maxFrameTime = 0.1f;

    /// Scaled duration of the current frame (the fixed step inside physics hooks), s.
    float DeltaTime() const { return inPhysicsStep_ ? fixedStep : deltaTime_; }
    /// Real (unscaled) time the current frame stands for, s: its capped nominal length
    /// over the game speed.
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

    /// Engine use: begin a frame of nominal length `frameTime` s that stands for
    /// `frameTime / gameSpeed` s of real time (gameSpeed 0..1, 0 or less reads as 1).
    void BeginFrame(float frameTime, float gameSpeed = 1.0f) {
        if (frameTime < 0.0f) frameTime = 0.0f;
        if (!(gameSpeed > 0.0f) || gameSpeed > 1.0f) gameSpeed = 1.0f;
        realTime_ += static_cast<double>(frameTime) / gameSpeed;
        const float capped = frameTime > maxFrameTime ? maxFrameTime : frameTime;
        unscaledDelta_ = capped / gameSpeed;
        deltaTime_ = capped * timeScale_;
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
