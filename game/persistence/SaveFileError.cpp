/*
 * Turns a caught exception into one line of text, naming its dynamic type through the C++ ABI
 * demangler.
 */
#include "game/persistence/SaveFileError.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>

namespace game {

std::string DescribeError(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    // The demangler allocates with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    const std::string kind = status == 0 && demangled ? demangled.get() : mangled;
    return kind + ": " + error.what();
}

}  // namespace game
