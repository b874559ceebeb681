/*
 * Turns the advert service's error kinds and completion states into the spelling of their
 * enumerators, with one overload per enum. The results view string literals, so they stay valid
 * for the whole run and have no owner. Each switch names every enumerator and has no default,
 * which lets a compiler that warns about unhandled enumerators point at a value added to the enum
 * but not here.
 */
#include "engine/ads/AdErrors.h"

namespace engine {

std::string_view AdErrorName(AdInitializationError error) {
    switch (error) {
        case AdInitializationError::Unknown: return "Unknown";
        case AdInitializationError::InternalError: return "InternalError";
        case AdInitializationError::InvalidArgument: return "InvalidArgument";
        case AdInitializationError::AdBlockerDetected: return "AdBlockerDetected";
    }
    // Reached only by a value outside the enumerators, such as one made with a cast; it reads the
    // same as the real Unknown.
    return "Unknown";
}

std::string_view AdErrorName(AdLoadError error) {
    switch (error) {
        case AdLoadError::Unknown: return "Unknown";
        case AdLoadError::Initialization: return "Initialization";
        case AdLoadError::Internal: return "Internal";
        case AdLoadError::InvalidArgument: return "InvalidArgument";
        case AdLoadError::NoFill: return "NoFill";
        case AdLoadError::Timeout: return "Timeout";
    }
    return "Unknown";
}

std::string_view AdErrorName(AdShowError error) {
    switch (error) {
        case AdShowError::NotInitialized: return "NotInitialized";
        case AdShowError::NotReady: return "NotReady";
        case AdShowError::VideoPlayerError: return "VideoPlayerError";
        case AdShowError::InvalidArgument: return "InvalidArgument";
        case AdShowError::NoConnection: return "NoConnection";
        case AdShowError::AlreadyShowing: return "AlreadyShowing";
        case AdShowError::InternalError: return "InternalError";
        case AdShowError::Unknown: return "Unknown";
    }
    return "Unknown";
}

std::string_view AdErrorName(AdShowCompletionState state) {
    switch (state) {
        case AdShowCompletionState::Skipped: return "Skipped";
        case AdShowCompletionState::Completed: return "Completed";
        case AdShowCompletionState::Unknown: return "Unknown";
    }
    return "Unknown";
}

}  // namespace engine
