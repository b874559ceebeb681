#pragma once

namespace game {

struct GameData;

/// What a behaviour implements to take part in saving: the persistence manager hands
/// it the one saved game record after each scene load and before each save. Both calls
/// get the manager's own record (never a copy); a participant touches only its own
/// fields and keeps no reference to the record after the call.
class IDataPersistence {
public:
    virtual ~IDataPersistence() = default;

    /// Copies this participant's persisted state out of `data`.
    virtual void LoadData(const GameData& data) = 0;
    /// Copies this participant's persisted state into `data`.
    virtual void SaveData(GameData& data) = 0;
};

}  // namespace game
