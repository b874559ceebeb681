#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Log;

/// The real-time clocks the advert service reads. `steadySeconds` never goes back
/// while the game runs (waits within a run use it); `wallSeconds` is calendar time,
/// seconds since 1970 UTC (waits kept across runs use it). Tests give fake ones.
struct AdClock {
    std::function<double()> steadySeconds;
    std::function<std::int64_t()> wallSeconds;
    /// The system's steady and calendar clocks.
    static AdClock System();
};

/// How often each advert unit may be shown, as an advert network caps it: after a
/// showing of a capped unit is watched to the end, that unit is not ready again for
/// its cooldown (real seconds, per unit; a unit without one is never capped).
///
/// Cooldowns outlast the run: each watched showing is written at once, atomically,
/// with its calendar time to kAdvertsFile in the data directory. A cooldown carried
/// over from an earlier run counts from that time, but never more than its full
/// length (a clock set back cannot lengthen it) nor less than nothing; from the first
/// look in a run on it counts on the steady clock, so changing the calendar clock
/// while the game runs changes nothing. A file that cannot be read or holds bad
/// entries is reported in one error with its path and reasons and moved aside as
/// "<file>.corrupt-<n>"; its good entries are kept. A failed write is reported and
/// the cooldown still holds for this run. Without a data directory nothing touches
/// the disk. Main thread only.
class AdFrequencyCap {
public:
    static constexpr const char* kAdvertsFile = "adverts.json";
    static constexpr int kFormat = 1;

    /// Reads the cooldowns kept in `dataDir` (empty: keeps them in memory only).
    /// `log` may be null (nothing is reported).
    AdFrequencyCap(const std::filesystem::path& dataDir, Log* log);

    /// Reads the clocks from `clock` from now on (tests); cooldowns carried over from
    /// earlier runs are counted again from their calendar times.
    void SetClock(AdClock clock);

    /// Real seconds `unit` waits after each watched showing; 0 or less lifts its cap.
    void SetCooldown(const std::string& unit, double seconds);
    double Cooldown(const std::string& unit) const;
    /// Takes the cooldowns of project data, {"Rewarded_Coins_Android": 300, ...}. The
    /// reasons for entries it could not take ("" when none); the good ones are taken.
    std::string Configure(const nlohmann::json& cooldowns);

    /// Real seconds until `unit` is ready again; 0 when it is ready now.
    double SecondsUntilReady(const std::string& unit) const;
    /// A showing of `unit` was watched to the end just now: its cooldown starts.
    void Watched(const std::string& unit);

    /// A wait as a player reads it: whole seconds rounded up, "4:32", "0:05", "1:02:03".
    static std::string WaitText(double seconds);

private:
    struct Record {
        /// Calendar time of the watched showing, seconds since 1970 UTC.
        std::int64_t watchedAt = 0;
        /// The same moment on this run's steady clock, once it has been looked at.
        mutable std::optional<double> steadyAt;
    };

    void Load();
    void Save();

    std::filesystem::path file_;
    Log* log_;
    AdClock clock_;
    std::map<std::string, double> cooldowns_;
    std::map<std::string, Record> records_;
};

}  // namespace engine
