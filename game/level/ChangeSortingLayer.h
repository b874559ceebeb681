#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// Sets its object's drawing layer and order once, on the first frame.
class ChangeSortingLayer : public engine::Behaviour {
public:
    /// Name of the drawing layer.
    std::string sortingLayer;
    /// Order within that layer.
    int sortingOrder = 0;

    static void Describe(engine::TypeBuilder& t);

    void OnFirstFrame() override;
};

}  // namespace game
