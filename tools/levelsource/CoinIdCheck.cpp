/*
 * Gathers the coins of several files and reports ids that are missing, reserved or already taken.
 * Add only stores; the comparing is done in Problems, which leaves the stored data unchanged and
 * puts the read errors of all files ahead of the coin lines.
 */
#include "tools/levelsource/CoinIdCheck.h"

#include <map>

#include "game/persistence/GlobalDbValue.h"

namespace levelsource {

namespace {

using game::GlobalDbValue;

// A coin under one of these keys would overwrite progress when collected.
bool IsProgressKey(const std::string& id) {
    static const char* const keys[] = {GlobalDbValue::global_coin,          GlobalDbValue::global_lives,
                                       GlobalDbValue::global_currentlevelIndex, GlobalDbValue::global_skin,
                                       GlobalDbValue::global_cutsceneDone,  GlobalDbValue::global_currentposition};
    for (const char* key : keys)
        if (id == key) return true;
    // rfind from position 0 can match only at the start, so this tests for a prefix; the bare
    // prefix counts as well.
    return id.rfind(GlobalDbValue::character, 0) == 0;
}

}  // namespace

void CoinIdCheck::Add(const std::string& file, const CoinIdReport& report) {
    if (!report.error.empty()) unreadable_.push_back(file + ": " + report.error);
    for (const CoinIdSite& site : report.coins) coins_.push_back({file, site});
}

std::vector<std::string> CoinIdCheck::Problems() const {
    std::vector<std::string> out = unreadable_;
    std::map<std::string, std::size_t> firstWith;
    for (std::size_t i = 0; i < coins_.size(); ++i) {
        const Coin& c = coins_[i];
        const std::string at = c.file + ": " + c.site.where + ": ";
        // Coins without an id must not reach firstWith, or they would be called duplicates of one
        // another.
        if (c.site.id.empty()) {
            out.push_back(at + "coin has no id");
            continue;
        }
        if (IsProgressKey(c.site.id)) out.push_back(at + "coin id \"" + c.site.id + "\" is a progress key of the settings store");
        // emplace keeps an entry already there, so of three coins sharing an id the second and
        // third both name the first.
        auto [it, fresh] = firstWith.emplace(c.site.id, i);
        if (!fresh) {
            const Coin& first = coins_[it->second];
            out.push_back(at + "coin id \"" + c.site.id + "\" is already used by " + first.file + ": " +
                          first.site.where);
        }
    }
    return out;
}

}  // namespace levelsource
