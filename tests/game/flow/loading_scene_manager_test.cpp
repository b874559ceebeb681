// The scene loader: its loading screen, the one-second lead-in, the progress bar
// fed by the background load, refusal of unknown scenes, and requests made while
// no loader is ready.

#include "tests/game/flow/flow_test_support.h"

namespace {

using namespace flow_testing;
using game::LoadingSceneManager;

class LoadingSceneManagerTest : public FlowTest {};

// Reads the bar at the end of every frame, before a scene switch can remove it.
class SliderProbe : public engine::Behaviour {
public:
    engine::Ref<engine::Slider> slider;
    std::vector<float>* values = nullptr;
    void OnLateFrame() override {
        if (slider) values->push_back(slider->Value());
    }
};

TEST_F(LoadingSceneManagerTest, CoversTheSceneWhileItStartsAndBecomesInstanceOnItsFirstFrame) {
    engine::GameObject& root = S().CreateConstructing("LoadingScreen");
    engine::GameObject& screen = S().CreateConstructing("Screen", &root.GetTransform());
    screen.SetActive(false);
    auto& loader = root.AddBehaviour<LoadingSceneManager>();
    loader.loadingScreen = &screen;
    S().FinishConstruction(root);
    EXPECT_TRUE(screen.ActiveSelf()) << "shown when the loader is created";
    EXPECT_FALSE(LoadingSceneManager::Instance(w.Svc())) << "not before its first frame";
    Step();
    EXPECT_EQ(LoadingSceneManager::Instance(w.Svc()).Get(), &loader);
    EXPECT_FALSE(screen.ActiveSelf());
}

TEST_F(LoadingSceneManagerTest, TheSceneSwitchesNoEarlierThanOneSecondAfterTheRequest) {
    Load("Level1");
    LoaderRig rig = MakeLoader();
    rig.loader->LoadLevelFunc("Level2");
    EXPECT_TRUE(rig.screen->ActiveSelf()) << "the loading screen shows at once";
    int frames = 0;
    while (Active() == "Level1" && frames < Frames(3.0)) {
        Step();
        ++frames;
    }
    EXPECT_EQ(Active(), "Level2");
    // One second of 1/60 s frames, then the background load's own frames.
    EXPECT_GE(frames, Frames(1.0) + engine::SceneManager::kPacedFrames);
    EXPECT_LE(frames, Frames(1.0) + engine::SceneManager::kPacedFrames + 1);
}

TEST_F(LoadingSceneManagerTest, TheSliderShowsTheProgressOverNineTenthsClampedToOne) {
    LoaderRig rig = MakeLoader();
    std::vector<float> values;
    auto& probe = Obj("Probe").AddBehaviour<SliderProbe>();
    probe.slider = rig.slider;
    probe.values = &values;
    rig.slider->SetValue(0.5f);
    rig.loader->LoadLevelFunc("Level3");
    while (Active() != "Level3" && Clock().FrameCount() < 200) Step();
    ASSERT_EQ(Active(), "Level3");
    // The bar stays as it was during the lead-in; the paced background load then
    // reports 0, 0.3, 0.6 and 0.9 on its four frames.
    ASSERT_GE(values.size(), 5u);
    EXPECT_FLOAT_EQ(values.front(), 0.5f);
    std::vector<float> last(values.end() - 4, values.end());
    EXPECT_FLOAT_EQ(last[0], 0.0f);
    EXPECT_NEAR(last[1], 1.0f / 3.0f, 1e-5);
    EXPECT_NEAR(last[2], 2.0f / 3.0f, 1e-5);
    EXPECT_FLOAT_EQ(last[3], 1.0f) << "0.9 fills the bar";
}

TEST_F(LoadingSceneManagerTest, AnUnknownSceneSetsTheLevelIndexTo0AndOpensTheMainMenu) {
    Load("Level2");
    LoaderRig rig = MakeLoader();
    SetLevelIndex(2);
    rig.loader->LoadLevelFunc("Level9");
    StepSeconds(1.0);
    Step();
    EXPECT_EQ(LevelIndex(), 0);
    EXPECT_EQ(Active(), "MainMenu") << "a direct load, at the end of the frame of the refusal";
}

TEST_F(LoadingSceneManagerTest, TheLeadInWaitsInScaledTime) {
    LoaderRig rig = MakeLoader();
    Clock().SetTimeScale(0.0f);
    rig.loader->LoadLevelFunc("Level1");
    StepSeconds(3.0);
    EXPECT_NE(Active(), "Level1") << "frozen time holds the load";
    Clock().SetTimeScale(1.0f);
    StepSeconds(1.0);
    Step(engine::SceneManager::kPacedFrames + 1);
    EXPECT_EQ(Active(), "Level1");
}

TEST_F(LoadingSceneManagerTest, ALoadRequestedBeforeAnyLoaderIsReadyIsIgnoredWithAWarning) {
    Load("Level1");
    ASSERT_FALSE(LoadingSceneManager::Instance(w.Svc())) << "the scene's loader has not had its first frame";
    EXPECT_FALSE(LoadingSceneManager::RequestLoad(w.Svc(), "Level2"));
    EXPECT_TRUE(Warned(LoadWarning("Level2")));
    StepSeconds(2.0);
    EXPECT_EQ(Active(), "Level1");
    EXPECT_EQ(Logged().Count(engine::LogLevel::Error), 0u);
    // Once the loader has had its first frame, requests go through.
    EXPECT_TRUE(LoadingSceneManager::RequestLoad(w.Svc(), "Level2"));
    StepSeconds(1.5);
    EXPECT_EQ(Active(), "Level2");
}

TEST_F(LoadingSceneManagerTest, EachSceneHasItsOwnLoaderAndTheOldOneGoesWithItsScene) {
    Load("Level1");
    Step();
    LoadingSceneManager* first = LoadingSceneManager::Instance(w.Svc()).Get();
    ASSERT_NE(first, nullptr);
    Load("Level2");
    EXPECT_FALSE(LoadingSceneManager::Instance(w.Svc())) << "the old loader was destroyed with its scene";
    Step();
    ASSERT_TRUE(LoadingSceneManager::Instance(w.Svc()));
    EXPECT_EQ(LoadingSceneManager::Instance(w.Svc())->Object().Name(), "Loader");
}

}  // namespace
