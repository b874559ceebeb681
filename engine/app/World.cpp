#include "engine/app/World.h"

#include "engine/app/EngineTypes.h"
#include "engine/store/DataDirectory.h"

namespace engine {

World::World(const WorldOptions& options) : options_(options), random_(options.seed) {
    log_ = std::make_unique<Log>(options.quietLog);
    log_->SetCapture(options.captureLog);
    services_.log = log_.get();
    services_.time = &time_;
    services_.random = &random_;
    services_.types = &types_;
    services_.input = &input_;
    // Without a data directory (small tests) nothing touches the disk.
    if (!options.dataDir.empty() && DataDirectory::Ensure(options.dataDir, *log_)) {
        if (!options.quietLog) log_->AddFile(options.dataDir / "emberleap.log");
        store_ = SettingsStore::Open(options.dataDir / "settings.db", *log_);
    } else {
        store_ = SettingsStore::InMemory(*log_);
    }
    services_.store = store_.get();
    RegisterEngineTypes(types_);
    scene_ = std::make_unique<Scene>(services_);
}

World::~World() {
    // Objects go first: their destruction hooks still reach the services.
    scene_.reset();
}

void World::Step(float realDelta, const std::function<void(World&)>& feedEvents) {
    time_.BeginFrame(realDelta);
    input_.BeginFrame();

    // 1. Platform events.
    if (feedEvents) feedEvents(*this);

    // 2. Fixed physics steps.
    accumulator_ += time_.DeltaTime();
    // A step is due once the accumulator holds a step's worth, less a rounding hair,
    // so fifty 0.02 s frames give exactly fifty steps.
    constexpr float kStepSlack = 1e-5f;
    while (accumulator_ + kStepSlack >= Time::fixedStep) {
        accumulator_ -= Time::fixedStep;
        time_.SetInPhysicsStep(true);
        scene_->RunPhysicsStepHooks();
        time_.SetInPhysicsStep(false);
    }
    if (accumulator_ < 0.0f) accumulator_ = 0.0f;

    // 3-5. First frames, frame hooks, sequences.
    scene_->RunFirstFrames();
    scene_->RunFrameHooks();
    scene_->RunSequences();

    // 6. Late frame.
    scene_->RunLateFrameHooks();

    // 7. End of frame.
    scene_->FlushDestroyed();
}

void World::SetAppPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) input_.ReleaseAll();
    scene_->NotifyAppPaused(paused);
}

void World::Quit() {
    quitRequested_ = true;
    if (quitSent_) return;
    quitSent_ = true;
    scene_->NotifyAppQuitting();
}

}  // namespace engine
