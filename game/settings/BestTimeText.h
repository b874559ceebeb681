#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiText.h"

namespace game {

/// A label of the level-select panel with the best time of level `currentlevel`
/// (the scene "Level" followed by the number): `format` with "{time}" replaced, or
/// `noneText` before the level's first clear. Read each time it is shown.
class BestTimeText : public engine::Behaviour {
public:
    int currentlevel = 1;
    engine::Ref<engine::UiText> label;
    std::string format = "Best {time}";
    std::string noneText;

    static void Describe(engine::TypeBuilder& t);

    void OnCreated() override;
    void OnEnabled() override;
};

}  // namespace game
