#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Slider;
}  // namespace engine

namespace game {

/// The scene loader of one scene: covers the scene with its loading screen while
/// the scene starts up and while another scene loads in the background, feeding the
/// progress bar from the platform's asynchronous load. Every scene change of the
/// game goes through `Instance`.
class LoadingSceneManager : public engine::Behaviour {
public:
    /// The loader of the current scene of `world`, set on the loader's first frame;
    /// empty while no loader of this scene has had its first frame.
    static const engine::Ref<LoadingSceneManager>& Instance(engine::Services& world);

    /// Panel shown while a scene loads.
    engine::Ref<engine::GameObject> loadingScreen;
    /// Progress bar on the loading screen (value 0..1).
    engine::Ref<engine::Slider> loadingSlider;

    static void Describe(engine::TypeBuilder& t);

    /// Shows the loading screen and, after 1 scaled second, loads `levelName`.
    void LoadLevelFunc(std::string levelName);

    /// `Instance(world)->LoadLevelFunc(levelName)`; while there is no `Instance` the
    /// request is dropped with a warning in the world's log. True when it was passed on.
    static bool RequestLoad(engine::Services& world, const std::string& levelName);

    /// True from a LoadLevelFunc until the next scene replaces this one.
    bool Loading() const { return loading_; }
    /// True while the current scene's loader is taking the game to another scene.
    static bool LoadUnderway(engine::Services& world);

    void OnCreated() override;
    void OnFirstFrame() override;

private:
    engine::Sequence LoadAsynchronously(std::string levelName);
    void ShowLoadingScreen(bool visible);

    bool loading_ = false;
};

}  // namespace game
