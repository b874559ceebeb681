/*
 * Reads a script together with its recording header, then puts a world into the state that header
 * describes. Load parses the file as a script first and looks for a header after that. Prepare
 * works through the store, the game speed and the bindings in that order; a failure can come from
 * the bindings alone, and by then the other two have already been applied.
 */
#include "engine/app/RecordedRun.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/app/EngineConfig.h"
#include "engine/app/World.h"
#include "engine/store/SettingsStore.h"

namespace engine {

std::optional<RecordedRun> RecordedRun::Load(const std::filesystem::path& file, std::string& error) {
    auto script = InputScript::Load(file, error);
    if (!script) return std::nullopt;
    RecordedRun run;
    run.file = file.string();
    run.script = std::move(*script);
    // The script has been read whole already; its header is the top of the same file.
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    run.header = RecordingHeader::Read(text, file.string(), error);
    // Read returns nothing both for a plain script and for a bad header; the error text tells them
    // apart. A plain script goes on with an empty `header`.
    if (!error.empty()) return std::nullopt;
    return run;
}

bool RecordedRun::Prepare(World& world, Start start, bool keepGameSpeed, std::string& error) const {
    error.clear();
    if (!header) return true;
    if (header->build != RecordingHeader::ThisBuild())
        world.GetLog().Warning("recording " + file + " was made by build " + header->build + ", this is " +
                               RecordingHeader::ThisBuild() + ": the replay may differ");
    if (!header->store.is_null()) {
        SettingsStore& store = world.Store();
        if (start == Start::Watch) {
            // The entries were checked when the header was read: whole numbers and texts.
            store.DeleteAll();
            for (auto it = header->store.begin(); it != header->store.end(); ++it)
                it.value().is_string() ? store.SetString(it.key(), it.value().get<std::string>())
                                       : store.SetInt(it.key(), it.value().get<int>());
        } else if (store.ToJson() != header->store) {
            world.GetLog().Warning("recording " + file +
                                   " began from other progress than this data folder holds: the replay may differ");
        }
    }
    if (!keepGameSpeed) {
        if (header->gameSpeedForRun) {
            world.SetGameSpeedOverride(header->gameSpeed);
        } else {
            world.SetGameSpeedOverride(std::nullopt);
            world.Config().Set(Setting::GameSpeed, header->gameSpeed);
        }
    }
    Bindings& bindings = world.Config().GetBindings();
    // Starting from the defaults keeps earlier bindings of this world out of the replay, also when
    // the recording holds none.
    bindings.ResetToDefaults();
    if (header->bindings.is_null()) return true;
    std::vector<std::string> problems;
    bindings.FromJson(header->bindings, problems);
    if (problems.empty()) return true;
    // Just the first problem is reported, with the header line kept in `bindingsLine`, as in
    // "run.txt:6: reason".
    error = file + ":" + std::to_string(header->bindingsLine) + ": " + problems.front();
    return false;
}

}  // namespace engine
