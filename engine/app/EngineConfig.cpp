/*
 * Keeps the player's settings and control bindings in memory and carries them to and from one JSON
 * file. Every setting is a double in values_, whatever its kind, and the kInfos table gives its
 * key, range and default. Open reads the file through FromText and FromJson, and Save writes what
 * Text makes of ToJson; members with unknown keys travel along in unknown_. savedRevision_ marks
 * the revision at which nothing is left to save, so code that changes a value must move the
 * revision. Until Open has named a file, Save writes nothing and reports success.
 */
#include "engine/app/EngineConfig.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/BoundedJson.h"
#include "engine/scene/JsonFile.h"
#include "engine/store/JsonSectionFile.h"
#include "engine/store/RegularFile.h"
#include "engine/store/SafeFile.h"

namespace engine {

using Json = nlohmann::json;

namespace {

using Kind = SettingInfo::Kind;
// Window sizes are screen coordinates; the limits keep a hand-edited file from
// asking SDL for a window it cannot make.
constexpr SettingInfo kInfos[] = {
    {"masterVolume", Kind::Number, 0.0, 1.0, 1.0},
    {"musicVolume", Kind::Number, 0.0, 1.0, 1.0},
    {"effectsVolume", Kind::Number, 0.0, 1.0, 1.0},
    {"shakeStrength", Kind::Number, 0.0, 1.0, 1.0},
    {"gameSpeed", Kind::Number, 0.5, 1.0, 1.0},
    {"pauseOnFocusLoss", Kind::Flag, 0.0, 1.0, 1.0},
    {"fullscreen", Kind::Flag, 0.0, 1.0, 0.0},
    {"windowWidth", Kind::Integer, 320.0, 16384.0, 1280.0},
    {"windowHeight", Kind::Integer, 180.0, 16384.0, 720.0},
    {"stickDeadZone", Kind::Number, 0.0, 0.9, 0.2},
};
// Checks the number of rows but not their order: Info and FromKey cast between a Setting and a row
// index, so the rows must stand in the order of the enum.
static_assert(std::size(kInfos) == EngineConfig::kSettings);

std::string Range(const SettingInfo& info) {
    // A stream prints 0.9 as "0.9", where std::to_string would give "0.900000".
    auto number = [](double v) {
        std::ostringstream out;
        out << v;
        return out.str();
    };
    switch (info.kind) {
        case Kind::Flag: return "true or false";
        case Kind::Integer:
            return "a whole number from " + std::to_string(static_cast<long long>(info.minimum)) + " to " +
                   std::to_string(static_cast<long long>(info.maximum));
        case Kind::Number: return "a number from " + number(info.minimum) + " to " + number(info.maximum);
    }
    return {};
}

// The value of one member, or a reason it cannot be used.
std::optional<double> ReadValue(const SettingInfo& info, const Json& j, std::string& why) {
    switch (info.kind) {
        case Kind::Flag:
            if (j.is_boolean()) return j.get<bool>() ? 1.0 : 0.0;
            break;
        case Kind::Integer:
            // A number written with a fraction is refused even when it is whole: 1280 is taken,
            // 1280.0 is not.
            if (j.is_number_integer()) {
                const double v = static_cast<double>(j.get<std::int64_t>());
                if (v >= info.minimum && v <= info.maximum) return v;
            }
            break;
        case Kind::Number:
            // Whole numbers count too, so a volume may be written as 1. A value out of range is
            // refused here rather than clamped as in Set: 1.5 in the file is reported and leaves
            // the volume as it was.
            if (j.is_number()) {
                const double v = j.get<double>();
                if (std::isfinite(v) && v >= info.minimum && v <= info.maximum) return v;
            }
            break;
    }
    why = std::string(info.key) + ": expected " + Range(info) + ", got " + JsonFile::Brief(j);
    return std::nullopt;
}

// Why a member this version does not know cannot be kept, or "" when it can;
// `keptBytes` counts the members kept so far.
std::string UnknownMemberProblem(const Json& value, std::size_t& keptBytes) {
    // One level less than kMaxDepth, because the value sits inside the top-level object, which
    // takes a level itself. This comes before dump, which recurses as deep as the value goes.
    if (BoundedJson::Depth(value, EngineConfig::kMaxDepth - 1) > EngineConfig::kMaxDepth - 1)
        return "nested deeper than " + std::to_string(EngineConfig::kMaxDepth) + " levels";
    // Measured in compact form. The replace handler keeps dump from throwing on text that is not
    // valid UTF-8.
    const std::size_t bytes = value.dump(-1, ' ', false, Json::error_handler_t::replace).size();
    if (bytes > EngineConfig::kMaxUnknownBytes)
        return "an unknown member larger than " + std::to_string(EngineConfig::kMaxUnknownBytes) + " bytes";
    if (keptBytes + bytes > EngineConfig::kMaxUnknownTotalBytes)
        return "unknown members together larger than " + std::to_string(EngineConfig::kMaxUnknownTotalBytes) +
               " bytes";
    // Counted only once the member is accepted, so one that is dropped takes no room from those
    // after it.
    keptBytes += bytes;
    return {};
}

}  // namespace

EngineConfig::EngineConfig() {
    for (std::size_t i = 0; i < kSettings; ++i) values_[i] = kInfos[i].defaultValue;
    // A fresh set of defaults does not count as a change to save.
    savedRevision_ = Revision();
}

const SettingInfo& EngineConfig::Info(Setting s) { return kInfos[static_cast<std::size_t>(s)]; }

std::optional<Setting> EngineConfig::FromKey(std::string_view key) {
    for (std::size_t i = 0; i < kSettings; ++i)
        if (kInfos[i].key == key) return static_cast<Setting>(i);
    return std::nullopt;
}

void EngineConfig::SetControls(std::shared_ptr<const ControlSet> controls) {
    // Has to be asked before the controls are swapped, since the swap can move the revision.
    // Taking new controls is then no reason to save, while changes already waiting stay pending.
    const bool unchanged = !Changed();
    bindings_.SetControls(std::move(controls));
    if (unchanged) savedRevision_ = Revision();
}

void EngineConfig::Set(Setting s, double value) {
    // clamp would let NaN through, and NaN never equals the stored value, so it would count as a
    // change each time.
    if (std::isnan(value)) return;
    const SettingInfo& info = Info(s);
    value = std::clamp(value, info.minimum, info.maximum);
    if (info.kind == Kind::Integer) value = std::round(value);
    // After clamping to 0..1, whatever is not zero is on: 0.3 becomes 1, while -5 was clamped to 0
    // and stays off.
    if (info.kind == Kind::Flag) value = value != 0.0 ? 1.0 : 0.0;
    // The setting's own minimum wins over the limit: with a limit of 200 the width becomes 320.
    if (s == Setting::WindowWidth && limitWidth_ > 0) value = std::max(info.minimum, std::min(value, double(limitWidth_)));
    if (s == Setting::WindowHeight && limitHeight_ > 0)
        value = std::max(info.minimum, std::min(value, double(limitHeight_)));
    double& slot = values_[static_cast<std::size_t>(s)];
    // Setting the same value again leaves the revision alone, so it does not cause a save.
    if (slot == value) return;
    slot = value;
    ++revision_;
}

void EngineConfig::SetWindowLimit(int width, int height) {
    // Zero or less means no limit. Raising the limit later does not bring back a size that a lower
    // one cut down.
    limitWidth_ = std::max(0, width);
    limitHeight_ = std::max(0, height);
    // What is set already is held to the new limit as well.
    Set(Setting::WindowWidth, Get(Setting::WindowWidth));
    Set(Setting::WindowHeight, Get(Setting::WindowHeight));
}

void EngineConfig::ResetAll() {
    // Going through Set holds the defaults to the window limit too: with a width limit of 1000,
    // the width resets to 1000, not 1280. Members kept in unknown_ stay.
    for (std::size_t i = 0; i < kSettings; ++i) Set(static_cast<Setting>(i), kInfos[i].defaultValue);
    bindings_.ResetToDefaults();
}

Json EngineConfig::ToJson() const {
    Json out = unknown_;
    // A higher format number read from a file is kept, and a lower one is raised to kFormat.
    out["format"] = std::max(kFormat, unknown_.value("format", kFormat));
    for (std::size_t i = 0; i < kSettings; ++i) {
        const SettingInfo& info = kInfos[i];
        const std::string key(info.key);
        switch (info.kind) {
            case Kind::Flag: out[key] = values_[i] != 0.0; break;
            // Written as an integer because ReadValue would refuse 1280.0 at the next start.
            case Kind::Integer: out[key] = static_cast<std::int64_t>(values_[i]); break;
            case Kind::Number: out[key] = values_[i]; break;
        }
    }
    out["bindings"] = bindings_.ToJson();
    return out;
}

void EngineConfig::FromJson(const Json& j, std::vector<std::string>& problems) {
    // Members kept from an earlier read are dropped even when j turns out not to be an object.
    // Settings that j does not mention keep their present values.
    unknown_ = Json::object();
    std::size_t unknownBytes = 0;
    if (!j.is_object()) {
        problems.push_back("expected a JSON object");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "bindings") {
            bindings_.FromJson(it.value(), problems);
            continue;
        }
        if (key == "format") {
            if (!it.value().is_number_integer() || it.value().get<std::int64_t>() < 1) {
                problems.push_back("format: expected a whole number from 1, got " + JsonFile::Brief(it.value()));
            } else {
                // Kept with the unknown members so that ToJson can find it, but not counted
                // against their size limits.
                unknown_["format"] = it.value();
            }
            continue;
        }
        const std::optional<Setting> setting = FromKey(key);
        if (!setting) {
            // A newer version's member is kept as it is, within bounds: what a later
            // save writes back must stay small enough to be read again.
            if (std::string why = UnknownMemberProblem(it.value(), unknownBytes); !why.empty())
                problems.push_back(Log::Escape(key) + ": " + why + "; dropped");
            else
                unknown_[key] = it.value();
            continue;
        }
        std::string why;
        // Stored without Set, as ReadValue has checked kind and range already; the single revision
        // step after the loop covers every value.
        if (std::optional<double> v = ReadValue(Info(*setting), it.value(), why))
            values_[static_cast<std::size_t>(*setting)] = *v;
        else
            problems.push_back(why);
    }
    ++revision_;
}

