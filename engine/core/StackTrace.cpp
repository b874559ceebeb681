/*
 * Captures the calling thread's stack as raw return addresses and turns each into a line of text.
 * CurrentStackTrace chooses which frames to print, and DescribeFrame names one address in one of
 * two ways, fixed at build time: through libbacktrace, which can give source file and line, or
 * through dladdr, which gives a symbol and its module. What cannot be named is printed as a hex
 * address or offset.
 */
#include "engine/core/StackTrace.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <cxxabi.h>
#include <execinfo.h>

#ifdef EMBERLEAP_HAVE_LIBBACKTRACE
#include <backtrace.h>
#else
#include <dlfcn.h>
#endif

namespace engine {

namespace {

// The demangler allocates its result with malloc, hence std::free as the deleter. A name that is
// not a mangled C++ one, such as "main", gives a nonzero status and is returned unchanged.
std::string Demangled(const char* symbol) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(symbol, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(symbol);
}

std::string Hex(std::uintptr_t value) {
    // Room for "0x", two digits a byte and the terminator: 2 + 16 + 1 = 19 characters for an
    // 8-byte address.
    char text[2 + 2 * sizeof(value) + 1];
    std::snprintf(text, sizeof(text), "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

#ifdef EMBERLEAP_HAVE_LIBBACKTRACE

// Reading the executable's symbols once is the expensive part; the state is kept for
// the life of the process, as libbacktrace intends.
backtrace_state* Symbols() {
    static backtrace_state* state = backtrace_create_state(nullptr, 1, [](void*, const char*, int) {}, nullptr);
    return state;
}

struct FrameText {
    std::string function;
    std::string place;
};

std::string DescribeFrame(std::uintptr_t pc) {
    FrameText frame;
    backtrace_state* state = Symbols();
    if (state) {
        // A return address points just after the call; look up the call itself.
        const std::uintptr_t call = pc - 1;
        backtrace_pcinfo(
            state, call,
            [](void* data, std::uintptr_t, const char* file, int line, const char* function) {
                auto* out = static_cast<FrameText*>(data);
                // Inlined calls make this callback run several times for one address, innermost
                // function first; the empty() tests keep that first answer.
                if (out->place.empty() && file) out->place = std::string(file) + ":" + std::to_string(line);
                if (out->function.empty() && function) out->function = Demangled(function);
                return 0;
            },
            [](void*, const char*, int) {}, &frame);
        if (frame.function.empty()) {
            backtrace_syminfo(
                state, call,
                [](void* data, std::uintptr_t at, const char* symbol, std::uintptr_t start, std::uintptr_t) {
                    // `at` is the looked-up pc - 1, so 1 is added back: pc 0x1010 in a symbol
                    // starting at 0x1000 prints "+0x10".
                    if (symbol) static_cast<FrameText*>(data)->function = Demangled(symbol) + "+" + Hex(at + 1 - start);
                },
                [](void*, const char*, int) {}, &frame);
        }
    }
    std::string text = frame.function.empty() ? Hex(pc) : frame.function;
    if (!frame.place.empty()) text += " (" + frame.place + ")";
    return text;
}

#else

std::string DescribeFrame(std::uintptr_t pc) {
    Dl_info info{};
    void* address = reinterpret_cast<void*>(pc);
    if (dladdr(address, &info) == 0) return Hex(pc);
    std::string module = info.dli_fname ? info.dli_fname : "?";
    if (const auto slash = module.rfind('/'); slash != std::string::npos) module.erase(0, slash + 1);
    if (info.dli_sname && info.dli_saddr) {
        return Demangled(info.dli_sname) + "+" + Hex(pc - reinterpret_cast<std::uintptr_t>(info.dli_saddr)) + " (" +
               module + ")";
    }
    return module + "+" + Hex(pc - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
}

#endif

}  // namespace

std::string CurrentStackTrace(int skip, int maxFrames) {
    constexpr int kCapacity = 64;
    void* frames[kCapacity];
    const int depth = backtrace(frames, kCapacity);
    // Frame 0 is this function itself.
    const int first = 1 + (skip > 0 ? skip : 0);
    std::string trace;
    // `i` walks the captured frames and `n` the printed lines, so numbering starts at #0 whatever
    // the skip: with skip 2, frames[3] is #0.
    for (int i = first, n = 0; i < depth && n < maxFrames; ++i, ++n) {
        if (n > 0) trace += '\n';
        trace += "  #" + std::to_string(n) + " " + DescribeFrame(reinterpret_cast<std::uintptr_t>(frames[i]));
    }
    return trace;
}

}  // namespace engine
