#pragma once

#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace engine {

/// The shape of a tween's progress over its normalised time (Robert Penner's
/// easings, as tweeny computes them). Data files name them "linear", "easeInQuad",
/// "easeOutQuad", "easeInOutQuad", ... "easeInExpo", "easeOutBack" and so on.
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// Eased progress for normalised time `t` (clamped to 0..1). The ends are exact:
/// 0 at t = 0 and 1 at t = 1 for every ease (the exponential ones included, whose
/// formulas only come within 2^-10 of them). In between, back and elastic eases
/// overshoot below 0 or above 1.
float EaseValue(Ease ease, float t);

/// The data name of an ease ("easeInExpo"), and the ease of a data name.
std::string_view EaseName(Ease ease);
bool EaseFromName(std::string_view name, Ease& out);

template <>
struct FieldCodec<Ease> {
    static constexpr const char* name = "ease name (\"linear\", \"easeInExpo\", ...)";
    static std::string Read(const Json& j, Ease& out, FieldReader&);
    static Json Write(const Ease& e) { return std::string(EaseName(e)); }
};

}  // namespace engine
