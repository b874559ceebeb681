#include "game/settings/PauseInput.h"

#include "engine/app/EngineConfig.h"
#include "engine/core/Scene.h"
#include "game/ControlNames.h"
#include "game/settings/ModalPanel.h"

namespace game {

void PauseInput::Describe(engine::TypeBuilder& t) { t.Field("onPause", &PauseInput::onPause); }

void PauseInput::OnFrame() {
    const engine::EngineConfig* config = Svc().config;
    const engine::Input* in = Svc().input;
    if (!config || !in) return;
    const engine::Bindings& bindings = config->GetBindings();
    const std::optional<engine::ControlId> pause = bindings.Find(controls::kPause);
    if (!pause || !bindings.Pressed(*pause, *in)) return;
    // A panel that was open at the end of the last frame took this press as "back".
    if (modalOpen_ || ModalPanel::AnyOpen(GetScene())) return;
    onPause.Invoke();
}

void PauseInput::OnLateFrame() { modalOpen_ = ModalPanel::AnyOpen(GetScene()); }

}  // namespace game
