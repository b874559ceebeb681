#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace game {

/// An ordered list of handlers, each known by its subscriber and an operation name,
/// so that an unsubscribe removes exactly the handler it names.
template <class... Args>
class GameEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(const void* subscriber, std::string operation, Handler handler) {
        handlers_.push_back({subscriber, std::move(operation), std::move(handler)});
    }
    /// Removes the last occurrence of that subscriber's operation; nothing if absent.
    void Unsubscribe(const void* subscriber, const std::string& operation) {
        auto it = std::find_if(handlers_.rbegin(), handlers_.rend(), [&](const Entry& e) {
            return e.subscriber == subscriber && e.operation == operation;
        });
        if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
    }
    /// Calls every handler in subscription order. Works on the list as it stood when
    /// the raise began: handlers added or removed meanwhile count from the next raise.
    void Raise(Args... args) const {
        std::vector<Entry> snapshot = handlers_;
        for (const auto& e : snapshot) e.handler(args...);
    }
    std::size_t HandlerCount() const { return handlers_.size(); }

private:
    struct Entry {
        const void* subscriber;
        std::string operation;
        Handler handler;
    };
    std::vector<Entry> handlers_;
};

}  // namespace game
