// The engine's own config file: values, atomic saves, bad files kept aside.
#include <csignal>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>

#include "engine/app/EngineConfig.h"
#include "engine/core/Log.h"
#include "engine/store/SafeFile.h"
#include "tests/fixtures/FileSizeLimit.h"
#include "tests/fixtures/ProjectControls.h"
#include "tests/fixtures/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using engine::EngineConfig;
using engine::Key;
using engine::Log;
using engine::LogLevel;
using engine::Setting;
using Json = nlohmann::json;

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened reads as an
// empty string, so tests for which that matters check existence separately.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
// closed before the next line opens the file.
void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

using testing_support::FileSizeLimit;

// A config that knows the game's controls, as a world's does, so the stored
// bindings read as bindings.
EngineConfig WithGameControls() {
    EngineConfig c;
    c.SetControls(testing_support::ProjectControls());
    return c;
}

class ConfigFileTest : public ::testing::Test {
protected:
    // Errors() reads the captured lines, so capturing has to be on before a test opens its first
    // config.
    ConfigFileTest() : log(true) { log.SetCapture(true); }
    fs::path File() const { return dir.Path() / EngineConfig::kFileName; }
    // The log lives as long as the test and is not cleared between configs, so the count is
    // cumulative: a test that expects one error and then reopens a good file still expects one.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& line : log.Captured())
            if (line.level == LogLevel::Error) out.push_back(line.text);
        return out;
    }

    testing_support::TempDir dir;
    Log log;
};

TEST(EngineConfigValues, DefaultsAreTheDesktopDefaults) {
    EngineConfig c = WithGameControls();
    EXPECT_EQ(c.Get(Setting::MasterVolume), 1.0);
    EXPECT_EQ(c.Get(Setting::MusicVolume), 1.0);
    EXPECT_EQ(c.Get(Setting::EffectsVolume), 1.0);
    EXPECT_EQ(c.Get(Setting::ShakeStrength), 1.0);
    EXPECT_EQ(c.Get(Setting::GameSpeed), 1.0) << "the assist speed is off";
    EXPECT_TRUE(c.Flag(Setting::PauseOnFocusLoss)) << "as the game pauses on its own";
    EXPECT_FALSE(c.Flag(Setting::Fullscreen));
    EXPECT_EQ(c.Integer(Setting::WindowWidth), 1280);
    EXPECT_EQ(c.Integer(Setting::WindowHeight), 720);
    EXPECT_FLOAT_EQ(c.Get(Setting::StickDeadZone), 0.2);
    EXPECT_TRUE(c.GetBindings().IsDefault());
    EXPECT_FALSE(c.Changed());
}

TEST(EngineConfigValues, SetClampsRoundsAndIgnoresNaN) {
    struct Case {
        Setting setting;
        double given;
        double kept;
    };
    // Values are clamped to the setting's range, and whole-number settings are also rounded: a
    // height of 900.6 is kept as 901, a width of 100 rises to 320, and a flag given 5 becomes 1.
    const Case cases[] = {
        {Setting::MasterVolume, 1.7, 1.0},  {Setting::MusicVolume, -0.2, 0.0},
        {Setting::GameSpeed, 0.2, 0.5},     {Setting::GameSpeed, 0.75, 0.75},
        {Setting::WindowWidth, 100.0, 320.0}, {Setting::WindowHeight, 900.6, 901.0},
        {Setting::Fullscreen, 5.0, 1.0},    {Setting::StickDeadZone, 1.0, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EngineConfig::Info(c.setting).key) + " = " + std::to_string(c.given));
        EngineConfig config = WithGameControls();
        config.Set(c.setting, c.given);
        EXPECT_EQ(config.Get(c.setting), c.kept);
    }
    EngineConfig config = WithGameControls();
    // Taken before the NaN as well as before the repeated value, so the comparison further down
    // shows that neither of them counts as a change.
    const auto before = config.Revision();
    config.Set(Setting::MasterVolume, std::nan(""));
    EXPECT_EQ(config.Get(Setting::MasterVolume), 1.0);
    config.Set(Setting::MasterVolume, 1.0);
    EXPECT_EQ(config.Revision(), before) << "setting the same value is no change";
    config.Set(Setting::MasterVolume, 0.5);
    EXPECT_NE(config.Revision(), before);
    EXPECT_TRUE(config.Changed());
}

