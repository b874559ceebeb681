/*
 * Polls the stored coin total, so spending and free coins both reach the label without a
 * notification.
 */
#include "game/shop/MainMenuUpdateCoind.h"

#include <string>

#include "game/persistence/GlobalDbValue.h"

namespace game {

void MainMenuUpdateCoind::Describe(engine::TypeBuilder& t) { t.Field("cointext", &MainMenuUpdateCoind::cointext); }

void MainMenuUpdateCoind::OnFrame() {
    if (engine::UiText* label = cointext.Get()) label->SetText(std::to_string(GlobalDbValue::Global_Coin(*Svc().store)));
}

}  // namespace game
