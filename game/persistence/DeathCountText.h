#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiText.h"
#include "game/persistence/IDataPersistence.h"

namespace game {

/// A label that shows the saved death count and opens the not-enough-coins panel
/// when the player dies with no life left. The count travels with the saved game
/// record; deaths themselves do not change it.
class DeathCountText : public engine::Behaviour, public IDataPersistence {
public:
    /// Registered type name of the not-enough-coins panel behaviour, and the
    /// operation that shows it.
    static constexpr const char* notEnoughCoinsType = "NotEnoughCoinsAds";
    static constexpr const char* showUpOperation = "ShowUp";

    /// The shown count; persisted as the record's death count.
    std::int32_t deathCount = 0;
    /// The label on this object, looked up when created.
    engine::Ref<engine::UiText> deathCountText;

    void LoadData(const GameData& data) override;
    void SaveData(GameData& data) override;

    /// The player-death handler.
    void OnPlayerDeath();

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

    static void Describe(engine::TypeBuilder& t);

private:
    void ShowNotEnoughCoins();
};

}  // namespace game
