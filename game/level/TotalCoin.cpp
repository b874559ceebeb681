/*
 * Writes the stored coin total into the label as decimal text each frame; without a label or a
 * store the text stays unchanged.
 */
#include "game/level/TotalCoin.h"

#include <string>

#include "engine/ui/UiText.h"
#include "game/persistence/GlobalDbValue.h"

namespace game {

void TotalCoin::Describe(engine::TypeBuilder& t) { t.Field("toatalcoinUI", &TotalCoin::toatalcoinUI); }

void TotalCoin::OnFrame() {
    engine::UiText* label = toatalcoinUI.Get();
    if (!label || !Svc().store) return;
    label->SetText(std::to_string(GlobalDbValue::Global_Coin(*Svc().store)));
}

}  // namespace game
