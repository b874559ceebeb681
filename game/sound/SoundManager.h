#pragma once

#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// The scene's one voice: a looping music channel and an effects channel for
/// overlapping one-shots, plus the shared clips other behaviours read. All play
/// requests go through the static operations, which act on the world's newest manager.
///
/// With no live manager (none created yet, or its scene unloaded) every play request
/// does nothing and the volume properties read 0 and ignore writes.
class SoundManager : public engine::Behaviour {
public:
    /// The manager of `world` created most recently; empty once it is destroyed.
    static const engine::Ref<SoundManager>& instance(engine::Services& world);

    engine::AudioClip musicGame;
    /// Passed along with `musicGame`; music always sounds at the channel volume (0..1).
    float gamevolume = 0.5f;
    engine::AudioClip soundClick;
    engine::AudioClip soundGameover;
    engine::AudioClip soundGameFinish;
    engine::AudioClip sounddamageEnemy;
    engine::AudioClip soundcoinCollect;
    engine::AudioClip soundItemCollected;

    /// The two channels this manager adds to its own object when created.
    engine::Ref<engine::AudioChannel> musicSource;
    engine::Ref<engine::AudioChannel> soundFx;

    static void Describe(engine::TypeBuilder& t);

    /// One-shot on the effects channel at the effects volume × `volume` (scales
    /// above 1 pass through).
    static void PlaySfx(engine::Services& world, const engine::AudioClip& clip);
    static void PlaySfx(engine::Services& world, const engine::AudioClip& clip, float volume);
    /// Replaces the music channel's looping clip; `volume` is accepted but music
    /// always plays at the music channel's own volume.
    static void PlayMusic(engine::Services& world, const engine::AudioClip& clip);
    static void PlayMusic(engine::Services& world, const engine::AudioClip& clip, float volume);

    /// Volume (0..1) of the music channel of `instance(world)`.
    static float MusicVolume(engine::Services& world);
    static void SetMusicVolume(engine::Services& world, float volume);
    /// Volume (0..1) of the effects channel of `instance(world)`.
    static float SounFxVolume(engine::Services& world);
    static void SetSounFxVolume(engine::Services& world, float volume);
    /// The same value as SounFxVolume.
    static float SoundVolume(engine::Services& world);
    static void SetSoundVolume(engine::Services& world, float volume);

    void OnCreated() override;
    void OnFirstFrame() override;

private:
    void PlaySound(const engine::AudioClip& clip, engine::AudioChannel* audioOut);
    void PlaySound(const engine::AudioClip& clip, engine::AudioChannel* audioOut, float volume);

    // Bindable setters for controls in scene data (sliders and the like).
    void BindMusicVolume(float volume) { SetMusicVolume(Svc(), volume); }
    void BindSounFxVolume(float volume) { SetSounFxVolume(Svc(), volume); }
    void BindSoundVolume(float volume) { SetSoundVolume(Svc(), volume); }
};

}  // namespace game
