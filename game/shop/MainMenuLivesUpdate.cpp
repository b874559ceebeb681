/*
 * Reads the stored lives anew on each frame, so a purchase shows up without any call to this
 * label.
 */
#include "game/shop/MainMenuLivesUpdate.h"

#include <string>

#include "game/persistence/GlobalDbValue.h"

namespace game {

void MainMenuLivesUpdate::Describe(engine::TypeBuilder& t) { t.Field("text", &MainMenuLivesUpdate::text); }

void MainMenuLivesUpdate::OnFrame() {
    if (engine::UiText* label = text.Get())
        label->SetText("Lives : " + std::to_string(GlobalDbValue::Global_Lives(*Svc().store)));
}

}  // namespace game
