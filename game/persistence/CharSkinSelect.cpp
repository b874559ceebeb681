/*
 * Each save overwrites the record's skin number with the current field; loading leaves the field
 * as it is.
 */
#include "game/persistence/CharSkinSelect.h"

#include "game/persistence/GameData.h"

namespace game {

void CharSkinSelect::LoadData(const GameData&) {}

void CharSkinSelect::SaveData(GameData& data) { data.SkinNumber = skinNumber; }

void CharSkinSelect::Describe(engine::TypeBuilder& t) {
    t.Field("skinNumber", &CharSkinSelect::skinNumber);
    t.Operation("CharSelected", &CharSkinSelect::CharSelected);
}

}  // namespace game
