/*
 * Binds the names used in scene data to the C++ behaviour classes, with one Register call per
 * class, grouped by the area of the game. The string and the class are given separately, so a
 * class can be renamed without touching the data, while changing a string breaks the link to data
 * that still uses the old one. A new entry needs both its call and the header that defines its
 * class.
 */
#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ads/AdsInitializer.h"
#include "game/ads/AdsKeeper.h"
#include "game/ads/AdvertCountdown.h"
#include "game/ads/RewardedAdsButton.h"
#include "game/ads/RewardedAdsButtonCoins.h"
#include "game/ads/RewardedAdsLevelEnd.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyIdleState.h"
#include "game/enemies/EnemyhealthBar.h"
#include "game/enemies/crackspiker/CrackSpiker.h"
#include "game/enemies/first/FirstEnemy.h"
#include "game/enemies/flying/BatBehavior.h"
#include "game/enemies/flying/BatEnemy.h"
#include "game/enemies/flying/BatSwarmController.h"
#include "game/enemies/flying/HomingMissile.h"
#include "game/flow/CheckpointReturn.h"
#include "game/flow/CutsceneDialogBase.h"
#include "game/flow/CutscenePictures.h"
#include "game/flow/CutsceneEnd.h"
#include "game/flow/DialogScript.h"
#include "game/flow/LoadingSceneManager.h"
#include "game/flow/MainMenuHome.h"
#include "game/flow/MainMenuLevel.h"
#include "game/flow/MenuManager.h"
#include "game/flow/Restart.h"
#include "game/flow/UISpriteAnimation.h"
#include "game/flow/npcCharacter.h"
#include "game/hazards/DangerParent.h"
#include "game/hazards/DeadZone.h"
#include "game/hazards/Destructible.h"
#include "game/hazards/EnemyTrigger.h"
#include "game/hazards/FollowPath.h"
#include "game/hazards/HealthDestructible.h"
#include "game/hazards/PathDefination.h"
#include "game/hazards/PlatformCarrier.h"
#include "game/hazards/PlatformEnemy.h"
#include "game/hazards/ScaleObject.h"
#include "game/hazards/SpawnObject.h"
#include "game/hazards/Targets.h"
#include "game/hazards/TriggerHandler.h"
#include "game/level/AppleHeal.h"
#include "game/level/AudioZoneArea.h"
#include "game/level/ChangeSortingLayer.h"
#include "game/level/Coin.h"
#include "game/level/CoinCollectedText.h"
#include "game/level/DestroyAfter.h"
#include "game/level/Door.h"
#include "game/level/EndLevel.h"
#include "game/level/LevelClear.h"
#include "game/level/Gear.h"
#include "game/level/ItemNudge.h"
#include "game/level/LoopingTexture.h"
#include "game/level/ParallaxBackground.h"
#include "game/level/ParallaxCamera.h"
#include "game/level/ParallaxLayer.h"
#include "game/level/PromptSign.h"
#include "game/level/TotalCoin.h"
#include "game/persistence/CharSkinSelect.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/DeathCountText.h"
#include "game/persistence/GameEventsManager.h"
#include "game/persistence/SceneChange.h"
#include "game/player/AnimationTriggerScript.h"
#include "game/player/CameraShake.h"
#include "game/player/CheckPointer.h"
#include "game/player/Deadzone.h"
#include "game/player/FolowCam.h"
#include "game/player/GhostFade.h"
#include "game/player/Healtbar.h"
#include "game/player/LivesHud.h"
#include "game/player/InputController.h"
#include "game/player/Player.h"
#include "game/player/PlayerControls.h"
#include "game/player/PlayerMovement.h"
#include "game/settings/BestTimeText.h"
#include "game/settings/BindingButton.h"
#include "game/settings/BindingPrompt.h"
#include "game/settings/ControlsScreen.h"
#include "game/settings/LevelClearTime.h"
#include "game/settings/LevelTimer.h"
#include "game/settings/ModalPanel.h"
#include "game/settings/PauseInput.h"
#include "game/settings/SettingSlider.h"
#include "game/settings/SettingToggle.h"
#include "game/settings/SettingsPanel.h"
#include "game/settings/ProgressBanner.h"
#include "game/settings/Toast.h"
#include "game/settings/TouchControlsVisibility.h"
#include "game/settings/WindowScaleSetting.h"
#include "game/shop/BuyLives.h"
#include "game/shop/CharacterSelect.h"
#include "game/shop/MainMenuLivesUpdate.h"
#include "game/shop/MainMenuUpdateCoind.h"
#include "game/shop/NotEnoughCoinsAds.h"
#include "game/shop/WtchAds.h"
#include "game/sound/EffectSound.h"
#include "game/sound/SoundManager.h"