void EngineConfig::FromText(std::string_view text, std::vector<std::string>& problems) {
    BoundedJson::Result parsed = BoundedJson::Parse(text, kMaxDepth);
    // Text that does not parse changes nothing, not even the unknown members kept so far.
    if (!parsed.Ok()) {
        problems.push_back("invalid JSON");
        return;
    }
    FromJson(parsed.value, problems);
    for (const std::string& member : parsed.cut)
        problems.push_back(Log::Escape(member) + ": nested deeper than " + std::to_string(kMaxDepth) + " levels; dropped");
}

bool EngineConfig::Open(const std::filesystem::path& file, Log& log) {
    file_ = file;
    // Save logs through this pointer later, so the log has to outlive the saves made here.
    log_ = &log;
    keepFile_ = false;
    RegularFile::Content content = RegularFile::Read(file, kMaxFileBytes);
    std::vector<std::string> problems;
    // No file yet is not an error: the present values stand, and nothing is written until
    // something changes.
    if (content.missing) {
        savedRevision_ = Revision();
        return true;
    }
    if (!content.Ok())
        problems.push_back(content.problem);
    else
        FromText(*content.bytes, problems);
    if (problems.empty()) {
        savedRevision_ = Revision();
        return true;
    }
    std::string message = JsonSectionFile::Report(file, problems);
    std::string asideError;
    // The damaged file is moved away before a save can replace it, so what the player had in it is
    // not lost.
    if (std::optional<std::filesystem::path> aside = JsonSectionFile::MoveAside(file, asideError)) {
        message += "; using the defaults for these (the file is kept as " + aside->string() + ")";
        // The good values are written back at the next save.
        savedRevision_ = Revision() - 1;
    } else {
        message += "; using the defaults for these, and not saving over the file (" + asideError + ")";
        // Makes every Save fail without touching the file, until another Open clears the flag.
        keepFile_ = true;
        savedRevision_ = Revision();
    }
    log.Error(message);
    return false;
}

