#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class UiText;
}

namespace game {

/// The on-screen coin counter: shows the stored coin total every frame.
class TotalCoin : public engine::Behaviour {
public:
    engine::Ref<engine::UiText> toatalcoinUI;

    static void Describe(engine::TypeBuilder& t);

    void OnFrame() override;
};

}  // namespace game
