/*
 * Gives typed access to progress values in whichever settings store the caller passes in. The
 * integer getters share one helper that may write before it reads, so even a getter can modify the
 * store.
 */
#include "game/persistence/GlobalDbValue.h"

#include "engine/store/SettingsStore.h"

namespace game {

namespace {
// The fallback counts only while the key is absent: with global_coin missing, the first read
// stores 300; after SetGlobal_Coin(s, 0) the key exists, so the 300 no longer applies.
int ReadInt(engine::SettingsStore& store, const char* key, int fallback) {
    if (!store.HasKey(key)) store.SetInt(key, fallback);
    return store.GetInt(key, fallback);
}
}  // namespace

int GlobalDbValue::Global_Coin(engine::SettingsStore& s) { return ReadInt(s, global_coin, 300); }
void GlobalDbValue::SetGlobal_Coin(engine::SettingsStore& s, int v) { s.SetInt(global_coin, v); }
int GlobalDbValue::Global_Lives(engine::SettingsStore& s) { return ReadInt(s, global_lives, 3); }
void GlobalDbValue::SetGlobal_Lives(engine::SettingsStore& s, int v) { s.SetInt(global_lives, v); }
int GlobalDbValue::Global_currentlevelIndex(engine::SettingsStore& s) {
    return ReadInt(s, global_currentlevelIndex, 0);
}
void GlobalDbValue::SetGlobal_currentlevelIndex(engine::SettingsStore& s, int v) {
    s.SetInt(global_currentlevelIndex, v);
}
int GlobalDbValue::Global_Skin(engine::SettingsStore& s) { return ReadInt(s, global_skin, 0); }
void GlobalDbValue::SetGlobal_Skin(engine::SettingsStore& s, int v) { s.SetInt(global_skin, v); }
int GlobalDbValue::Global_CutsceneDone(engine::SettingsStore& s) { return ReadInt(s, global_cutsceneDone, 0); }
void GlobalDbValue::SetGlobal_CutsceneDone(engine::SettingsStore& s, int v) { s.SetInt(global_cutsceneDone, v); }

// Follows the same order as ReadInt, for a string; an empty result can mean never set or set to
// empty.
std::string GlobalDbValue::Global_Currentposition(engine::SettingsStore& s) {
    if (!s.HasKey(global_currentposition)) s.SetString(global_currentposition, "");
    return s.GetString(global_currentposition, "");
}
void GlobalDbValue::SetGlobal_Currentposition(engine::SettingsStore& s, const std::string& v) {
    s.SetString(global_currentposition, v);
}

}  // namespace game
