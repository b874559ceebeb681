/*
 * Chooses the sound backend once, at construction, and routes gain changes to every open channel.
 * Channels register through OpenVoice and leave through CloseVoice; the list holds plain pointers,
 * so a channel must close its voice before it dies. Resolve is also handed to the mixer as its way
 * of finding files.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/assets/AssetLibrary.h"
#include "engine/audio/AudioChannel.h"
#include "engine/audio/MixerBackend.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace engine {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

AudioSystem::AudioSystem(Services& services, const AudioOptions& options) : services_(services) {
    if (!options.headless && !options.mute) {
        std::string error;
        auto mixer = MixerBackend::Open(
            options.driver, [this](const AudioClip& clip) { return Resolve(clip); }, services_.log, error);
        if (mixer) {
            mixer_ = mixer.get();
            backend_ = std::move(mixer);
        } else if (services_.log) {
            services_.log->Warning("no audio device (" + error + "); playing without sound");
        }
    }
    // Reached for headless and muted runs as well as after a failed open, so the backend pointer
    // is never null afterwards.
    if (!backend_) {
        auto recording = std::make_unique<RecordingBackend>();
        recording_ = recording.get();
        backend_ = std::move(recording);
    }
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetMasterGain(float gain) {
    master_ = Clamp01(gain);
    ApplyGains();
}

void AudioSystem::SetGroupGain(AudioGroup group, float gain) {
    (group == AudioGroup::Music ? music_ : effects_) = Clamp01(gain);
    ApplyGains();
}

float AudioSystem::GroupGain(AudioGroup group) const { return group == AudioGroup::Music ? music_ : effects_; }

void AudioSystem::ApplyGains() {
    // Each channel recomputes its own gain, since its volume and group are known only there.
    for (AudioChannel* c : channels_) c->ApplyVolume();
}

void AudioSystem::SetAppPaused(bool paused) { backend_->PauseAll(paused); }

std::optional<std::filesystem::path> AudioSystem::Resolve(const AudioClip& clip) const {
    // Clips can be built in code without passing the codec, so the name is checked again before it
    // touches the file system.
    if (clip.Empty() || !AudioClip::CheckName(clip.Name()).empty()) return std::nullopt;
    const std::vector<std::filesystem::path> files = AudioClip::CandidateFiles(clip.Name());
    if (services_.assets) {
        for (const auto& f : files)
            if (auto found = services_.assets->Find(f)) return found;
        return std::nullopt;
    }
    // Here the root takes priority over the extension: an .ogg in an earlier root is found before
    // a .wav in a later one.
    for (const auto& root : AssetLibrary::DefaultRoots())
        for (const auto& f : files) {
            // The error code overload reports an unreadable path as not found instead of throwing.
            std::error_code ec;
            if (std::filesystem::is_regular_file(root / f, ec)) return root / f;
        }
    return std::nullopt;
}

void AudioSystem::Preload(const AudioClip& clip) {
    if (mixer_ && clip) mixer_->Preload(clip);
}

int AudioSystem::OpenVoice(AudioChannel& channel) {
    channels_.push_back(&channel);
    return backend_->OpenVoice();
}

void AudioSystem::CloseVoice(AudioChannel& channel, int voice) {
    backend_->CloseVoice(voice);
    channels_.erase(std::remove(channels_.begin(), channels_.end(), &channel), channels_.end());
}

}  // namespace engine
