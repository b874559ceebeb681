#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneLoadedEvent.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "game/persistence/IDataPersistence.h"
#include "game/persistence/SaveScrambler.h"
#include "game/persistence/SerializableDictionary.h"

namespace game {

/// Owns the one saved game record of the running game and moves it between the save
/// file of the test profile and the participants (behaviours implementing
/// `IDataPersistence`): after every scene load it collects the participants of the
/// loaded scenes, loads the record and hands it to each; on quit and every
/// `autoSaveTimeSeconds` scaled seconds it lets each write into the record and saves.
///
/// The first manager created wins and survives scene loads; a later one logs the
/// duplicate message and destroys its own object without touching anything.
///
/// Participants are held weakly: one destroyed (or on its way out) between two scene
/// loads is dropped from the list and never called again.
///
/// When an unreadable save file is about to be replaced by a new game record, a copy of
/// it is kept beside it (save file name + ".unreadable") so a save that failed to read
/// for a passing reason is not lost; if the copy cannot be made, no new game is started.
class DataPersistenceManager : public engine::Behaviour {
public:
    /// Appended to the save file's path to name the kept copy of an unreadable save.
    static constexpr const char* unreadableExtension = ".unreadable";

    /// The live manager of `world`, or null.
    static const engine::Ref<DataPersistenceManager>& instance(engine::Services& world);

    // ---- settings (level data) ----
    /// Loading and saving the game do nothing.
    bool disableDataPersistence = false;
    /// A missing or unreadable save starts a new game record.
    bool initializeDataIfNull = false;
    /// Lets the profile choice fall back to `testSelectedProfileId` when no record is held.
    bool overrideSelectedProfileId = false;
    /// The profile every load and save of the game record uses (a plain folder name).
    std::string testSelectedProfileId;
    /// The save file's name inside the profile folder.
    std::string fileName;
    /// Scramble the save text.
    bool useEncryption = false;
    /// Interval of the automatic save, scaled seconds; a value that is not a positive
    /// finite number switches automatic saving off (with a warning).
    float autoSaveTimeSeconds = 60.0f;
    /// The scrambling key handed to the save-file handler.
    std::string encryptionCodeWord = std::string(SaveScrambler::defaultKey);

    // ---- state ----
    /// The current record, or nothing before the first load or new game.
    std::optional<GameData> gameData;
    /// Created with the manager; null on a duplicate and when the world has no data
    /// directory (then nothing is read or written).
    std::unique_ptr<FileDataHandler> dataHandler;
    /// Source of the save time stamps (tests put in a stepped one).
    engine::LocalClock clock;

    // ---- operations ----
    /// Loads the test profile's record (a new game when allowed) and hands it to every
    /// participant.
    void LoadGame();
    /// Lets every participant write into the record, stamps it and saves it.
    void SaveGame() { TrySaveGame(); }
    /// SaveGame, telling whether the record reached the disk.
    bool TrySaveGame();
    /// True while the latest write of the record to its file failed (a full disk, a
    /// read-only folder): the file and its backup still hold the last good record.
    bool LastSaveFailed() const { return lastSaveFailed_; }
    /// Replaces the record by a new one, then saves.
    void NewGame();
    bool HasGameData() const { return gameData.has_value(); }
    void ChangeSelectedProfileId(const std::string& newProfileId);
    void DeleteProfileData(const std::string& profileId);
    ProfileRecords GetAllProfilesGameData();
    /// The profile last chosen by ChangeSelectedProfileId or the profile look-up; no
    /// load or save uses it.
    const std::string& SelectedProfileId() const { return selectedProfileId_; }

    /// Reads the test profile's record from disk (restore allowed) and makes it the
    /// current record, also when nothing was read; its level index, or 0.
    int currentSceneINdex();
    /// Sets the current record's level index and saves it to the test profile at once
    /// (no participant is asked, no new time stamp). Needs a current record.
    void SetcurrentSceneINdex(int index);
    /// Reads the record as currentSceneINdex does; its coin locations, or nothing.
    std::optional<SerializableDictionary> coinlocationP();
    /// Replaces the current record's coin locations and saves as SetcurrentSceneINdex.
    void SetcoinlocationP(const SerializableDictionary& locations);

    /// True once participants have been collected (first frame or a scene load).
    bool HasParticipantList() const { return dataPersistenceObjects_.has_value(); }
    /// Participants still held; destroyed ones are dropped first.
    std::size_t ParticipantCount();
    /// True while the automatic save is waiting for its next turn.
    bool AutoSaveRunning() const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;
    void OnAppQuitting() override;

    static void Describe(engine::TypeBuilder& t);

private:
    struct Participant {
        engine::Ref<engine::Behaviour> behaviour;
        IDataPersistence* contract = nullptr;
    };

    bool IsInstance() const { return instance(Svc()).Get() == this; }
    void OnSceneLoaded();
    void CollectParticipants();
    /// The participants that may still be called, in list order; drops the others.
    std::vector<Participant> LiveParticipants();
    static bool Callable(const Participant& p);
    void InitializeSelectedProfileId();
    bool AutoSaveIntervalUsable() const;
    void RestartAutoSave();
    engine::Sequence AutoSave();
    /// Copies an unreadable save file aside before a new game replaces it; false when
    /// one exists and could not be kept.
    bool KeepUnreadableSave();
    void SaveCurrentRecord();
    bool WriteRecord();

    std::optional<std::vector<Participant>> dataPersistenceObjects_;
    std::string selectedProfileId_;
    engine::SequenceId autoSave_;
    bool lastSaveFailed_ = false;
    engine::SceneLoadedSubscription sceneLoaded_;
};

}  // namespace game
