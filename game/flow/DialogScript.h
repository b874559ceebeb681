#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/FontRef.h"
#include "game/flow/CutsceneDialogBase.h"

namespace game {

/// A dialogue that types its text each time its object is enabled.
class DialogScript : public CutsceneDialogBase {
public:
    engine::Ref<engine::UiText> textHolder;
    engine::FontRef fontAsset;
    /// Seconds between two characters.
    float intervatl = 0.1f;
    std::string text;
    engine::Color color = engine::Color::White();

    static void Describe(engine::TypeBuilder& t);

    void OnEnabled() override;
};

}  // namespace game