TEST(EngineConfigValues, KeysNameEverySettingOnce) {
    for (std::size_t i = 0; i < EngineConfig::kSettings; ++i) {
        const auto s = static_cast<Setting>(i);
        // The round trip from setting to key and back fails if two settings share a key, since one
        // key can lead back to just one of them.
        EXPECT_EQ(EngineConfig::FromKey(EngineConfig::Info(s).key), s);
    }
    EXPECT_FALSE(EngineConfig::FromKey("volume"));
}

TEST_F(ConfigFileTest, AMissingFileMeansTheDefaultsAndNoError) {
    EngineConfig c = WithGameControls();
    EXPECT_TRUE(c.Open(File(), log));
    EXPECT_TRUE(c.GetBindings().IsDefault());
    EXPECT_FALSE(fs::exists(File())) << "nothing is written until something changes";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ConfigFileTest, SavedValuesAndBindingsComeBack) {
    {
        EngineConfig c = WithGameControls();
        c.Open(File(), log);
        c.Set(Setting::MusicVolume, 0.25);
        c.SetFlag(Setting::PauseOnFocusLoss, false);
        c.Set(Setting::WindowWidth, 1920);
        // Slot 0 is replaced, not added to, which is why the reloaded list of keys is exactly Z.
        c.GetBindings().BindKey(testing_support::GameControl("Jump"), 0, Key::Z);
        ASSERT_TRUE(c.SaveIfChanged());
        EXPECT_FALSE(c.Changed());
        EXPECT_FALSE(fs::exists(engine::SafeFile::TemporaryFor(File()))) << "no temporary file is left";
    }
    EngineConfig again = WithGameControls();
    EXPECT_TRUE(again.Open(File(), log));
    EXPECT_EQ(again.Get(Setting::MusicVolume), 0.25);
    EXPECT_FALSE(again.Flag(Setting::PauseOnFocusLoss));
    EXPECT_EQ(again.Integer(Setting::WindowWidth), 1920);
    EXPECT_EQ(again.GetBindings().Keys(testing_support::GameControl("Jump")), (std::vector<Key>{Key::Z}));
    EXPECT_FALSE(again.Changed());
    EXPECT_TRUE(Errors().empty());
    // The file is also parsed directly, because a config reading its own output would not notice a
    // renamed member that old files still use.
    const Json j = Json::parse(ReadFile(File()));
    EXPECT_EQ(j["format"], EngineConfig::kFormat);
    EXPECT_EQ(j["musicVolume"], 0.25);
    EXPECT_EQ(j["bindings"]["Jump"]["keys"], Json::array({"Z"}));
}

TEST_F(ConfigFileTest, MembersOfANewerVersionAreKeptWhenSaving) {
    // The file has a higher format number and two members the config has no setting for. They must
    // survive a save that changes something else, and the format must stay 3 instead of being
    // lowered to kFormat.
    WriteFile(File(), R"({"format": 3, "masterVolume": 0.5, "hapticStrength": 0.7, "profiles": {"a": 1}})");
    EngineConfig c = WithGameControls();
    EXPECT_TRUE(c.Open(File(), log));
    EXPECT_EQ(c.Get(Setting::MasterVolume), 0.5);
    c.Set(Setting::EffectsVolume, 0.4);
    ASSERT_TRUE(c.Save());
    const Json j = Json::parse(ReadFile(File()));
    EXPECT_EQ(j["hapticStrength"], 0.7);
    EXPECT_EQ(j["profiles"]["a"], 1);
    EXPECT_EQ(j["format"], 3);
    EXPECT_EQ(j["effectsVolume"], 0.4);
    EXPECT_TRUE(Errors().empty());
}

// One row of the bad file table. The name does more than label the case: if it contains "range",
// the test also expects effectsVolume to load as 0.3, so a row's wording and its text have to
// agree. Each reason must occur somewhere in the single error line.
struct BadFile {
    const char* name;
    // A bare pointer, so rows built from the long strings rely on those being defined above the
    // table and living as long as it does.
    const char* text;
    std::vector<const char*> reasons;
};

class BadConfigFileTest : public ConfigFileTest, public ::testing::WithParamInterface<BadFile> {};

// Members this version does not know, past the bounds of what is kept.
const std::string kDeepUnknown =
    R"({"effectsVolume": 0.3, "future": )" + std::string(20000, '[') + std::string(20000, ']') + "}";
// The run of x alone is as long as the limit, so the two quotes around it take the JSON text just
// past it.
const std::string kLargeUnknown =
    R"({"effectsVolume": 0.3, "future": ")" + std::string(EngineConfig::kMaxUnknownBytes, 'x') + "\"}";
