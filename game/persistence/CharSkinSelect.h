#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "game/persistence/IDataPersistence.h"

namespace game {

/// Remembers the skin last chosen through its control binding and writes it into the
/// saved game record as the record's skin number. It reads nothing back.
class CharSkinSelect : public engine::Behaviour, public IDataPersistence {
public:
    /// The skin last chosen with CharSelected.
    std::int32_t skinNumber = 0;

    void CharSelected(int skin) { skinNumber = skin; }

    void LoadData(const GameData& data) override;
    void SaveData(GameData& data) override;

    static void Describe(engine::TypeBuilder& t);
};

}  // namespace game
