#pragma once

#include <string>
#include <vector>

#include "tools/levelsource/CoinIdEditor.h"

namespace levelsource {

/// Checks the coin identifiers of a set of scene files together, since every id is
/// a key of the one settings store: each coin needs an id, no two coins (in any of
/// the files) may share one, and none may be a progress key of the store.
class CoinIdCheck {
public:
    /// Adds the coins of one file (`file` names it in the problems).
    void Add(const std::string& file, const CoinIdReport& report);
    /// One line per problem, "<file>: <coin path>: <reason>", in file order.
    std::vector<std::string> Problems() const;

private:
    struct Coin {
        std::string file;
        CoinIdSite site;
    };
    std::vector<Coin> coins_;
    std::vector<std::string> unreadable_;
};

}  // namespace levelsource
