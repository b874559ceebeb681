/*
 * Shows short messages in one box and takes it down again after a span of real time. Other code
 * comes in through Report, which finds the world's registered toast, while OnFrame polls the
 * settings store and the save manager and raises their messages itself. Show sets the text and the
 * deadline, and OnFrame hides the box once that deadline is reached.
 */
#include "game/settings/Toast.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"
#include "game/persistence/DataPersistenceManager.h"

namespace game {

const engine::Ref<Toast>& Toast::instance(engine::Services& world) { return world.instances.Of<Toast>(); }

void Toast::Describe(engine::TypeBuilder& t) {
    t.Field("box", &Toast::box);
    t.Field("label", &Toast::label);
    t.Field("showSeconds", &Toast::showSeconds);
    t.Operation("Show", &Toast::Show);
}

void Toast::OnCreated() {
    Svc().instances.Of<Toast>().Reset(this);
    SetBoxVisible(false);
}

void Toast::OnDestroyed() {
    engine::Ref<Toast>& newest = Svc().instances.Of<Toast>();
    // A newer toast may have taken the registration since, and an older one going away must not
    // clear it.
    if (newest.Get() == this) newest.Reset();
}

void Toast::SetBoxVisible(bool visible) {
    if (box) box->SetActive(visible);
}

void Toast::Show(std::string text) {
    const engine::Time* time = Svc().time;
    // A second problem while one is shown joins it instead of hiding it.
    if (!showing_)
        text_ = std::move(text);
    else if (text_.find(text) == std::string::npos)
        text_ += "\n" + text;
    if (label) label->SetText(text_);
    showing_ = true;
    // Each call restarts the full wait, even one whose text is already on screen: shown at 10 s
    // and repeated at 12 s with showSeconds 4, the box stays until 16 s.
    hideAt_ = (time ? time->RealTime() : 0.0) + showSeconds;
    SetBoxVisible(true);
}

void Toast::Report(engine::Services& world, const std::string& text) {
    Toast* toast = instance(world).Get();
    if (toast && toast->Svc().log) toast->Svc().log->Warning(text);
    if (toast) toast->Show(text);
}

std::string Toast::ShortReason(const std::string& error) {
    // Takes what lies between the last ')' and the nearest '(' before it, so "Write failed (Disk
    // full)" gives "Disk full". Without such a pair, or with an empty "()", the whole line comes
    // back.
    const std::size_t close = error.rfind(')');
    const std::size_t open = close == std::string::npos ? std::string::npos : error.rfind('(', close);
    if (open == std::string::npos || close <= open + 1) return error;
    return error.substr(open + 1, close - open - 1);
}

void Toast::OnFrame() {
    // The store logs its failures; the player sees the first of each spell.
    if (const engine::SettingsStore* store = Svc().store) {
        const bool failing = store->LastWriteFailed();
        // Only the change from good to failing raises the message. A good write clears the mark,
        // so a later failure is told again.
        if (failing && !storeFailing_) Show(kStoreFailedText);
        storeFailing_ = failing;
    }
    if (const DataPersistenceManager* saves = DataPersistenceManager::instance(Svc()).Get()) {
        const bool failing = saves->LastSaveFailed();
        if (failing && !saveFileFailing_) Show(kSaveFileFailedText);
        saveFileFailing_ = failing;
    }
    const engine::Time* time = Svc().time;
    // Checked after the polls above, so a failure found in this frame extends the deadline before
    // it is tested.
    if (showing_ && time && time->RealTime() >= hideAt_) {
        showing_ = false;
        SetBoxVisible(false);
    }
}

}  // namespace game
