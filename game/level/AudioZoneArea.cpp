/*
 * Starts and stops one referenced audio channel on trigger contacts; both handlers look the
 * channel up afresh and do nothing when it is gone or the collider's object lacks the "Player"
 * tag.
 */
#include "game/level/AudioZoneArea.h"

#include "engine/audio/AudioChannel.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

void AudioZoneArea::Describe(engine::TypeBuilder& t) {
    t.Field("clip", &AudioZoneArea::clip);
    t.Field("source", &AudioZoneArea::source);
}

void AudioZoneArea::OnTriggerEntered(engine::Collider& other) {
    engine::AudioChannel* channel = source.Get();
    if (!channel || !other.Object().CompareTag("Player")) return;
    channel->SetClip(clip);
    channel->SetLoop(true);
    channel->Play();
}

void AudioZoneArea::OnTriggerLeft(engine::Collider& other) {
    engine::AudioChannel* channel = source.Get();
    if (!channel || !other.Object().CompareTag("Player")) return;
    channel->SetClip(clip);
    // Clearing the loop flag leaves the channel non-looping between visits.
    channel->SetLoop(false);
    channel->Stop();
}

}  // namespace game
