// The scene's sound manager: music channel, effects one-shots, volumes.
#include <gtest/gtest.h>

#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "game/sound/SoundManager.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using engine::AudioCall;
using engine::AudioClip;
using game::SoundManager;
using testing_support::HeadlessWorld;

// Checks which backend calls the sound manager's music and effects requests turn into. A test adds
// a manager to an object, steps one frame so its music starts, clears the recorder and then
// compares the calls that a request adds. Without that clearing, the starting music would be
// counted as well. The static functions take the world's services and act on that world's current
// manager, so what they do depends on which manager was created last and whether it still exists.
class SoundManagerTest : public ::testing::Test {
protected:
    // `w` is constructed before this body runs, so the game's types are registered before a test
    // can create objects.
    SoundManagerTest() { game::RegisterGameTypes(w.World().Types()); }

    // Dereferences without a check, so the headless world must be running on the recording
    // backend.
    engine::RecordingBackend& Recorder() { return *w.World().Svc().audio->Recording(); }

    // A manager on its own object; its first frame (the music start) runs on the next Step.
    SoundManager& MakeManager(const std::string& music = "music/level1") {
        // AddBehaviour already creates the two channels and sets the instance. The clips can still
        // be assigned afterwards because the music start waits for the next frame.
        auto& m = w.Scene().CreateObject("SoundManager").AddBehaviour<SoundManager>();
        m.musicGame = AudioClip(music);
        m.soundClick = AudioClip("sfx/click");
        return m;
    }

    HeadlessWorld w;
};

TEST_F(SoundManagerTest, CreationAddsALoopingMusicChannelAtHalfVolumeAndAPlainEffectsChannel) {
    // There is no Step in this test: the instance and both channels must exist as soon as the
    // manager does.
    SoundManager& m = MakeManager();
    EXPECT_EQ(SoundManager::instance(w.Svc()).Get(), &m);
    ASSERT_TRUE(m.musicSource);
    ASSERT_TRUE(m.soundFx);
    EXPECT_NE(m.musicSource.Get(), m.soundFx.Get());
    EXPECT_EQ(&m.musicSource->Object(), &m.Object());
    EXPECT_EQ(&m.soundFx->Object(), &m.Object());
    EXPECT_TRUE(m.musicSource->Loop());
    EXPECT_FLOAT_EQ(m.musicSource->Volume(), 0.5f);
    // A default-constructed channel serves as the yardstick, so the test follows the engine's
    // defaults instead of repeating their values.
    engine::AudioChannel fresh;
    EXPECT_EQ(m.soundFx->Loop(), fresh.Loop());
    EXPECT_FLOAT_EQ(m.soundFx->Volume(), fresh.Volume());
}

TEST_F(SoundManagerTest, FirstFrameStartsTheSceneMusicLoopingAtTheChannelVolumeWhateverGamevolumeSays) {
    SoundManager& m = MakeManager();
    // Far enough from the channel's 0.5 that a start using this value would show in the recorded
    // volume.
    m.gamevolume = 0.1f;
    EXPECT_TRUE(Recorder().CallsOf(AudioCall::Op::Play).empty()) << "music waits for the first frame";
    w.Step();
    auto plays = Recorder().CallsOf(AudioCall::Op::Play, "music/level1");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    // Voice is the number under which the backend knows the channel, which ties the recorded call
    // to the music channel and not to the effects one.
    EXPECT_EQ(plays[0].channel, m.musicSource->Voice());
}

TEST_F(SoundManagerTest, PlayMusicReplacesTheLoopAndIgnoresTheVolumeArgument) {
    SoundManager& m = MakeManager();
    w.Step();
    // Drops the start of level1, so the single Play counted below can only come from PlayMusic.
    Recorder().Clear();
    // The volume argument is 0.2, yet the recorded call must carry the channel's 0.5.
    SoundManager::PlayMusic(w.Svc(), AudioClip("sfx/footstep"), 0.2f);
    auto plays = Recorder().CallsOf(AudioCall::Op::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "sfx/footstep");
    EXPECT_TRUE(plays[0].loop) << "a short clip passed as music loops in its place";
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_EQ(Recorder().ClipOf(m.musicSource->Voice()), "sfx/footstep");
    EXPECT_TRUE(m.musicSource->IsPlaying());
    EXPECT_TRUE(Recorder().CallsOf(AudioCall::Op::PlayOneShot).empty());
}

