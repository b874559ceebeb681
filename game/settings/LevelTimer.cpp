/*
 * Adds up game time for one run of a level and files the result once. OnFirstFrame notes the scene
 * name and the level index, OnFrame adds time until the index rises, and Finish stops the clock,
 * compares the time with the stored best and, for a new best, has the run's input kept. The newest
 * timer registers itself per world so that other components can read the result.
 */
#include "game/settings/LevelTimer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "game/persistence/GlobalDbValue.h"
#include "game/settings/BestRunRecording.h"
#include "game/settings/BestTimes.h"
#include "game/settings/Toast.h"

namespace game {

const engine::Ref<LevelTimer>& LevelTimer::instance(engine::Services& world) { return world.instances.Of<LevelTimer>(); }

void LevelTimer::Describe(engine::TypeBuilder& t) {
    t.Field("label", &LevelTimer::label);
    t.Operation("Finish", &LevelTimer::Finish);
}

std::string LevelTimer::Format(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    // 83.45 s gives 8345 hundredths, so 1 minute, 83 % 60 = 23 seconds and 45: "1:23.45". The
    // small addend makes up for binary rounding: 0.29 * 100 comes out just under 29 and would be
    // cut to 28.
    const long long hundredths = static_cast<long long>(std::floor(seconds * 100.0 + 1e-6));
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    return text;
}

void LevelTimer::OnCreated() { Svc().instances.Of<LevelTimer>().Reset(this); }

void LevelTimer::OnDestroyed() {
    engine::Ref<LevelTimer>& newest = Svc().instances.Of<LevelTimer>();
    // A newer timer may have registered already; only this timer's own entry is cleared.
    if (newest.Get() == this) newest.Reset();
}

int LevelTimer::LevelIndex() const {
    engine::SettingsStore* store = Svc().store;
    return store ? GlobalDbValue::Global_currentlevelIndex(*store) : 0;
}

void LevelTimer::OnFirstFrame() {
    const engine::SceneManager* scenes = Svc().scenes;
    level_ = scenes ? scenes->ActiveSceneName() : std::string();
    startIndex_ = LevelIndex();
    running_ = true;
    // The first frame's time is the level's loading, not its play.
    const engine::Time* time = Svc().time;
    firstFrame_ = time ? time->FrameCount() : 0;
    UpdateLabel();
}

void LevelTimer::OnFrame() {
    if (!running_) return;
    if (const engine::Time* time = Svc().time; time && time->FrameCount() != firstFrame_) elapsed_ += time->DeltaTime();
    // The goal is the only thing in a level that raises the index.
    if (LevelIndex() > startIndex_) Finish();
    UpdateLabel();
}

void LevelTimer::Finish() {
    if (finished_) return;
    running_ = false;
    // Set before the early return below, so a run without a log or level name still counts as
    // finished, with no best time.
    finished_ = true;
    if (!Svc().log || level_.empty()) return;
    BestTimes times(Svc().dataDir, *Svc().log, Svc().dataAccess.LeaveFilesAlone());
    // Read before Record, which replaces the stored best with this run's time when it is faster.
    previousBest_ = times.Best(level_);
    newBest_ = times.Record(level_, elapsed_);
    if (times.LastSaveFailed()) Toast::Report(Svc(), "Best time not saved: " + Toast::ShortReason(times.LastError()));
    if (newBest_) KeepRun();
    UpdateLabel();
}

void LevelTimer::KeepRun() {
    // Beside another copy of the game the data folder is that copy's to write.
    if (!Svc().recorder || Svc().dataDir.empty() || Svc().dataAccess.LeaveFilesAlone()) return;
    std::string error;
    runKept_ = BestRunRecording::Keep(*Svc().recorder, Svc().dataDir, level_, error);
    // The log is not tested here because Finish, the only caller, returns early without one.
    if (!runKept_ && !error.empty()) Svc().log->Error("best run of " + level_ + " not kept: " + error);
}

void LevelTimer::UpdateLabel() {
    if (label) label->SetText(Format(elapsed_));
}

}  // namespace game
