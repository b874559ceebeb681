#include "game/level/EndLevel.h"

#include <charconv>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/RewardedAdsLevelEnd.h"
#include "game/flow/LoadingSceneManager.h"
#include "game/persistence/GlobalDbValue.h"
#include "game/player/PlayerMovement.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

// Scaled seconds the level-clear screen shows before its advert.
constexpr double kAdvertDelaySeconds = 5.0;

// A number as the platform's JSON writer puts a float: shortest round trip, with
// a fractional part even when whole ("2.0").
std::string JsonFloat(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    std::string text(buffer, end);
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

std::string PositionText(const glm::vec3& p) {
    return "{\"x\":" + JsonFloat(p.x) + ",\"y\":" + JsonFloat(p.y) + ",\"z\":" + JsonFloat(p.z) + "}";
}

}  // namespace

void EndLevel::Describe(engine::TypeBuilder& t) {
    t.Field("particleBoom", &EndLevel::particleBoom)
        .Field("player", &EndLevel::player)
        .Field("soundManager", &EndLevel::soundManager)
        .Field("levelClear", &EndLevel::levelClear)
        .Field("rewardedAdsLevelEnd", &EndLevel::rewardedAdsLevelEnd)
        .Field("confeti", &EndLevel::confeti);
}

void EndLevel::OnCreated() {
    if (engine::ParticleEffect* boom = particleBoom.Get()) boom->Stop();
    soundManager.Reset(GetScene().FindBehaviour<SoundManager>());
    rewardedAdsLevelEnd.Reset(Object().Get<RewardedAdsLevelEnd>());
}

void EndLevel::OnFirstFrame() {
    if (engine::GameObject* panel = levelClear.Get()) panel->SetActive(false);
}

void EndLevel::OnTriggerEntered(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    engine::SettingsStore* store = Svc().store;
    if (!store) return;
    if (SoundManager* sound = soundManager.Get()) SoundManager::PlaySfx(Svc(), sound->soundGameFinish, 1.0f);
    // The player's own object, or whatever tagged object reached the goal without one.
    engine::GameObject& reached = player ? player->Object() : other.Object();
    GlobalDbValue::SetGlobal_Currentposition(*store, PositionText(reached.GetTransform().Position()));
    GlobalDbValue::SetGlobal_currentlevelIndex(*store, GlobalDbValue::Global_currentlevelIndex(*store) + 1);
    if (engine::ParticleEffect* boom = particleBoom.Get()) boom->Play();
    if (GlobalDbValue::Global_CutsceneDone(*store) == 0) LoadingSceneManager::RequestLoad(Svc(), "Cutscene");
    other.SetEnabled(false);
    reached.SetActive(false);
    // Whether another level follows is the build's business: its scene list also
    // holds the main menu and the cutscene, so its length says nothing about levels.
    if (LevelExists(GlobalDbValue::Global_currentlevelIndex(*store)))
        StartSequence(ShowLevelClear(), "ShowLevelClear");
    else
        LoadingSceneManager::RequestLoad(Svc(), "MainMenu");
}

engine::Sequence EndLevel::ShowLevelClear() {
    if (confeti) GetScene().Instantiate(confeti, GetTransform().Position());
    if (RewardedAdsLevelEnd* advert = rewardedAdsLevelEnd.Get()) advert->LoadAd();
    if (engine::GameObject* panel = levelClear.Get()) panel->SetActive(true);
    co_await engine::WaitSeconds{kAdvertDelaySeconds};
    if (RewardedAdsLevelEnd* advert = rewardedAdsLevelEnd.Get()) advert->ShowAd();
}

bool EndLevel::LevelExists(int levelIndex) const {
    const engine::SceneManager* scenes = Svc().scenes;
    return scenes && scenes->BuildList().Contains("Level" + std::to_string(levelIndex));
}

}  // namespace game
