#pragma once

#include <string_view>

namespace engine {

/// Why the advert service could not start.
enum class AdInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };

/// Why an advert unit could not be loaded.
enum class AdLoadError { Unknown, Initialization, Internal, InvalidArgument, NoFill, Timeout };

/// Why an advert could not be shown.
enum class AdShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError,
    Unknown
};

/// How a shown advert ended: watched to the end, skipped by the viewer, or cut short
/// in a way the service cannot tell apart (its card was removed from under it).
enum class AdShowCompletionState { Skipped, Completed, Unknown };

/// The name of an error kind or completion state, as the game writes it in log lines
/// ("NotReady", "Completed", ...).
std::string_view AdErrorName(AdInitializationError error);
std::string_view AdErrorName(AdLoadError error);
std::string_view AdErrorName(AdShowError error);
std::string_view AdErrorName(AdShowCompletionState state);

}  // namespace engine
