#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levelsource {

/// One coin of a scene file: where it is and the identifier it ends up with.
struct CoinIdSite {
    /// The coin's object path in the scene ("Coins/Coin3", "Row/Coin2" inside a
    /// prefab instance "Row").
    std::string where;
    /// Its settings key; empty when it has none.
    std::string id;
};

/// The coins of one scene file, as the "Generate guid" command sees them: Coin
/// components written in the scene, and coins inside prefab instances (the
/// prefab's own id, unless the instance overrides it).
struct CoinIdReport {
    std::vector<CoinIdSite> coins;
    /// Identifiers given by Fill.
    int added = 0;
    /// Why the file could not be read (then nothing was changed), else empty.
    std::string error;
};

/// Finds the coins of a scene file's text and gives those without an id a new
/// one, changing only those values: every other byte of the file stays as it was,
/// so the change reads cleanly in a diff. A coin inside a prefab instance gets its
/// id as an override of that instance.
class CoinIdEditor {
public:
    /// The text of prefab file `name` (assets/prefabs/NAME.json), or nothing.
    using PrefabReader = std::function<std::optional<std::string>(const std::string& name)>;
    /// Makes a fresh identifier.
    using IdMaker = std::function<std::string()>;

    static CoinIdReport Scan(std::string_view text, const PrefabReader& prefabs);
    /// Fills the missing ids of `text` in place; on an error `text` is unchanged.
    static CoinIdReport Fill(std::string& text, const PrefabReader& prefabs, const IdMaker& newId);
};

}  // namespace levelsource
