#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiText.h"

namespace game {

/// The menu's coin label, following the stored coin total every frame.
class MainMenuUpdateCoind : public engine::Behaviour {
public:
    engine::Ref<engine::UiText> cointext;

    static void Describe(engine::TypeBuilder& t);

    void OnFrame() override;
};

}  // namespace game
