#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class SceneLoadedSubscription;

/// The notification sent after each scene load, once the new scene's objects have
/// had OnCreated and OnEnabled. Callbacks run in subscription order; a callback may
/// unsubscribe itself or others (they are then skipped) and may subscribe more
/// (they hear the next load). Main thread only.
class SceneLoadedEvent {
public:
    using Callback = std::function<void(const std::string& sceneName)>;

    SceneLoadedEvent();
    ~SceneLoadedEvent();
    SceneLoadedEvent(const SceneLoadedEvent&) = delete;
    SceneLoadedEvent& operator=(const SceneLoadedEvent&) = delete;

    /// The callback stays subscribed while the returned token lives (or until
    /// Unsubscribe with its id).
    [[nodiscard]] SceneLoadedSubscription Subscribe(Callback callback);
    void Unsubscribe(std::uint64_t id);
    void Notify(const std::string& sceneName);
    std::size_t Count() const;

    struct List;

private:
    friend class SceneLoadedSubscription;
    static void Remove(List& list, std::uint64_t id);

    std::shared_ptr<List> list_;
};

/// Keeps one scene-loaded callback subscribed; destroying or resetting it
/// unsubscribes. Safe to outlive the event it came from.
class SceneLoadedSubscription {
public:
    SceneLoadedSubscription() = default;
    SceneLoadedSubscription(std::weak_ptr<SceneLoadedEvent::List> list, std::uint64_t id)
        : list_(std::move(list)), id_(id) {}
    ~SceneLoadedSubscription() { Reset(); }
    SceneLoadedSubscription(SceneLoadedSubscription&& other) noexcept
        : list_(std::move(other.list_)), id_(other.id_) {
        other.id_ = 0;
    }
    SceneLoadedSubscription& operator=(SceneLoadedSubscription&& other) noexcept;
    SceneLoadedSubscription(const SceneLoadedSubscription&) = delete;
    SceneLoadedSubscription& operator=(const SceneLoadedSubscription&) = delete;

    /// 0 when this token holds no subscription.
    std::uint64_t Id() const { return id_; }
    void Reset();

private:
    std::weak_ptr<SceneLoadedEvent::List> list_;
    std::uint64_t id_ = 0;
};

}  // namespace engine
