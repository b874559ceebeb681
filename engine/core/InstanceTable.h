#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Ref.h"

namespace engine {

/// The one chosen behaviour of each type in a world (a scene's sound manager, the
/// hub that survives scene loads). Which one is chosen, the newest or the first, is
/// the type's own rule; the table only keeps the choice, weakly, so a destroyed
/// holder reads as absent. Keyed by type, so the engine knows none of them, and one
/// table per world, so worlds side by side never see each other's.
class InstanceTable {
public:
    InstanceTable() = default;
    InstanceTable(const InstanceTable&) = delete;
    InstanceTable& operator=(const InstanceTable&) = delete;

    /// The slot of type T, empty until set. The reference stays valid for the
    /// table's life.
    template <class T>
    Ref<T>& Of() {
        static_assert(std::is_base_of_v<Tracked, T>, "the table holds scene-owned things");
        std::unique_ptr<SlotBase>& slot = slots_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<Slot<T>>();
        return static_cast<Slot<T>&>(*slot).ref;
    }

private:
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class T>
    struct Slot final : SlotBase {
        Ref<T> ref;
    };

    std::unordered_map<std::type_index, std::unique_ptr<SlotBase>> slots_;
};

}  // namespace engine
