// coinids [--check] [--prefabs DIR]... SCENE.json...
//
// Every coin's id is its key in the settings store, so each must be unique across
// all levels. Without --check the tool gives each coin that has no id a new GUID and
// rewrites only those values of the file; then (and with --check, which changes
// nothing) it checks the ids of all the files given together.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/core/Random.h"
#include "engine/scene/AssetRoots.h"
#include "game/persistence/AtomicFile.h"
#include "tools/levelsource/CoinIdCheck.h"
#include "tools/levelsource/CoinIdEditor.h"

namespace fs = std::filesystem;

namespace {

// Scene files larger than this are refused, as the scene loader refuses them.
constexpr std::size_t kMaxFileBytes = 16u << 20;

struct Options {
    bool check = false;
    std::vector<fs::path> prefabDirs;
    std::vector<fs::path> scenes;
};

// Returns the exit status for wrong usage, so main can return the call directly.
int Usage(const char* why) {
    if (why) std::fprintf(stderr, "coinids: %s\n", why);
    std::fprintf(stderr,
                 "usage: coinids [--check] [--prefabs DIR]... SCENE.json...\n"
                 "  gives every coin without an id a new GUID, changing only those values;\n"
                 "  --check changes nothing and fails on coins without an id or sharing one.\n"
                 "  Prefabs are looked up in each DIR, then in the scene's ../prefabs folder.\n");
    return 2;
}

// Options and scenes may come in any order. False means that the usage text should be shown, which
// covers a request for help, an unknown option, a missing folder and an empty list of scenes.
bool ParseArguments(int argc, char** argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            out.check = true;
        } else if (arg == "--prefabs") {
            // The next argument is taken as the folder even if it starts with a dash.
            if (++i >= argc) return false;
            out.prefabDirs.emplace_back(argv[i]);
        } else if (arg == "--help" || arg == "-h" || (!arg.empty() && arg[0] == '-')) {
            return false;
        } else {
            out.scenes.emplace_back(arg);
        }
    }
    return !out.scenes.empty();
}

// Turns the exception of a failed read into an empty result with the reason in `error`, so that
// main can go on with the next scene.
std::optional<std::string> ReadFile(const fs::path& path, std::string& error) {
    try {
        return game::AtomicFile::Read(path, kMaxFileBytes);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

// Builds the lookup that finds a prefab's JSON by name, trying the given folders in order and the
// scene's own last. The returned function keeps its own copy of the list, because `search` is gone
// once this call returns.
levelsource::CoinIdEditor::PrefabReader PrefabsFor(const fs::path& scene, const std::vector<fs::path>& dirs) {
    std::vector<fs::path> search = dirs;
    search.push_back(scene.parent_path() / ".." / "prefabs");
    return [search](const std::string& name) -> std::optional<std::string> {
        // The name becomes part of a path, so a rejected one counts as not found before any folder
        // is tried.
        if (!engine::AssetRoots::IsSafeName(name)) return std::nullopt;
        for (const fs::path& dir : search) {
            const fs::path file = dir / (name + ".json");
            std::error_code ec;
            // With the error code overload a folder that can't be examined is skipped instead of
            // throwing.
            if (!fs::is_regular_file(file, ec)) continue;
            std::string error;
            // The first file found decides: if reading it fails, later folders are not tried and
            // the reason is dropped.
            return ReadFile(file, error);
        }
        return std::nullopt;
    };
}

std::uint64_t Seed() {
    // Each draw gives 32 bits, so two are joined to fill the 64-bit seed.
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, options)) return Usage(nullptr);

    // One generator serves all scenes. `newId` refers to it, so it has to outlive every Fill call.
    engine::Random random(Seed());
    const levelsource::CoinIdEditor::IdMaker newId = [&random] { return engine::NewGuid(random); };
    // Gathers the reports of all scenes, since an id shared between two files can't be seen in
    // either alone.
    levelsource::CoinIdCheck check;
    bool unreadable = false;

    for (const fs::path& scene : options.scenes) {
        const std::string name = scene.string();
        std::string error;
        std::optional<std::string> text = ReadFile(scene, error);
        if (!text) {
            std::fprintf(stderr, "%s: cannot read: %s\n", name.c_str(), error.c_str());
            unreadable = true;
            continue;
        }
        // Made anew for each scene because the last folder searched depends on where the scene
        // lies.
        const auto prefabs = PrefabsFor(scene, options.prefabDirs);
        // Fill edits the text in memory only; the file changes in the Write below.
        levelsource::CoinIdReport report = options.check ? levelsource::CoinIdEditor::Scan(*text, prefabs)
                                                         : levelsource::CoinIdEditor::Fill(*text, prefabs, newId);
        if (!report.error.empty()) {
            std::fprintf(stderr, "%s: %s; the file is left as it was\n", name.c_str(), report.error.c_str());
            unreadable = true;
            continue;
        }
        // A scene that gained no ids is not rewritten.
        if (report.added > 0) {
            try {
                game::AtomicFile::Write(scene, *text);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s: cannot write: %s\n", name.c_str(), e.what());
                unreadable = true;
                continue;
            }
        }
        const char* plural = report.coins.size() == 1 ? "" : "s";
        if (options.check)
            std::printf("%s: %zu coin%s\n", name.c_str(), report.coins.size(), plural);
        else
            std::printf("%s: %zu coin%s, %d id%s added\n", name.c_str(), report.coins.size(), plural, report.added,
                        report.added == 1 ? "" : "s");
        // Reached only when reading, scanning and any needed writing succeeded, so ids that never
        // got to disk stay out of the check.
        check.Add(name, report);
    }

    const std::vector<std::string> problems = check.Problems();
    for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    // A file that could not be handled outranks id problems, since the check was then incomplete.
    // The status is 2 for that, 1 for problems among the ids and 0 for none.
    if (unreadable) return 2;
    return problems.empty() ? 0 : 1;
}