TEST_F(SoundManagerTest, SfxAreOverlappingOneShotsScaledByTheEffectsVolume) {
    // `withVolume` picks the overload. When it is false, `volume` is not passed on and appears
    // only in the trace message. The expected scale is the channel volume times `volume`, or the
    // channel volume alone.
    struct Case {
        float channelVolume;
        bool withVolume;
        float volume;
        float expectedScale;
    };
    // For instance, 0.8 * 0.5 gives 0.4, and 0.5 * 4.0 gives 2.0 with no clamping to 1.
    const Case cases[] = {
        {1.0f, false, 0.0f, 1.0f},
        {0.8f, true, 0.5f, 0.4f},
        {0.5f, true, 4.0f, 2.0f},  // the dash's loud whoosh: scales above 1 pass on
        {0.3f, false, 0.0f, 0.3f},
    };
    SoundManager& m = MakeManager();
    // Starts the music first, so that each case can check that the effects did not disturb it.
    w.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channelVolume << " volume " << c.volume);
        // Cleared for each case, so the count of two shots never includes those of an earlier
        // case.
        Recorder().Clear();
        SoundManager::SetSounFxVolume(w.Svc(), c.channelVolume);
        if (c.withVolume) {
            SoundManager::PlaySfx(w.Svc(), m.soundClick, c.volume);
            SoundManager::PlaySfx(w.Svc(), m.soundClick, c.volume);
        } else {
            SoundManager::PlaySfx(w.Svc(), m.soundClick);
            SoundManager::PlaySfx(w.Svc(), m.soundClick);
        }
        auto shots = Recorder().CallsOf(AudioCall::Op::PlayOneShot, "sfx/click");
        ASSERT_EQ(shots.size(), 2u) << "two requests in one frame sound twice";
        for (const AudioCall& shot : shots) {
            EXPECT_NEAR(shot.volumeScale, c.expectedScale, 1e-6);
            EXPECT_EQ(shot.channel, m.soundFx->Voice());
        }
        EXPECT_TRUE(Recorder().CallsOf(AudioCall::Op::Stop).empty()) << "one-shots stop nothing";
        EXPECT_EQ(Recorder().ClipOf(m.musicSource->Voice()), "music/level1") << "the music keeps playing";
    }
}

TEST_F(SoundManagerTest, EffectsVolumeHasTwoNamesAndMusicVolumeIsSeparate) {
    SoundManager& m = MakeManager();
    // Set under one name and read back under the other, in both directions. Both names reach the
    // same effects channel, even before the first frame.
    SoundManager::SetSounFxVolume(w.Svc(), 0.3f);
    EXPECT_FLOAT_EQ(SoundManager::SoundVolume(w.Svc()), 0.3f);
    SoundManager::SetSoundVolume(w.Svc(), 0.7f);
    EXPECT_FLOAT_EQ(SoundManager::SounFxVolume(w.Svc()), 0.7f);
    EXPECT_FLOAT_EQ(m.soundFx->Volume(), 0.7f);
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(w.Svc()), 0.5f);

    // The music has to be playing for the next part: a new volume must reach the running voice as
    // a SetVolume call, not just wait for the next Play.
    w.Step();
    Recorder().Clear();
    SoundManager::SetMusicVolume(w.Svc(), 0.25f);
    EXPECT_FLOAT_EQ(m.musicSource->Volume(), 0.25f);
    auto changes = Recorder().CallsOf(AudioCall::Op::SetVolume);
    ASSERT_FALSE(changes.empty()) << "the music already playing gets quieter at once";
    // The last recorded change is the one that counts, since it is the volume the voice ends up
    // with.
    EXPECT_EQ(changes.back().channel, m.musicSource->Voice());
    EXPECT_FLOAT_EQ(changes.back().volume, 0.25f);
    EXPECT_FLOAT_EQ(SoundManager::SoundVolume(w.Svc()), 0.7f);
}

TEST_F(SoundManagerTest, VolumeSettersAreBindableOperations) {
    SoundManager& m = MakeManager();
    const engine::TypeInfo* type = m.Type();
    ASSERT_NE(type, nullptr);
    // The operations are found by name and take their value as JSON. The last two names both write
    // the effects volume, so two reads cover all three.
    for (const char* name : {"MusicVolume", "SounFxVolume", "SoundVolume"}) {
        const engine::OperationInfo* op = type->FindOperation(name);
        ASSERT_NE(op, nullptr) << name;
        engine::Json value = 0.4f;
        op->Call(m, &value);
    }
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(w.Svc()), 0.4f);
    EXPECT_FLOAT_EQ(SoundManager::SoundVolume(w.Svc()), 0.4f);
}

TEST_F(SoundManagerTest, AbsentClipsChangeNothing) {
    SoundManager& m = MakeManager();
    w.Step();
    Recorder().Clear();
    // A default-constructed clip is an absent one. Both overloads of both functions are tried, and
    // not even a Stop may be recorded, so asking for absent music leaves the current track
    // running.
    SoundManager::PlaySfx(w.Svc(), AudioClip());
    SoundManager::PlaySfx(w.Svc(), AudioClip(), 0.5f);
    SoundManager::PlayMusic(w.Svc(), AudioClip());
    SoundManager::PlayMusic(w.Svc(), AudioClip(), 0.2f);
    EXPECT_TRUE(Recorder().Calls().empty());
    EXPECT_EQ(Recorder().ClipOf(m.musicSource->Voice()), "music/level1");
    EXPECT_TRUE(m.musicSource->IsPlaying());
}

