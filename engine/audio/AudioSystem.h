#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioGroup.h"

namespace engine {

class AudioChannel;
class Log;
class MixerBackend;
class RecordingBackend;
struct Services;

/// How a world's sound starts.
struct AudioOptions {
    /// No audio device at all: every call is recorded for tests.
    bool headless = true;
    /// Plays nothing (the --mute option); calls are recorded as in headless runs.
    bool mute = true;
    /// SDL audio driver to open ("" = SDL's choice).
    std::string driver;
};

/// The world's sound (services.audio): picks the backend and keeps the engine gains.
///
/// A real run opens the SDL mixer; when no device can be opened that is not an
/// error: one warning is logged and the game plays silently (calls are recorded).
/// Headless and muted runs never touch a device. Gains are linear factors on top of
/// each channel's own volume: master × the channel's group gain (effects or music),
/// each 0..1; a change applies at once to everything playing. Main thread only.
class AudioSystem {
public:
    AudioSystem(Services& services, const AudioOptions& options);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// True when nothing is heard (headless, muted or no device).
    bool Silent() const { return backend_->Silent(); }
    AudioBackend& Backend() { return *backend_; }
    /// The recorder when sound is not played; null while the mixer plays.
    RecordingBackend* Recording() { return recording_; }

    void SetMasterGain(float gain);
    float MasterGain() const { return master_; }
    void SetGroupGain(AudioGroup group, float gain);
    float GroupGain(AudioGroup group) const;
    /// Master × group gain.
    float Gain(AudioGroup group) const { return master_ * GroupGain(group); }

    /// Holds all sound while the application is paused (focus lost).
    void SetAppPaused(bool paused);

    /// The file of a clip under the asset roots (the world's asset library, else the
    /// default roots), or nothing.
    std::optional<std::filesystem::path> Resolve(const AudioClip& clip) const;
    /// Loads a clip's samples now, or starts decoding a song ahead of its play, where a
    /// mixer plays (no effect when silent).
    void Preload(const AudioClip& clip);
    /// Once a frame: songs decoded in the background start sounding.
    void Update() { backend_->Update(); }

    // ---- engine use (AudioChannel) ----
    int OpenVoice(AudioChannel& channel);
    void CloseVoice(AudioChannel& channel, int voice);

private:
    void ApplyGains();

    Services& services_;
    std::unique_ptr<AudioBackend> backend_;
    RecordingBackend* recording_ = nullptr;
    MixerBackend* mixer_ = nullptr;
    std::vector<AudioChannel*> channels_;
    float master_ = 1.0f;
    float music_ = 1.0f;
    float effects_ = 1.0f;
};

}  // namespace engine
