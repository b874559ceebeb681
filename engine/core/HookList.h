#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

/// The behaviours one frame step calls, in creation order: only those with
/// something to do there, so the step costs nothing for the rest. The scene
/// inserts and removes them as they become live, start or go. A walk (ForEach)
/// stays correct while the hooks it calls change the list: a behaviour inserted
/// after the one being called is still reached, one removed before its turn is
/// not, and none is called twice. Main thread only.
class HookList {
public:
    /// Inserts `b` at its place by creation index; it must not be in the list.
    void Insert(Behaviour& b);
    /// Removes `b` if it is in the list.
    void Remove(const Behaviour& b);
    bool Empty() const { return items_.empty(); }
    std::size_t Size() const { return items_.size(); }
    const std::vector<Behaviour*>& Items() const { return items_; }

    /// Calls `call(b)` for every behaviour of the list whose creation index is below
    /// `limit`, in creation order, as the list reads at each step of the walk.
    template <class Call>
    void ForEach(std::uint64_t limit, Call&& call);

private:
    // Position of the first behaviour created after the one of creation index `index`.
    std::size_t After(std::uint64_t index) const;

    std::vector<Behaviour*> items_;
};

template <class Call>
void HookList::ForEach(std::uint64_t limit, Call&& call) {
    std::size_t i = 0;
    while (i < items_.size()) {
        Behaviour* b = items_[i];
        const std::uint64_t index = b->CreationIndex();
        if (index >= limit) return;
        call(*b);
        // The hook may have changed the list (and even freed `b`): carry on after
        // the one just called, wherever it stands now.
        if (i < items_.size() && items_[i]->CreationIndex() == index)
            ++i;
        else
            i = After(index);
    }
}

}  // namespace engine
