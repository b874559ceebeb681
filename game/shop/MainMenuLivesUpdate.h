#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiText.h"

namespace game {

/// The menu's lives label ("Lives : " and the stored lives), updated every frame.
class MainMenuLivesUpdate : public engine::Behaviour {
public:
    engine::Ref<engine::UiText> text;

    static void Describe(engine::TypeBuilder& t);

    void OnFrame() override;
};

}  // namespace game