TEST_F(SoundManagerTest, NoManagerMeansSilenceNotACrash) {
    // The other world has a manager and `w` has none, so an instance shared between worlds would
    // be caught here.
    HeadlessWorld other;
    other.Scene().CreateObject("SoundManager").AddBehaviour<SoundManager>();
    ASSERT_TRUE(SoundManager::instance(other.Svc()));
    EXPECT_FALSE(SoundManager::instance(w.Svc())) << "another world's manager is not this world's";
    SoundManager::PlaySfx(w.Svc(), AudioClip("sfx/click"));
    SoundManager::PlaySfx(w.Svc(), AudioClip("sfx/click"), 0.5f);
    SoundManager::PlayMusic(w.Svc(), AudioClip("music/level1"));
    SoundManager::PlayMusic(w.Svc(), AudioClip("music/level1"), 0.2f);
    SoundManager::SetMusicVolume(w.Svc(), 0.9f);
    SoundManager::SetSoundVolume(w.Svc(), 0.9f);
    // Without a manager the setters have nowhere to keep 0.9, and the getters answer 0.
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(w.Svc()), 0.0f);
    EXPECT_FLOAT_EQ(SoundManager::SounFxVolume(w.Svc()), 0.0f);
    EXPECT_TRUE(Recorder().Calls().empty());
}

TEST_F(SoundManagerTest, TheNewestManagerTakesOverAndStartsAtFreshVolumes) {
    MakeManager("music/level1");
    w.Step();
    // Both values differ from what a new manager starts with, so a volume carried over to the
    // second manager would be noticed.
    SoundManager::SetMusicVolume(w.Svc(), 0.9f);
    SoundManager::SetSoundVolume(w.Svc(), 0.2f);

    // A scene load: the old manager goes with its scene, the new one starts its own music.
    w.Scene().UnloadNonPersistent();
    // One frame passes after the unload before the instance is checked; by then it must be empty
    // and not point to the removed manager.
    w.Step();
    EXPECT_FALSE(SoundManager::instance(w.Svc()));
    SoundManager& second = MakeManager("music/level2");
    EXPECT_EQ(SoundManager::instance(w.Svc()).Get(), &second);
    // Cleared after creation but before the Step, since the second manager's music starts in that
    // frame.
    Recorder().Clear();
    w.Step();
    auto plays = Recorder().CallsOf(AudioCall::Op::Play, "music/level2");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(SoundManager::SoundVolume(w.Svc()), engine::AudioChannel().Volume());
}

TEST_F(SoundManagerTest, ASecondManagerInTheSameSceneReplacesTheInstanceWithoutDestroyingTheFirst) {
    SoundManager& first = MakeManager("music/level1");
    // An engine Ref tests false once its target is destroyed, which the plain C++ reference above
    // could not show.
    engine::Ref<SoundManager> firstRef(&first);
    SoundManager& second = MakeManager("music/level2");
    w.Step();
    EXPECT_EQ(SoundManager::instance(w.Svc()).Get(), &second);
    EXPECT_TRUE(firstRef) << "no duplicate is destroyed";
    Recorder().Clear();
    SoundManager::PlaySfx(w.Svc(), second.soundClick);
    auto shots = Recorder().CallsOf(AudioCall::Op::PlayOneShot);
    // One request gives one shot on the second manager's channel: the first manager still exists
    // but does not answer as well.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].channel, second.soundFx->Voice());
}

}  // namespace

namespace {

// Loads the real prefab into a world of its own. The types are registered before LoadPrefab
// because the prefab's data names them.
TEST(SoundManagerPrefab, NamesTheSharedClipsAndStartsTheLevelMusic) {
    HeadlessWorld w;
    game::RegisterGameTypes(w.World().Types());
    engine::Prefab prefab = w.World().Scenes().LoadPrefab("SoundManager");
    ASSERT_TRUE(prefab);
    engine::GameObject* o = w.Scene().Instantiate(prefab, {0.0f, 0.0f, 0.0f});
    ASSERT_NE(o, nullptr);
    SoundManager* m = o->Get<SoundManager>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(SoundManager::instance(w.Svc()).Get(), m);
    // Pointers to the members avoid copying the clips. A prefab that leaves one of these out would
    // lose that sound without an error, as empty clips are ignored.
    for (const AudioClip* clip : {&m->soundClick, &m->soundGameover, &m->soundGameFinish, &m->sounddamageEnemy,
                                  &m->soundcoinCollect, &m->soundItemCollected, &m->musicGame})
        EXPECT_FALSE(clip->Empty());
    w.Step();
    engine::RecordingBackend& rec = *w.World().Svc().audio->Recording();
    // The track name is read from the prefab itself, so changing the level music there does not
    // break this test.
    EXPECT_EQ(rec.CallsOf(AudioCall::Op::Play, m->musicGame.Name()).size(), 1u);
    EXPECT_EQ(w.Errors(), 0u);
}

}  // namespace