namespace game {

// Fills the registry it is given and keeps no state of its own, so a second registry needs its own
// call. The calls pass nothing to one another; the groups follow the source folders closely, but
// the string alone carries no folder or namespace, so names have to differ across the whole list.
void RegisterGameTypes(engine::TypeRegistry& registry) {
    // persistence
    registry.Register<GameEventsManager>("GameEventsManager");
    registry.Register<DataPersistenceManager>("DataPersistenceManager");
    registry.Register<DeathCountText>("DeathCountText");
    registry.Register<CharSkinSelect>("CharSkinSelect");
    registry.Register<SceneChange>("SceneChange");
    // player
    registry.Register<InputController>("InputController");
    registry.Register<PlayerControls>("PlayerControls");
    registry.Register<CameraShake>("CameraShake");
    // The spelling is part of the data format. "FolowCam", like "Healtbar", "PathDefination" and
    // "WtchAds" further down, has to match the scene data letter for letter, so a corrected
    // spelling here needs the same change in the data.
    registry.Register<FolowCam>("FolowCam");
    registry.Register<AnimationTriggerScript>("AnimationTriggerScript");
    registry.Register<CheckPointer>("CheckPointer");
    registry.Register<Healtbar>("Healtbar");
    registry.Register<LivesHud>("LivesHud");
    // Not the same type as "DeadZone" in the hazards group: the two differ only in the case of one
    // letter and come from different headers, game/player/Deadzone.h and game/hazards/DeadZone.h.
    // A lookup or search that ignores case would mix them up.
    registry.Register<Deadzone>("Deadzone");
    // DescribeRun looks for this type, not for Player, when it reports position, health and state.
    // A scene with Player but without PlayerMovement is therefore summarised with a null player.
    registry.Register<PlayerMovement>("PlayerMovement");
    registry.Register<Player>("Player");
    registry.Register<GhostFade>("GhostFade");
    // enemies
    registry.Register<Enemy>("Enemy");
    // The "h" of "health" is small in this name, unlike in "HealthDestructible".
    registry.Register<EnemyhealthBar>("EnemyhealthBar");
    registry.Register<EnemyIdleState>("EnemyIdleState");
    registry.Register<FirstEnemy>("FirstEnemy");
    // There is no header named after this type or after AttackAnimationTriggerCrackEnemy; both
    // come in through the other enemy headers. Removing an enemy include can therefore break an
    // entry that seems unrelated to it.
    registry.Register<AttackAnimationTriggerEnemy>("AttackAnimationTriggerEnemy");
    registry.Register<CrackSpiker>("CrackSpiker");
    registry.Register<AttackAnimationTriggerCrackEnemy>("AttackAnimationTriggerCrackEnemy");
    registry.Register<BatEnemy>("BatEnemy");
    registry.Register<BatBehavior>("BatBehavior");
    registry.Register<BatSwarmController>("BatSwarmController");
    registry.Register<HomingMissile>("HomingMissile");
    // hazards
    registry.Register<DeadZone>("DeadZone");
    registry.Register<DangerParent>("DangerParent");
    registry.Register<ScaleObject>("ScaleObject");
    registry.Register<PathDefination>("PathDefination");
    registry.Register<FollowPath>("FollowPath");
    registry.Register<PlatformEnemy>("PlatformEnemy");
    registry.Register<SpawnObject>("SpawnObject");
    registry.Register<PlatformCarrier>("PlatformCarrier");
    registry.Register<Destructible>("Destructible");
    registry.Register<Targets>("Targets");
    registry.Register<HealthDestructible>("HealthDestructible");
    registry.Register<EnemyTrigger>("EnemyTrigger");
    registry.Register<TriggerHandler>("TriggerHandler");
    // sound
    registry.Register<SoundManager>("SoundManager");
    registry.Register<EffectSound>("EffectSound");
    // shop
    registry.Register<CharacterSelect>("CharacterSelect");
    registry.Register<BuyLives>("BuyLives");
    registry.Register<NotEnoughCoinsAds>("NotEnoughCoinsAds");
    registry.Register<WtchAds>("WtchAds");
    // The word order differs between this name and the next, "MainMenuLivesUpdate", so one cannot
    // be derived from the other by swapping the noun.
    registry.Register<MainMenuUpdateCoind>("MainMenuUpdateCoind");
    registry.Register<MainMenuLivesUpdate>("MainMenuLivesUpdate");
    // ads
    registry.Register<RewardedAdsButton>("RewardedAdsButton");
    // A completed advert here pays one life when none is left, otherwise 100 coins: with 0 lives
    // the count becomes 1, with 2 lives and 300 coins the coins become 400. The shared base,
    // RewardedAdvert, has no entry of its own; data names one of the derived types.
    registry.Register<RewardedAdsButtonCoins>("RewardedAdsButtonCoins");
    // Its reward is the next level itself, not lives or coins: it requests the scene "Level" plus
    // the stored index, so index 3 loads "Level3". The index has to be advanced before the advert
    // completes.
    registry.Register<RewardedAdsLevelEnd>("RewardedAdsLevelEnd");
    // Starts the advert service when created, but only if the service is supported and not yet
    // initialised, so another instance in a later scene does not start it again.
    registry.Register<AdsInitializer>("AdsInitializer");
    // Meant for the same object as AdsInitializer. It acts on the whole object, so whatever else
    // sits there is kept across scene loads with it, or destroyed with it when an earlier keeper
    // exists.
    registry.Register<AdsKeeper>("AdsKeeper");
    // Has to sit on the same object as one of the rewarded-advert behaviours, because it looks for
    // RewardedAdvert there; without one it does nothing each frame.
    registry.Register<AdvertCountdown>("AdvertCountdown");
    // flow
    registry.Register<MenuManager>("MenuManager");
    // The level-end advert calls this class's static RequestLoad with the services and a scene
    // name, so that caller does not search the scene for an instance.
    registry.Register<LoadingSceneManager>("LoadingSceneManager");
    registry.Register<CutsceneEnd>("CutsceneEnd");
    registry.Register<MainMenuLevel>("MainMenuLevel");
    registry.Register<Restart>("Restart");
    registry.Register<CheckpointReturn>("CheckpointReturn");
    // The main menu's coin advert reaches this one through MainMenuHome::instance and tolerates
    // its absence: with no menu present, the return to the start panel is skipped.
    registry.Register<MainMenuHome>("MainMenuHome");
    registry.Register<CutsceneDialogBase>("CutsceneDialogBase");
    registry.Register<DialogScript>("DialogScript");
    // Starts with a small letter, in the data as in the class name.
    registry.Register<npcCharacter>("npcCharacter");
    registry.Register<UISpriteAnimation>("UISpriteAnimation");
    registry.Register<CutscenePictures>("CutscenePictures");
    // level end
    registry.Register<EndLevel>("EndLevel");
    registry.Register<LevelClear>("LevelClear");
    // level objects, collectibles and effects
    registry.Register<Coin>("Coin");
    registry.Register<CoinCollectedText>("CoinCollectedText");
    registry.Register<TotalCoin>("TotalCoin");
    registry.Register<Door>("Door");
    registry.Register<Gear>("Gear");
    registry.Register<AppleHeal>("AppleHeal");
    registry.Register<ItemNudge>("ItemNudge");
    registry.Register<ParallaxCamera>("ParallaxCamera");
    registry.Register<ParallaxBackground>("ParallaxBackground");
    registry.Register<ParallaxLayer>("ParallaxLayer");
    registry.Register<LoopingTexture>("LoopingTexture");
    registry.Register<PromptSign>("PromptSign");
    registry.Register<ChangeSortingLayer>("ChangeSortingLayer");
    registry.Register<DestroyAfter>("DestroyAfter");
    registry.Register<AudioZoneArea>("AudioZoneArea");
    // desktop settings, controls and level times
    registry.Register<ModalPanel>("ModalPanel");
    registry.Register<SettingsPanel>("SettingsPanel");
    registry.Register<SettingSlider>("SettingSlider");
    registry.Register<SettingToggle>("SettingToggle");
    registry.Register<WindowScaleSetting>("WindowScaleSetting");
    registry.Register<BindingButton>("BindingButton");
    registry.Register<BindingPrompt>("BindingPrompt");
    registry.Register<ControlsScreen>("ControlsScreen");
    registry.Register<TouchControlsVisibility>("TouchControlsVisibility");
    registry.Register<PauseInput>("PauseInput");
    registry.Register<Toast>("Toast");
    // DescribeRun reads the notice from this behaviour; a scene without one reports the same null
    // as a banner that shows nothing.
    registry.Register<ProgressBanner>("ProgressBanner");
    // Its static Format also writes the best time on the level title card, so a change to that
    // format shows there too.
    registry.Register<LevelTimer>("LevelTimer");
    registry.Register<LevelClearTime>("LevelClearTime");
    registry.Register<BestTimeText>("BestTimeText");
}

}  // namespace game
