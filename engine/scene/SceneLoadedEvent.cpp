/*
 * Keeps the callbacks in a shared block that the event owns, while a subscription token holds just
 * a weak pointer to it and an entry id. Removal by id and by token ends in the same function. A
 * token that outlives the event finds the block gone and only clears itself.
 */
#include "engine/scene/SceneLoadedEvent.h"

#include <algorithm>
#include <vector>

namespace engine {

struct SceneLoadedEvent::List {
    struct Entry {
        std::uint64_t id;
        // Shared so that the snapshot in Notify keeps a function alive while it runs, even if it
        // unsubscribes itself.
        std::shared_ptr<Callback> callback;
    };
    std::vector<Entry> entries;
    // Starts at 1 because id 0 marks a token that holds nothing.
    std::uint64_t nextId = 1;
};

SceneLoadedEvent::SceneLoadedEvent() : list_(std::make_shared<List>()) {}

SceneLoadedEvent::~SceneLoadedEvent() = default;

SceneLoadedSubscription SceneLoadedEvent::Subscribe(Callback callback) {
    std::uint64_t id = list_->nextId++;
    list_->entries.push_back({id, std::make_shared<Callback>(std::move(callback))});
    return SceneLoadedSubscription(list_, id);
}

void SceneLoadedEvent::Unsubscribe(std::uint64_t id) { Remove(*list_, id); }

void SceneLoadedEvent::Remove(List& list, std::uint64_t id) {
    std::erase_if(list.entries, [id](const List::Entry& e) { return e.id == id; });
}

void SceneLoadedEvent::Notify(const std::string& sceneName) {
    // Callbacks may change the list; work from a copy and skip whoever has left.
    std::vector<List::Entry> snapshot = list_->entries;
    for (const auto& e : snapshot) {
        bool still = std::any_of(list_->entries.begin(), list_->entries.end(),
                                 [&e](const List::Entry& x) { return x.id == e.id; });
        if (still && *e.callback) (*e.callback)(sceneName);
    }
}

std::size_t SceneLoadedEvent::Count() const { return list_->entries.size(); }

SceneLoadedSubscription& SceneLoadedSubscription::operator=(SceneLoadedSubscription&& other) noexcept {
    if (this != &other) {
        // Unsubscribes the callback held so far; overwriting the id first would leave that entry
        // with no token to remove it.
        Reset();
        list_ = std::move(other.list_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void SceneLoadedSubscription::Reset() {
    if (id_ != 0)
        if (auto list = list_.lock()) SceneLoadedEvent::Remove(*list, id_);
    id_ = 0;
    list_.reset();
}

}  // namespace engine
