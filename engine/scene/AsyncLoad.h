#pragma once

#include <memory>
#include <string>

namespace engine {

class SceneFileJob;

/// A scene load running over several frames, as LoadSceneAsync hands it out. Poll
/// it once per frame: Progress() climbs from 0 to 0.9 while the files are read and
/// parsed (the rest is activation); at activation, at the end of a frame, the new
/// scene replaces the old one and IsDone() turns true with Progress() 1.
class AsyncLoad {
public:
    enum class State {
        Loading,
        /// The scene was built and is the active scene.
        Done,
        /// Its file was refused; the fallback scene (if any) was loaded instead.
        Failed,
        /// A later load request replaced it before it activated.
        Superseded,
    };

    explicit AsyncLoad(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    /// The build-list name of the scene being loaded.
    const std::string& SceneName() const { return sceneName_; }
    /// 0 to 0.9 while loading, 1 once over.
    float Progress() const;
    /// True once the load is over, whatever the outcome.
    bool IsDone() const { return state_ != State::Loading; }
    State GetState() const { return state_; }

    // Scene manager use.
    /// Progress is read from the background job while it runs...
    void Track(std::shared_ptr<const SceneFileJob> job) { job_ = std::move(job); }
    /// ...or shown as set here (frame-paced loads of headless runs).
    void ShowProgress(float fraction);
    void Finish(State state);

private:
    std::string sceneName_;
    std::shared_ptr<const SceneFileJob> job_;
    float shown_ = 0.0f;
    bool paced_ = false;
    State state_ = State::Loading;
};

}  // namespace engine
