/*
 * Records where a save error was raised and renders caught exceptions as log text.
 */
#include "game/persistence/SaveFileError.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>

#include "engine/core/Log.h"
#include "engine/core/StackTrace.h"

namespace game {

// The trace starts at whoever raised the error, not at this constructor.
SaveFileError::SaveFileError(const std::string& message)
    : std::runtime_error(message), trace_(engine::CurrentStackTrace(1)) {}

std::string DescribeError(const std::exception& error) {
    // The reference is polymorphic, so this names the error's actual class, not std::exception.
    const char* mangled = typeid(error).name();
    int status = 0;
    // The demangler returns memory from malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw type name is used.
    const std::string kind = status == 0 && demangled ? demangled.get() : mangled;
    const std::string described = kind + ": " + engine::Log::Escape(error.what());
    if (const auto* own = dynamic_cast<const SaveFileError*>(&error)) {
        return described + "\ncall trace (raised at):\n" + own->Trace();
    }
    return described + "\ncall trace (caught at):\n" + engine::CurrentStackTrace(1);
}

}  // namespace game
