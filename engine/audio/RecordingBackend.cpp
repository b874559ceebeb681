/*
 * Stands in for a real audio device by logging playback calls and tracking a little state per
 * voice. The six playback operations append an AudioCall whether or not the voice id is open, then
 * change the voice's state only if it exists. CallsOf filters the log, while IsPlaying and ClipOf
 * read the voice map. Opening and closing a voice leaves no log entry.
 */
#include "engine/audio/RecordingBackend.h"

namespace engine {

std::string_view AudioOpName(AudioCall::Op op) {
    switch (op) {
        case AudioCall::Op::Play: return "Play";
        case AudioCall::Op::PlayOneShot: return "PlayOneShot";
        case AudioCall::Op::Stop: return "Stop";
        case AudioCall::Op::Pause: return "Pause";
        case AudioCall::Op::Resume: return "Resume";
        case AudioCall::Op::SetVolume: return "SetVolume";
    }
    return "?";
}

int RecordingBackend::OpenVoice() {
    // Ids count up from 1 and are not reused after CloseVoice, so old log entries cannot be
    // mistaken for a later voice's.
    int id = nextVoice_++;
    voices_[id] = Voice{};
    return id;
}

void RecordingBackend::CloseVoice(int voice) { voices_.erase(voice); }

void RecordingBackend::Play(int voice, const AudioClip& clip, bool loop, float volume, float gain) {
    calls_.push_back({AudioCall::Op::Play, clip.Name(), voice, volume, 1.0f, loop, gain});
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.clip = clip.Name();
    // An empty clip still replaces the old one, but leaves the voice not playing.
    it->second.playing = !clip.Empty();
    it->second.paused = false;
}

void RecordingBackend::PlayOneShot(int voice, const AudioClip& clip, float volume, float volumeScale, float gain) {
    // The voice's own state stays untouched, so a one-shot changes neither IsPlaying nor ClipOf.
    calls_.push_back({AudioCall::Op::PlayOneShot, clip.Name(), voice, volume, volumeScale, false, gain});
}

void RecordingBackend::Stop(int voice) {
    auto it = voices_.find(voice);
    calls_.push_back({AudioCall::Op::Stop, it == voices_.end() ? "" : it->second.clip, voice, 0.0f, 1.0f, false, 0.0f});
    // The clip name is kept, so ClipOf and later log entries still name the stopped clip.
    if (it != voices_.end()) it->second.playing = it->second.paused = false;
}

void RecordingBackend::Pause(int voice) {
    auto it = voices_.find(voice);
    calls_.push_back({AudioCall::Op::Pause, it == voices_.end() ? "" : it->second.clip, voice, 0.0f, 1.0f, false, 0.0f});
    // Pausing takes hold only on a playing voice; on a stopped one the call is just logged.
    if (it != voices_.end() && it->second.playing) it->second.paused = true;
}

void RecordingBackend::Resume(int voice) {
    auto it = voices_.find(voice);
    calls_.push_back({AudioCall::Op::Resume, it == voices_.end() ? "" : it->second.clip, voice, 0.0f, 1.0f, false, 0.0f});
    if (it != voices_.end()) it->second.paused = false;
}

void RecordingBackend::SetVolume(int voice, float volume, float gain) {
    auto it = voices_.find(voice);
    calls_.push_back(
        {AudioCall::Op::SetVolume, it == voices_.end() ? "" : it->second.clip, voice, volume, 1.0f, false, gain});
}

bool RecordingBackend::IsPlaying(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing && !it->second.paused;
}

std::vector<AudioCall> RecordingBackend::CallsOf(AudioCall::Op op, std::string_view clip) const {
    std::vector<AudioCall> out;
    // An empty `clip` means no filter, so entries logged without a clip name cannot be picked out
    // alone.
    for (const auto& c : calls_)
        if (c.op == op && (clip.empty() || c.clip == clip)) out.push_back(c);
    return out;
}

std::string RecordingBackend::ClipOf(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? std::string() : it->second.clip;
}

}  // namespace engine
