#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiText.h"

namespace game {

/// One skin entry of the shop: bought once for good with coins, then chosen as the
/// player's look. Buying does not choose it; a further press does.
class CharacterSelect : public engine::Behaviour {
public:
    /// The skin's number, stored in Global_Skin when chosen.
    int characterID = 0;
    /// Coins.
    int price = 0;
    /// Owned from the start without a stored unlock.
    bool defaultUnLock = false;
    /// Owned: worked out on the first frame, set by a purchase.
    bool isUnlock = false;
    /// Lock overlay, shown while the skin is not owned.
    engine::Ref<engine::GameObject> unlockGo;
    engine::Ref<engine::UiText> priceText;
    /// "Selected" or "Choose" once the skin is owned.
    engine::Ref<engine::UiText> stateText;

    static void Describe(engine::TypeBuilder& t);

    /// Chooses the skin if owned, otherwise tries to buy it.
    void PickSkin();
    /// Tries to buy the skin; too few coins open the not-enough-coins panel.
    void Unlock();

    void OnFirstFrame() override;
    void OnFrame() override;

    /// The settings-store key of this entry's unlock mark ("character" + id).
    std::string UnlockKey() const;
};

}  // namespace game
