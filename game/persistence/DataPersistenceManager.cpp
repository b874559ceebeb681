/*
 * Keeps one game record in memory and moves it between the save file and the behaviours that
 * implement IDataPersistence. A scene load collects those participants, loads the record, hands it
 * to each of them and restarts the auto-save timer; a save goes the other way, letting each
 * participant write into gameData before the handler stores it. One manager per world is chosen in
 * OnCreated and outlives scene changes. Without a handler nothing reaches the disk, so the code
 * that uses it checks for null first.
 */
#include "game/persistence/DataPersistenceManager.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/persistence/AtomicFile.h"
#include "game/persistence/ProfilePaths.h"
#include "game/persistence/SaveFileError.h"

namespace game {

namespace {
const char* kNoDataToSave = "No data was found. A New Game needs to be started before data can be saved.";
const char* kNoParticipants = "dataPersistenceObjects data was not found.";
}  // namespace

// The slot belongs to the given Services object, so two worlds each have their own manager.
// OnCreated fills it.
const engine::Ref<DataPersistenceManager>& DataPersistenceManager::instance(engine::Services& world) { return world.instances.Of<DataPersistenceManager>(); }

void DataPersistenceManager::OnCreated() {
    engine::Log& log = *Svc().log;
    engine::Ref<DataPersistenceManager>& chosen = Svc().instances.Of<DataPersistenceManager>();
    // A later manager removes itself and returns before it claims the slot or makes a handler, so
    // the first one keeps its record and settings.
    if (chosen && !IsInstance()) {
        log.Info("Found more than one Data Persistence Manager in the scene. Destroying the newest one.");
        GetScene().Destroy(Object());
        return;
    }
    chosen.Reset(this);
    GetScene().MarkPersistent(Object());
    if (disableDataPersistence) log.Warning("Data Persistence is currently disabled!");
    if (!AutoSaveIntervalUsable()) {
        log.Warning("Data Persistence Manager: autoSaveTimeSeconds " + std::to_string(autoSaveTimeSeconds) +
                    " is not a positive number of seconds; the game is not saved automatically");
    }
    // A world without a data directory keeps everything off the disk; a relative save
    // path would land in whatever folder the game was started from.
    if (Svc().dataDir.empty()) {
        // A folder that cannot be used has been reported already, with its reason.
        if (Svc().dataAccess.limit == engine::DataDirectoryAccess::Limit::NoDirectory) {
            log.Warning(
                "Data Persistence Manager: the game has no data directory; saved games are not read or written");
        }
        // dataHandler stays null: loads then find no record and WriteRecord returns false, while
        // participants can still exchange data through gameData.
        return;
    }
    dataHandler = std::make_unique<FileDataHandler>(Svc().dataDir, fileName, useEncryption, log, encryptionCodeWord);
    // The copy of the game that holds the data directory keeps the saves; this one
    // reads them and keeps its own record in memory.
    if (Svc().dataAccess.LeaveFilesAlone()) dataHandler->KeepFilesUntouched();
}

void DataPersistenceManager::OnEnabled() {
    // A duplicate is on its way out and must not hear the load that created it.
    if (!IsInstance() || !Svc().scenes) return;
    sceneLoaded_ = Svc().scenes->Subscribe([this](const std::string&) { OnSceneLoaded(); });
}

void DataPersistenceManager::OnDisabled() { sceneLoaded_.Reset(); }

// Collects again without loading, so the list also holds behaviours added since the scene load;
// they take part in the next save but are not handed the record here.
void DataPersistenceManager::OnFirstFrame() {
    if (IsInstance()) CollectParticipants();
}

void DataPersistenceManager::OnAppQuitting() {
    if (IsInstance()) SaveGame();
}

// The order matters: LoadGame calls the participants on the list, which must be those of the new
// scene, and the auto-save interval starts over after the load.
void DataPersistenceManager::OnSceneLoaded() {
    CollectParticipants();
    LoadGame();
    RestartAutoSave();
}

// Builds the new list aside and then replaces the old one whole. Even an empty result sets
// dataPersistenceObjects_, which tells "no participants" apart from "not collected yet".
void DataPersistenceManager::CollectParticipants() {
    std::vector<Participant> found;
    for (engine::Behaviour* b : GetScene().AllBehaviours()) {
        if (!b) continue;
        // A cast across to a second base class: it gives null for a behaviour that does not
        // implement the interface. The pointer carries no liveness of its own, so the Ref stored
        // beside it must be checked before each use.
        auto* contract = dynamic_cast<IDataPersistence*>(b);
        Participant p{engine::Ref<engine::Behaviour>(b), contract};
        if (contract && Callable(p)) found.push_back(std::move(p));
    }
    dataPersistenceObjects_ = std::move(found);
}

// A behaviour waiting to be destroyed, by itself or with its object, still exists but no longer
// takes part.
bool DataPersistenceManager::Callable(const Participant& p) {
    const engine::Behaviour* b = p.behaviour.Get();
    return b && !b->DestroyPending() && !b->Object().IsDestroyPending();
}

// Needs a collected list, as it dereferences the optional. It returns a copy, so a participant
// that causes a new collection during its call does not invalidate the caller's loop.
std::vector<DataPersistenceManager::Participant> DataPersistenceManager::LiveParticipants() {
    std::erase_if(*dataPersistenceObjects_, [](const Participant& p) { return !Callable(p); });
    return *dataPersistenceObjects_;
}

std::size_t DataPersistenceManager::ParticipantCount() {
    return dataPersistenceObjects_ ? LiveParticipants().size() : 0;
}

// Drops the record in memory before reading, so a failed load leaves none rather than the old one.
// Participants are not called without a record and keep their own values. When persistence is
// disabled, the current record is left alone.
void DataPersistenceManager::LoadGame() {
    if (disableDataPersistence) return;
    engine::Log& log = *Svc().log;
    gameData.reset();
    if (dataHandler) gameData = dataHandler->Load(testSelectedProfileId, true);
    // The checks run left to right: KeepUnreadableSave is asked only when a new game would really
    // start, and its false answer blocks NewGame, which would otherwise write over the unreadable
    // file.
    if (!gameData && initializeDataIfNull && KeepUnreadableSave()) NewGame();
    if (!gameData) {
        log.Info("No data was found. A New Game needs to be started before data can be loaded.");
        return;
    }
    if (!dataPersistenceObjects_) {
        log.Warning(kNoParticipants);
        return;
    }
    // Each participant is checked right before its call: an earlier one may destroy it.
    for (const Participant& p : LiveParticipants())
        if (Callable(p) && gameData) p.contract->LoadData(*gameData);
}

// True only when the handler reports the record as saved. Disabled persistence, a missing record,
// an uncollected list and a missing handler all give false.
bool DataPersistenceManager::TrySaveGame() {
    if (disableDataPersistence) return false;
    engine::Log& log = *Svc().log;
    if (!gameData) {
        log.Warning(kNoDataToSave);
        return false;
    }
    if (!dataPersistenceObjects_) {
        log.Warning(kNoParticipants);
        return false;
    }
    for (const Participant& p : LiveParticipants())
        if (Callable(p) && gameData) p.contract->SaveData(*gameData);
    // A participant may have cleared the record during its call, so it is checked again before
    // use.
    if (!gameData) return false;
    gameData->lastUpdated = clock.Now();
    return WriteRecord();
}

void DataPersistenceManager::NewGame() {
    gameData = GameData();
    SaveGame();
}

// Tells whether a new game may replace the save file: true when there is nothing to keep or a copy
// was made, false only when the copy failed.
bool DataPersistenceManager::KeepUnreadableSave() {
    // A handler that writes nothing leaves the unreadable file where it is anyway.
    if (!dataHandler || dataHandler->KeepsFilesUntouched()) return true;
    // An id or name that is not valid must not be used to build a path.
    if (ProfilePaths::ProfileIdProblem(testSelectedProfileId) || ProfilePaths::FileNameProblem(fileName)) return true;
    const std::filesystem::path save = ProfilePaths::SaveFile(Svc().dataDir, testSelectedProfileId, fileName);
    std::error_code ignored;
    // No file, or an empty one, holds nothing to lose.
    if (!std::filesystem::is_regular_file(save, ignored) || std::filesystem::file_size(save, ignored) == 0)
        return true;
    // Appends to the file name without a separator, so the copy lies beside the save.
    std::filesystem::path kept = save;
    kept += unreadableExtension;
    engine::Log& log = *Svc().log;
    // As the handler's own copy before a rollback: no save the game wrote is larger
    // than the format allows, so the head of a larger file holds all there is to
    // recover, and copying the rest of a huge (or sparse) one would stall the start and
    // fill the disk.
    const std::uintmax_t size = std::filesystem::file_size(save, ignored);
    // Declared outside the try block because the message below compares it with the full size to
    // tell a whole copy from a cut one.
    std::uintmax_t copied = 0;
    try {
        copied = AtomicFile::Copy(save, kept, FileDataHandler::maxDamagedCopyBytes);
    } catch (const std::exception& error) {
        log.Error("Data Persistence Manager: could not keep a copy of the unreadable save file " +
                  engine::Log::Escape(save.string()) + " as " + engine::Log::Escape(kept.string()) + ", so no new game replaces it\n" + DescribeError(error));
        return false;
    }
    const std::string what = size > copied ? "kept the first " + std::to_string(copied) +
                                                 " bytes of the unreadable save file " +
                                                 engine::Log::Escape(save.string()) + " (" +
                                                 std::to_string(size) + " bytes)"
                                           : "kept the unreadable save file " + engine::Log::Escape(save.string());
    log.Warning("Data Persistence Manager: " + what + " as " + engine::Log::Escape(kept.string()) +
                " before starting a new game");
    return true;
}

void DataPersistenceManager::ChangeSelectedProfileId(const std::string& newProfileId) {
    selectedProfileId_ = newProfileId;
    LoadGame();
}

// Deletes first, so the most recently updated profile is picked from those that remain.
void DataPersistenceManager::DeleteProfileData(const std::string& profileId) {
    if (dataHandler) dataHandler->Delete(profileId);
    InitializeSelectedProfileId();
    LoadGame();
}

void DataPersistenceManager::InitializeSelectedProfileId() {
    std::optional<std::string> mostRecent;
    if (dataHandler) mostRecent = dataHandler->GetMostRecentlyUpdatedProfileId();
    selectedProfileId_ = mostRecent.value_or(std::string());
    if (overrideSelectedProfileId && !gameData) {
        selectedProfileId_ = testSelectedProfileId;
        Svc().log->Warning("Overrode selected profile id with test id: " + testSelectedProfileId);
    }
}

ProfileRecords DataPersistenceManager::GetAllProfilesGameData() {
    return dataHandler ? dataHandler->LoadAllProfiles() : ProfileRecords();
}

// More than a getter: it replaces the record in memory with a fresh load, so changes not yet saved
// are dropped. Without a record it returns 0, the same as a stored index of 0.
int DataPersistenceManager::currentSceneINdex() {
    gameData.reset();
    if (dataHandler) gameData = dataHandler->Load(testSelectedProfileId, true);
    return gameData ? gameData->Global_currentlevelIndex : 0;
}

// Writes at once, without asking the participants for their data and without renewing lastUpdated.
void DataPersistenceManager::SetcurrentSceneINdex(int index) {
    if (!gameData) {
        Svc().log->Warning(kNoDataToSave);
        return;
    }
    gameData->Global_currentlevelIndex = index;
    SaveCurrentRecord();
}

// Reloads the record as currentSceneINdex does. An empty optional means no record, while an empty
// dictionary means a record without coin locations.
std::optional<SerializableDictionary> DataPersistenceManager::coinlocationP() {
    gameData.reset();
    if (dataHandler) gameData = dataHandler->Load(testSelectedProfileId, true);
    if (!gameData) return std::nullopt;
    return gameData->coinLocation;
}

void DataPersistenceManager::SetcoinlocationP(const SerializableDictionary& locations) {
    if (!gameData) {
        Svc().log->Warning(kNoDataToSave);
        return;
    }
    gameData->coinLocation = locations;
    SaveCurrentRecord();
}

void DataPersistenceManager::SaveCurrentRecord() { WriteRecord(); }

// The caller must have checked that gameData holds a record. Without a handler, lastSaveFailed_
// keeps its earlier value.
bool DataPersistenceManager::WriteRecord() {
    if (!dataHandler) return false;
    const bool saved = dataHandler->Save(*gameData, testSelectedProfileId);
    // Not writing beside another copy of the game is no failed write.
    lastSaveFailed_ = !saved && !dataHandler->KeepsFilesUntouched();
    return saved;
}

// Infinity and NaN are refused along with zero and negative numbers, since AutoSave uses the value
// as its only pause between saves.
bool DataPersistenceManager::AutoSaveIntervalUsable() const {
    return std::isfinite(autoSaveTimeSeconds) && autoSaveTimeSeconds > 0.0f;
}

bool DataPersistenceManager::AutoSaveRunning() const { return autoSave_ && IsSequenceRunning(autoSave_); }

// Stops the old loop first, so repeated scene loads never leave two running. The handle is cleared
// even when no new loop starts, and AutoSaveRunning then reports false.
void DataPersistenceManager::RestartAutoSave() {
    if (autoSave_) StopSequence(autoSave_);
    autoSave_ = {};
    if (AutoSaveIntervalUsable()) autoSave_ = StartSequence(AutoSave(), "AutoSave");
}

// Waits before saving, so the first save comes one full interval after the scene load. The
// interval is read again on each round, so a changed value applies from the next wait.
engine::Sequence DataPersistenceManager::AutoSave() {
    for (;;) {
        co_await engine::WaitSeconds{autoSaveTimeSeconds};
        // Only a save that reached the disk is reported as one.
        if (TrySaveGame()) Svc().log->Info("Auto Saved Game");
    }
}

void DataPersistenceManager::Describe(engine::TypeBuilder& t) {
    t.Field("disableDataPersistence", &DataPersistenceManager::disableDataPersistence);
    t.Field("initializeDataIfNull", &DataPersistenceManager::initializeDataIfNull);
    t.Field("overrideSelectedProfileId", &DataPersistenceManager::overrideSelectedProfileId);
    t.Field("testSelectedProfileId", &DataPersistenceManager::testSelectedProfileId);
    t.Field("fileName", &DataPersistenceManager::fileName);
    t.Field("useEncryption", &DataPersistenceManager::useEncryption);
    t.Field("autoSaveTimeSeconds", &DataPersistenceManager::autoSaveTimeSeconds);
    t.Field("encryptionCodeWord", &DataPersistenceManager::encryptionCodeWord);
    t.Operation("LoadGame", &DataPersistenceManager::LoadGame);
    t.Operation("SaveGame", &DataPersistenceManager::SaveGame);
    t.Operation("NewGame", &DataPersistenceManager::NewGame);
    t.Operation("ChangeSelectedProfileId", &DataPersistenceManager::ChangeSelectedProfileId);
    t.Operation("DeleteProfileData", &DataPersistenceManager::DeleteProfileData);
    // This name is bound to the setter; the getter is not registered.
    t.Operation("currentSceneINdex", &DataPersistenceManager::SetcurrentSceneINdex);
}

}  // namespace game