// A known setting this time, so two rules apply to one member: the type is wrong and the nesting
// is too deep. The row expects both reasons.
const std::string kDeepSetting =
    R"({"effectsVolume": 0.3, "musicVolume": )" + std::string(5000, '[') + std::string(5000, ']') + "}";

const BadFile kBadFiles[] = {
    {"not JSON", "{\"masterVolume\": 0.5,", {"invalid JSON"}},
    {"not an object", "[1, 2]", {"expected a JSON object"}},
    {"empty", "", {"invalid JSON"}},
    {"a wrong type and a value out of range",
     R"({"musicVolume": "loud", "gameSpeed": 0.1, "effectsVolume": 0.3})",
     {"musicVolume: expected a number from 0 to 1, got string \"loud\"", "gameSpeed: expected a number from 0.5 to 1, got number 0.1"}},
    {"a flag that is a number", R"({"fullscreen": 1})", {"fullscreen: expected true or false, got number 1"}},
    {"a bad key name", R"({"bindings": {"Jump": {"keys": ["Hyper"]}}})", {"bindings.Jump.keys: unknown name \"Hyper\""}},
    {"an unknown member nested beyond range", kDeepUnknown.c_str(), {"future: nested deeper than 16 levels; dropped"}},
    {"an unknown member too large for the range", kLargeUnknown.c_str(),
     {"future: an unknown member larger than 65536 bytes; dropped"}},
    {"a setting nested deep, in range", kDeepSetting.c_str(),
     {"musicVolume: expected a number from 0 to 1, got array", "musicVolume: nested deeper than 16 levels; dropped"}},
};

INSTANTIATE_TEST_SUITE_P(Files, BadConfigFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "not JSON" becomes "not_JSON". Names must also
                             // stay unique after this replacement. The cast is needed because
                             // isalnum is undefined for negative char values.
                             std::string n;
                             for (char ch : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });

TEST_P(BadConfigFileTest, IsReportedInOneErrorKeptAsideAndTheGoodValuesStay) {
    WriteFile(File(), GetParam().text);
    EngineConfig c = WithGameControls();
    EXPECT_FALSE(c.Open(File(), log));
    const auto errors = Errors();
    // However many members are bad, they share one log line; the row with a wrong type and a value
    // out of range has two reasons in it.
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // line begins with the file's path.
    EXPECT_EQ(errors[0].rfind(File().string() + ": ", 0), 0u) << errors[0];
    for (const char* reason : GetParam().reasons) EXPECT_NE(errors[0].find(reason), std::string::npos) << errors[0];
    const fs::path aside = File().string() + ".corrupt-1";
    EXPECT_NE(errors[0].find(aside.string()), std::string::npos) << errors[0];
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadFile(aside), GetParam().text) << "the player's file is kept as it was";
    // No row holds a usable musicVolume, so the default is right for all of them.
    EXPECT_EQ(c.Get(Setting::MusicVolume), 1.0);
    if (std::string(GetParam().name).find("range") != std::string::npos) {
        EXPECT_EQ(c.Get(Setting::EffectsVolume), 0.3) << "good values are used";
    }
    // The usable values are written back at the next save.
    EXPECT_TRUE(c.Changed());
    // Opening a bad file leaves the config marked as changed, so this save writes without any Set
    // call. The reopened file must then load cleanly and add no second error.
    ASSERT_TRUE(c.SaveIfChanged());
    EngineConfig again = WithGameControls();
    EXPECT_TRUE(again.Open(File(), log));
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(ConfigFileTest, ASecondBadFileIsKeptBesideTheFirst) {
    WriteFile(File(), "{");
    WithGameControls().Open(File(), log);
    WriteFile(File(), "}");
    // The first suffix is already taken, so the second file moves on to the next number and the
    // earlier copy is not overwritten.
    WithGameControls().Open(File(), log);
    EXPECT_EQ(ReadFile(File().string() + ".corrupt-1"), "{");
    EXPECT_EQ(ReadFile(File().string() + ".corrupt-2"), "}");
}

