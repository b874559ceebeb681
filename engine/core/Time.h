#pragma once

#include <cstdint>

namespace engine {

/// The world's clocks. All durations are in seconds.
///
/// Frame time is the game frame's nominal length (1/60 s in the game's loops, capped
/// at `maxFrameTime`) times the time scale; read inside a physics-step hook it is the
/// fixed step instead. Three clocks advance with each frame:
/// - the scaled clock by frame time (the game's own time: pause and hit-stop slow it);
/// - the unscaled clock by the frame's nominal length, whatever the time scale: waits
///   "in real time" of the game's rules (a hit-stop's hold) count on it, so they take
///   the same game frames at every display rate and every assist game speed;
/// - the real clock by the wall-clock time the frame stands for, its length over the
///   assist game speed (which slows how often frames come, not what happens in one):
///   what the player sits through outside the game (an advert, a message) counts on it.
class Time {
public:
    /// Length of one physics step in scaled seconds.
    static constexpr float fixedStep = 0.02f;
    /// Longest real frame the simulation accepts, so a stall does not explode physics.
    static constexpr float maxFrameTime = 0.1f;

    /// Scaled duration of the current frame (the fixed step inside physics hooks), s.
    float DeltaTime() const { return inPhysicsStep_ ? fixedStep : deltaTime_; }
    /// Unscaled duration of the current frame, s: its capped nominal length, whatever
    /// the time scale and the game speed.
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    /// Scaled game time since the world started, s.
    double GameTime() const { return gameTime_; }
    /// Game time since the world started not affected by the time scale, s.
    double UnscaledTime() const { return unscaledTime_; }
    /// Wall-clock time the world's frames stand for since it started, s (not affected
    /// by the time scale; stretched by the assist game speed).
    double RealTime() const { return realTime_; }
    /// Frames begun since the world started; the first frame is number 1.
    std::uint64_t FrameCount() const { return frameCount_; }

    /// Global speed of the game: 1 normal, 0 frozen; never negative. Reads 0 while
    /// paused.
    float TimeScale() const { return timeScale_; }
    /// Sets the speed; while paused it only sets the speed the pause gives back.
    void SetTimeScale(float scale) {
        const float speed = scale < 0.0f ? 0.0f : scale;
        if (paused_)
            scaleAfterPause_ = speed;
        else
            timeScale_ = speed;
    }

    /// A pause holds the time scale at 0 until it ends, whatever SetTimeScale is
    /// asked meanwhile (a hit-stop or an advert that sets the speed cannot end it);
    /// ending it brings back the speed last set. Takes effect from the next frame's
    /// time on.
    void SetPaused(bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        if (paused) {
            scaleAfterPause_ = timeScale_;
            timeScale_ = 0.0f;
        } else {
            timeScale_ = scaleAfterPause_;
        }
    }
    bool Paused() const { return paused_; }
    /// The speed the game runs at once the pause ends (the time scale when not paused).
    float ScaleAfterPause() const { return paused_ ? scaleAfterPause_ : timeScale_; }

    /// True while physics-step hooks run.
    bool InPhysicsStep() const { return inPhysicsStep_; }

    /// Engine use: begin a frame of nominal length `frameTime` s that stands for
    /// `frameTime / gameSpeed` s of real time (gameSpeed 0..1, 0 or less reads as 1).
    void BeginFrame(float frameTime, float gameSpeed = 1.0f) {
        if (frameTime < 0.0f) frameTime = 0.0f;
        if (!(gameSpeed > 0.0f) || gameSpeed > 1.0f) gameSpeed = 1.0f;
        realTime_ += static_cast<double>(frameTime) / gameSpeed;
        const float capped = frameTime > maxFrameTime ? maxFrameTime : frameTime;
        unscaledDelta_ = capped;
        unscaledTime_ += capped;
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
    double unscaledTime_ = 0.0;
    double realTime_ = 0.0;
    float timeScale_ = 1.0f;
    float scaleAfterPause_ = 1.0f;
    bool paused_ = false;
    std::uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace engine
