/*
 * Makes an advert unit wait after a watched showing. One map holds the configured cooldowns,
 * another the last watched showing of each unit, and SecondsUntilReady combines the two. Load, run
 * by the constructor, fills in calendar times only; the first query for a capped unit turns its
 * time into a steady-clock moment, and later queries count from that. Watched sets both times and
 * saves at once. An empty file_ switches off all reading and writing.
 */
#include "engine/ads/AdFrequencyCap.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/JsonFile.h"
#include "engine/store/JsonSectionFile.h"
#include "engine/store/SafeFile.h"

namespace engine {

using Json = nlohmann::json;

namespace {
constexpr std::size_t kMaxFileBytes = 1 << 20;
}  // namespace

// The steady reading has an arbitrary zero, so only differences between two readings mean
// anything. The calendar reading is cut to whole seconds.
AdClock AdClock::System() {
    AdClock clock;
    clock.steadySeconds = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    clock.wallSeconds = [] {
        return static_cast<std::int64_t>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
    };
    return clock;
}

AdFrequencyCap::AdFrequencyCap(const std::filesystem::path& dataDir, Log* log)
    : file_(dataDir.empty() ? std::filesystem::path() : dataDir / kAdvertsFile), log_(log), clock_(AdClock::System()) {
    Load();
}

void AdFrequencyCap::SetClock(AdClock clock) {
    clock_ = std::move(clock);
    // Moments taken from different steady clocks cannot be compared, so each is dropped and worked
    // out again from watchedAt at the next query.
    for (auto& [unit, record] : records_) record.steadyAt.reset();
}

// NaN and infinity lift the cap just as 0 does. The record of the last showing stays, so a
// cooldown set again later still counts from it.
void AdFrequencyCap::SetCooldown(const std::string& unit, double seconds) {
    if (std::isfinite(seconds) && seconds > 0.0)
        cooldowns_[unit] = seconds;
    else
        cooldowns_.erase(unit);
}

double AdFrequencyCap::Cooldown(const std::string& unit) const {
    auto it = cooldowns_.find(unit);
    return it == cooldowns_.end() ? 0.0 : it->second;
}

// A bad entry leaves that unit's earlier cooldown as it was, and units not named keep theirs. With
// {"a": 300, "b": -5}, a is set and the result is "b: expected seconds, 0 or more, got -5".
std::string AdFrequencyCap::Configure(const Json& cooldowns) {
    if (!cooldowns.is_object()) return "expected an object of advert units and their cooldowns in seconds";
    std::string problems;
    for (auto it = cooldowns.begin(); it != cooldowns.end(); ++it) {
        const Json& v = it.value();
        if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0.0) {
            SetCooldown(it.key(), v.get<double>());
            continue;
        }
        problems += (problems.empty() ? "" : "; ") + it.key() + ": expected seconds, 0 or more, got " + v.dump();
    }
    return problems;
}

double AdFrequencyCap::SecondsUntilReady(const std::string& unit) const {
    const double cooldown = Cooldown(unit);
    auto it = records_.find(unit);
    if (cooldown <= 0.0 || it == records_.end()) return 0.0;
    const Record& record = it->second;
    const double now = clock_.steadySeconds();
    if (!record.steadyAt) {
        // Carried over from a calendar time: a clock set back (or a time from the future)
        // counts as just watched, never as longer than the whole cooldown.
        const double elapsed = std::clamp(
            static_cast<double>(clock_.wallSeconds()) - static_cast<double>(record.watchedAt), 0.0, cooldown);
        // May be negative, which is fine. With a cooldown of 300, a showing 100 seconds ago and a
        // steady clock at 50, this stores -50 and the wait is 200; at steady 60 it is 190.
        record.steadyAt = now - elapsed;
    }
    return std::clamp(cooldown - (now - *record.steadyAt), 0.0, cooldown);
}

void AdFrequencyCap::Watched(const std::string& unit) {
    // Showings of uncapped units leave no record, so a cap set later does not count them.
    if (Cooldown(unit) <= 0.0) return;
    Record& record = records_[unit];
    record.watchedAt = clock_.wallSeconds();
    record.steadyAt = clock_.steadySeconds();
    Save();
}

std::string AdFrequencyCap::WaitText(double seconds) {
    // The small subtraction keeps rounding noise just above a whole second from adding another
    // one. 271.2 becomes 272 and reads "4:32"; 3723 reads "1:02:03".
    const auto whole = static_cast<long long>(std::ceil(std::max(0.0, seconds) - 1e-9));
    const long long hours = whole / 3600;
    const long long minutes = whole / 60 % 60;
    const long long secs = whole % 60;
    auto two = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    if (hours > 0) return std::to_string(hours) + ":" + two(minutes) + ":" + two(secs);
    return std::to_string(minutes) + ":" + two(secs);
}

void AdFrequencyCap::Load() {
    if (file_.empty()) return;
    std::vector<std::string> problems;
    // Only two levels hold cooldowns; anything deeper is dropped where it stands.
    constexpr int kMaxDepth = 8;
    if (std::optional<Json> watched = JsonSectionFile::ReadSection(file_, kMaxFileBytes, "watched", kMaxDepth, problems))
        for (auto it = watched->begin(); it != watched->end(); ++it) {
            const Json& v = it.value();
            // The parser stores non-negative integers as unsigned, and one above INT64_MAX would
            // not survive the conversion to a signed time.
            const bool fits = v.is_number_integer() &&
                              (!v.is_number_unsigned() || v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX));
            if (fits)
                records_[it.key()].watchedAt = v.get<std::int64_t>();
            else
                problems.push_back("watched." + Log::Escape(it.key()) + ": expected whole seconds since 1970, got " +
                                   JsonFile::Brief(v));
        }
    if (problems.empty()) return;
    bool keepFile = false;
    const std::string message = JsonSectionFile::SetAside(file_, problems, "those cooldowns are dropped", keepFile);
    if (log_) log_->Error(message);
    // A file that could not be moved is not written over: cooldowns then last this run.
    if (keepFile) file_.clear();
}

void AdFrequencyCap::Save() {
    if (file_.empty()) return;
    Json watched = Json::object();
    // Writes out the whole map, including units with no cooldown at present. The steady moment is
    // left out because it means nothing in another run.
    for (const auto& [unit, record] : records_) watched[unit] = record.watchedAt;
    const Json j = {{"format", kFormat}, {"watched", watched}};
    if (const std::optional<FileFault> fault = SafeFile::Write(file_, j.dump(2) + "\n"); fault && log_)
        log_->Error("advert cooldowns not saved (they hold until the game ends): " + SafeFile::Describe(*fault));
}

}  // namespace engine
