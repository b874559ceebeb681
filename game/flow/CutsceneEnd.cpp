/*
 * A timed sequence starts on the first frame, records progress in the settings store and then
 * loads the first level; skipping starts the same sequence with a shorter wait.
 */
#include "game/flow/CutsceneEnd.h"

#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "game/persistence/GlobalDbValue.h"

namespace game {

namespace {

constexpr float kSkipSeconds = 0.5f;
// The first level sits right after the main menu in the build list.
constexpr int kFirstLevelBuildIndex = 1;

}  // namespace

void CutsceneEnd::Describe(engine::TypeBuilder& t) {
    t.Field("interval", &CutsceneEnd::interval).Operation("SkipCutscene", &CutsceneEnd::SkipCutscene);
}

void CutsceneEnd::OnFirstFrame() { StartSequence(EndCutscene(), "EndCutscene"); }

void CutsceneEnd::SkipCutscene() {
    interval = kSkipSeconds;
    StartSequence(EndCutscene(), "EndCutscene");
}

engine::Sequence CutsceneEnd::EndCutscene() {
    co_await engine::WaitSeconds{interval};
    // Progress is written before the load is requested. Without a store the level still opens, but
    // nothing is recorded.
    if (engine::SettingsStore* store = Svc().store) {
        // The flag is written only while it is 0, so running this again leaves it alone, whereas
        // the level index is set on each run.
        if (GlobalDbValue::Global_CutsceneDone(*store) == 0) GlobalDbValue::SetGlobal_CutsceneDone(*store, 1);
        GlobalDbValue::SetGlobal_currentlevelIndex(*store, 1);
    }
    if (engine::SceneManager* scenes = Svc().scenes) scenes->LoadScene(kFirstLevelBuildIndex);
}

}  // namespace game
