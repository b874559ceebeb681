/*
 * Runs the main menu: the Show methods turn one panel on and the other two off, and new game turns
 * the stored level index into a scene request. At index 0 both new game and the level list lead to
 * the cutscene; otherwise LevelToContinue looks for a level scene that the build contains. Loads
 * go through LoadingSceneManager::RequestLoad, so a press before that loader's first frame loads
 * nothing.
 */
#include "game/flow/MainMenuHome.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "game/flow/LoadingSceneManager.h"
#include "game/persistence/GameFiles.h"
#include "game/persistence/GlobalDbValue.h"

namespace game {

const engine::Ref<MainMenuHome>& MainMenuHome::instance(engine::Services& world) { return world.instances.Of<MainMenuHome>(); }

namespace {

// An empty reference is skipped, so a menu that lacks one panel still switches the others.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

std::string LevelScene(int level) { return "Level" + std::to_string(level); }

// N for a scene named "Level" followed by N in decimal, else 0.
int LevelNumber(const std::string& sceneName) {
    const std::string prefix = "Level";
    if (sceneName.rfind(prefix, 0) != 0 || sceneName.size() == prefix.size()) return 0;
    const std::string digits = sceneName.substr(prefix.size());
    // At most nine digits, since 999999999 still fits a 32-bit int and std::stoi throws on
    // overflow. "Level12" gives 12, while "Level2b" is refused and gives 0.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoi(digits);
}

}  // namespace

void MainMenuHome::Describe(engine::TypeBuilder& t) {
    t.Field("startMenu", &MainMenuHome::startMenu)
        .Field("shopMenu", &MainMenuHome::shopMenu)
        .Field("LevelSelectMenu", &MainMenuHome::LevelSelectMenu)
        .Field("soundManager", &MainMenuHome::soundManager)
        .Operation("ShowStartMenu", &MainMenuHome::ShowStartMenu)
        .Operation("ShowShopMenu", &MainMenuHome::ShowShopMenu)
        .Operation("ShowLevelSelectMenu", &MainMenuHome::ShowLevelSelectMenu)
        .Operation("OnNewGameClicked", &MainMenuHome::OnNewGameClicked)
        .Operation("OnContinueGameClicked", &MainMenuHome::OnContinueGameClicked)
        .Operation("ClearPrefs", &MainMenuHome::ClearPrefs);
}

void MainMenuHome::OnCreated() {
    Svc().instances.Of<MainMenuHome>().Reset(this);
    soundManager.Reset(GetScene().FindBehaviour<SoundManager>());
}

// Sets the same panels as ShowStartMenu, but without the click, since no button was pressed.
void MainMenuHome::OnFirstFrame() {
    SetShown(startMenu, true);
    SetShown(LevelSelectMenu, false);
    SetShown(shopMenu, false);
}

void MainMenuHome::ShowStartMenu() {
    SetShown(startMenu, true);
    SetShown(LevelSelectMenu, false);
    SetShown(shopMenu, false);
    Click();
}

void MainMenuHome::ShowShopMenu() {
    SetShown(startMenu, false);
    SetShown(LevelSelectMenu, false);
    SetShown(shopMenu, true);
    Click();
}

void MainMenuHome::ShowLevelSelectMenu() {
    engine::SettingsStore* store = Svc().store;
    if (!store) return;
    // Index 0 turns the press into a new game; the panels stay as they are and no click plays.
    if (GlobalDbValue::Global_currentlevelIndex(*store) == 0) {
        OnNewGameClicked();
        return;
    }
    SetShown(startMenu, false);
    SetShown(LevelSelectMenu, true);
    SetShown(shopMenu, false);
    Click();
}

void MainMenuHome::OnNewGameClicked() {
    engine::SettingsStore* store = Svc().store;
    if (!store) return;
    const int index = GlobalDbValue::Global_currentlevelIndex(*store);
    if (index != 0) {
        LoadingSceneManager::RequestLoad(Svc(), LevelToContinue(index));
        Click();
    } else {
        LoadingSceneManager::RequestLoad(Svc(), "cutScene");
    }
}

void MainMenuHome::OnContinueGameClicked() {}

// The settings store and the record files are cleared independently, so a missing store does not
// keep the records.
void MainMenuHome::ClearPrefs() {
    if (engine::SettingsStore* store = Svc().store) store->DeleteAll();
    // "Clear all data?" means the records kept beside the store as well.
    if (Svc().log && !Svc().dataAccess.LeaveFilesAlone()) GameFiles::ClearRecords(Svc().dataDir, *Svc().log);
    Click();
}

void MainMenuHome::Click() {
    if (SoundManager* sound = soundManager.Get()) SoundManager::PlaySfx(Svc(), sound->soundClick);
}

std::string MainMenuHome::LevelToContinue(int index) const {
    // After the last level the index stays past it (every level unlocked); asking for
    // the missing scene would make the loader reset the index to 0 and lose the game.
    const engine::SceneManager* scenes = Svc().scenes;
    if (!scenes || scenes->BuildList().Contains(LevelScene(index))) return LevelScene(index);
    int last = 0;
    std::string lastName = LevelScene(index);
    for (const std::string& name : scenes->BuildList().Scenes())
        if (int level = LevelNumber(name); level > last && level < index) {
            // Keeps the highest level below the index, whatever the order of the build list: with
            // Level1 to Level5 and index 6 the result is "Level5". A scene such as "MainMenu"
            // counts as 0 and cannot pass `level > last`. If no level qualifies, the name made
            // from the index itself is returned.
            last = level;
            lastName = name;
        }
    return lastName;
}

}  // namespace game
