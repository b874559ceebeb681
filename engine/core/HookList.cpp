#include "engine/core/HookList.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

namespace engine {

void HookList::Insert(Behaviour& b) {
    // Behaviours mostly join in creation order (a new one is the newest), so the end
    // is the usual place.
    if (items_.empty() || items_.back()->CreationIndex() < b.CreationIndex()) {
        items_.push_back(&b);
        return;
    }
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(After(b.CreationIndex())), &b);
}

void HookList::Remove(const Behaviour& b) {
    const auto it = std::lower_bound(items_.begin(), items_.end(), b.CreationIndex(),
                                     [](const Behaviour* x, std::uint64_t i) { return x->CreationIndex() < i; });
    if (it != items_.end() && *it == &b) items_.erase(it);
}

std::size_t HookList::After(std::uint64_t index) const {
    const auto it = std::upper_bound(items_.begin(), items_.end(), index,
                                     [](std::uint64_t i, const Behaviour* x) { return i < x->CreationIndex(); });
    return static_cast<std::size_t>(it - items_.begin());
}

}  // namespace engine
