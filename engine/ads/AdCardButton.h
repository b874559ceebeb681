#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/ui/Selectable.h"

namespace engine {

/// A control of the advert card (the Skip button, the clickable picture): a click
/// or a submit while it has the focus calls `onClick`. Built in code by AdCard, so it
/// is not a data type.
class AdCardButton : public Selectable {
public:
    std::function<void()> onClick;

    void PointerUp(std::int64_t pointer, glm::vec2 viewPosition, bool click) override;
    void Submit() override;
};

}  // namespace engine
