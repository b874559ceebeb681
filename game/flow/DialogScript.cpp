/*
 * Supplies the inherited typewriter with text and style from its own fields.
 */
#include "game/flow/DialogScript.h"

#include "engine/ui/UiText.h"

namespace game {

void DialogScript::Describe(engine::TypeBuilder& t) {
    CutsceneDialogBase::Describe(t);
    t.Field("textHolder", &DialogScript::textHolder)
        .Field("fontAsset", &DialogScript::fontAsset)
        .Field("intervatl", &DialogScript::intervatl)
        .Field("text", &DialogScript::text)
        .Field("color", &DialogScript::color);
}

// The text, interval and colour are passed by value, so changing these fields later does not
// affect a sequence already typing.
void DialogScript::OnEnabled() { StartSequence(WriteText(text, intervatl, fontAsset, color, textHolder), "WriteText"); }

}  // namespace game