bool EngineConfig::Save() {
    if (file_.empty()) {
        savedRevision_ = Revision();
        return true;
    }
    std::string error;
    bool ok = false;
    // SafeFile::Write returns a fault only when it fails, so the last branch is the one success.
    // On failure savedRevision_ stays as it was, and the changes remain pending for the next
    // SaveIfChanged.
    if (keepFile_)
        error = file_.string() + ": not saved: the unreadable file there could not be moved aside";
    else if (const std::optional<FileFault> fault = SafeFile::Write(file_, Text()))
        error = SafeFile::Describe(*fault);
    else
        ok = true;
    if (ok) {
        savedRevision_ = Revision();
        saveFailing_ = false;
        lastError_.clear();
        return true;
    }
    // One line per failing spell, not per attempt.
    if (log_ && (!saveFailing_ || error != lastError_)) log_->Error("settings not saved: " + error);
    // Updated after the logging test, which compares this error with that of the attempt before.
    saveFailing_ = true;
    lastError_ = error;
    return false;
}

std::string EngineConfig::Text() const {
    const Json j = ToJson();
    // Indented for a person to edit; written compact when indenting would make it
    // larger than the next start reads (deep members indent with the square of their
    // depth).
    std::string text = j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    if (text.size() > kMaxFileBytes) text = j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    return text;
}

// With nothing new to write it makes no attempt, and answers false only while the last save stands
// as failed.
bool EngineConfig::SaveIfChanged() { return Changed() ? Save() : !saveFailing_; }

}  // namespace engine