TEST_F(ConfigFileTest, AFailedSaveLeavesTheFileAsItWasAndKeepsTheValues) {
    EngineConfig c = WithGameControls();
    c.Open(File(), log);
    c.Set(Setting::MasterVolume, 0.8);
    ASSERT_TRUE(c.Save());
    // Snapshot of the good save with 0.8, compared after the failed ones to show that the old file
    // was not truncated or partly replaced.
    const std::string before = ReadFile(File());
    c.Set(Setting::MasterVolume, 0.3);
    {
        // Sixteen bytes is less than the config's JSON needs, so writing stops part way. The limit
        // has to end with this block, as the save further down must succeed.
        FileSizeLimit full(16);
        EXPECT_FALSE(c.Save());
        // The failed save left the value marked as unsaved, so this call tries again instead of
        // returning true for having nothing to do.
        EXPECT_FALSE(c.SaveIfChanged()) << "still failing";
    }
    EXPECT_TRUE(c.LastSaveFailed());
    EXPECT_NE(c.LastError().find("File too large"), std::string::npos) << c.LastError();
    EXPECT_EQ(ReadFile(File()), before) << "nothing already saved is lost";
    EXPECT_FALSE(fs::exists(engine::SafeFile::TemporaryFor(File())));
    EXPECT_EQ(c.Get(Setting::MasterVolume), 0.3) << "the game runs on with the new value";
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u) << "one line for the whole spell";
    EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];

    // No value was set since the failure; the pending 0.3 alone makes this write happen, and
    // success clears the failed state.
    EXPECT_TRUE(c.SaveIfChanged()) << "writing works again";
    EXPECT_FALSE(c.LastSaveFailed());
    EngineConfig again = WithGameControls();
    again.Open(File(), log);
    EXPECT_EQ(again.Get(Setting::MasterVolume), 0.3);
}

TEST_F(ConfigFileTest, AConfigThatWasNeverOpenedSavesNowhere) {
    EngineConfig c = WithGameControls();
    c.Set(Setting::MasterVolume, 0.1);
    // Without an opened path there is nowhere to write, and that counts as success rather than as
    // a failed save.
    EXPECT_TRUE(c.Save());
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST_F(ConfigFileTest, ResetAllRestoresEveryDefault) {
    EngineConfig c = WithGameControls();
    c.Set(Setting::ShakeStrength, 0.0);
    c.SetFlag(Setting::Fullscreen, true);
    // Bindings are held apart from the numeric settings, so the reset has to cover them
    // separately.
    c.GetBindings().BindKey(testing_support::GameControl("Dash"), 0, Key::X);
    c.ResetAll();
    EXPECT_EQ(c.Get(Setting::ShakeStrength), 1.0);
    EXPECT_FALSE(c.Flag(Setting::Fullscreen));
    EXPECT_TRUE(c.GetBindings().IsDefault());
}

TEST_F(ConfigFileTest, KeptUnknownMembersAreWrittenBackNoLargerThanTheNextStartReads) {
    // Four members this version does not know, each within the bounds, nested so that
    // indenting them would take several times the size the file may have.
    Json nested = Json::array();
    // The loop leaves room for the two levels added around it, the member array and the root
    // object. With a limit of 16 it wraps 13 times, giving 14 levels here and exactly 16 in the
    // file.
    for (int level = 1; level < EngineConfig::kMaxDepth - 2; ++level) nested = Json::array({nested});
    // The extra one is the comma between elements. Fourteen levels dump to 28 brackets, so each
    // copy costs 29 bytes, and with a limit of 65536 the loop below stops at 2259 copies, or 65512
    // bytes with the outer brackets.
    const std::size_t each = nested.dump().size() + 1;
    Json member = Json::array();
    while ((member.size() + 1) * each < EngineConfig::kMaxUnknownBytes) member.push_back(nested);
    Json future = Json::object();
    for (int i = 0; i < 4; ++i) future["future" + std::to_string(i)] = member;
    WriteFile(File(), future.dump());
    EngineConfig c = WithGameControls();
    ASSERT_TRUE(c.Open(File(), log)) << (Errors().empty() ? "" : Errors()[0]);
    c.Set(Setting::MasterVolume, 0.4);
    ASSERT_TRUE(c.Save());
    // The upper bound matters because the next start has to accept what this save wrote; the
    // reopen below confirms it.
    EXPECT_LE(fs::file_size(File()), EngineConfig::kMaxFileBytes);
    EngineConfig again = WithGameControls();
    ASSERT_TRUE(again.Open(File(), log));
    EXPECT_EQ(again.Get(Setting::MasterVolume), 0.4);
    // Compares whole values, so a member that was shortened or dropped to make the file fit would
    // fail here.
    for (auto it = future.begin(); it != future.end(); ++it) EXPECT_EQ(again.ToJson()[it.key()], it.value());
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
