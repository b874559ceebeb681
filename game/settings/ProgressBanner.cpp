/*
 * Shows one standing notice when a level reload failed or progress cannot be saved, and hides its
 * box when there is nothing to say. Refresh polls the services on creation and each frame, so the
 * notice also goes away by itself once its cause is gone.
 */
#include "game/settings/ProgressBanner.h"

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/settings/Toast.h"

namespace game {

void ProgressBanner::Describe(engine::TypeBuilder& t) {
    t.Field("box", &ProgressBanner::box);
    t.Field("label", &ProgressBanner::label);
}

// Returns the first problem that applies, so the order is the priority: reload error, data folder
// limit, settings store, then save file.
std::string ProgressBanner::Notice() const {
    // A designer's level file that did not load: the level on screen is the old one.
    if (const engine::SceneManager* scenes = Svc().scenes; scenes && !scenes->ReloadError().empty())
        return std::string(kNotReloadedText) + scenes->ReloadError();
    using Limit = engine::DataDirectoryAccess::Limit;
    const engine::DataDirectoryAccess& access = Svc().dataAccess;
    switch (access.limit) {
    case Limit::InUseElsewhere:
        return kAnotherCopyText;
    case Limit::Unusable:
        return std::string(kUnusableFolderText) + " (" + access.reason + ")";
    case Limit::ReadOnly:
        return kReadOnlyFolderText;
    case Limit::None:
    case Limit::NoDirectory:
        break;
    }
    // The limits with a text of their own have returned by now, so this leaves out NoDirectory:
    // without a data directory the store's state raises no notice.
    if (access.limit == Limit::None) {
        if (const engine::SettingsStore* store = Svc().store) {
            if (!store->IsPersistent()) return kStoreClosedText;
            if (store->LastWriteFailed()) return Toast::kStoreFailedText;
        }
    }
    if (const DataPersistenceManager* saves = DataPersistenceManager::instance(Svc()).Get(); saves && saves->LastSaveFailed())
        return Toast::kSaveFileFailedText;
    return {};
}

std::string ProgressBanner::Shown() const {
    if (!box || !label || !box->ActiveInHierarchy()) return {};
    return label->text;
}

void ProgressBanner::OnCreated() { Refresh(); }

void ProgressBanner::OnFrame() { Refresh(); }

void ProgressBanner::Refresh() {
    const std::string notice = Notice();
    if (label && label->text != notice) label->SetText(notice);
    // The two sides are equal just when the box is in the wrong state: shown with no notice, or
    // hidden with one. SetActive therefore runs only on a change.
    if (box && box->ActiveSelf() == notice.empty()) box->SetActive(!notice.empty());
}

}  // namespace game
