#include "game/settings/ModalPanel.h"

#include <algorithm>

#include "engine/app/EngineConfig.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace game {

void ModalPanel::DescribeCommon(engine::TypeBuilder& t) {
    t.Field("firstSelected", &ModalPanel::firstSelected);
    t.Field("onClosed", &ModalPanel::onClosed);
    t.Operation("Open", &ModalPanel::Open);
    t.Operation("Close", &ModalPanel::Close);
}

void ModalPanel::Describe(engine::TypeBuilder& t) { DescribeCommon(t); }

void ModalPanel::Open() { Object().SetActive(true); }

void ModalPanel::Close() {
    // Closing an already inactive panel does nothing, so onClosed does not fire again.
    if (!Object().ActiveSelf()) return;
    Object().SetActive(false);
    onClosed.Invoke();
}

std::vector<const ModalPanel*> ModalPanel::open_;

bool ModalPanel::AnyOpen(const engine::Scene& scene) {
    return std::any_of(open_.begin(), open_.end(), [&](const ModalPanel* p) { return &p->GetScene() == &scene; });
}

void ModalPanel::Forget() { open_.erase(std::remove(open_.begin(), open_.end(), this), open_.end()); }

bool ModalPanel::BackPressed(const engine::Input& in) {
    return in.Pressed(engine::Key::Escape) || in.PadPressed(engine::PadButton::B) ||
           in.PadPressed(engine::PadButton::Back);
}

void ModalPanel::OnEnabled() {
    Forget();
    open_.push_back(this);
    const engine::Time* time = Svc().time;
    openedFrame_ = time ? time->FrameCount() : 0;
    Shown();
    // A mouse or touch player gets no focus frame; keys and pads start on the first control.
    const engine::EngineConfig* config = Svc().config;
    const bool keys = config && config->GetBindings().WantsFocus();
    engine::UiSystem* ui = Svc().ui;
    openedFrom_.Reset(ui ? ui->Focused() : nullptr);
    if (ui && keys && firstSelected) ui->SetFocus(firstSelected.Get());
}

void ModalPanel::OnDisabled() {
    Forget();
    Hidden();
    // Only a keyboard or pad player had a focus to give back; a mouse click cleared it.
    engine::UiSystem* ui = Svc().ui;
    engine::Selectable* from = openedFrom_.Get();
    openedFrom_.Reset();
    if (ui && from && ui->Focused() && !from->GetTransform().IsChildOf(GetTransform())) ui->SetFocus(from);
}

// The list holds raw pointers, so an entry left behind would dangle for AnyOpen and OnFrame.
void ModalPanel::OnDestroyed() { Forget(); }

void ModalPanel::OnFrame() {
    const engine::Input* in = Svc().input;
    const engine::Time* time = Svc().time;
    // HoldsBack lets a derived panel keep the press for itself, such as Esc during a rebinding.
    if (!in || !BackPressed(*in) || HoldsBack()) return;
    // The press that opened the panel is not also the one that closes it.
    if (time && time->FrameCount() == openedFrame_) return;
    // Of panels open over each other, the one opened last goes first.
    for (const ModalPanel* other : open_)
        if (other != this && &other->GetScene() == &GetScene() && other->openedFrame_ > openedFrame_) return;
    Close();
}

}  // namespace game
