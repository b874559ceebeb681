#pragma once

#include <string>

#include "engine/core/TypeRegistry.h"

namespace game {

/// How a path follower closes in on its current point: at a constant speed, or by
/// blending a share of the remaining way each frame. Other values do not move.
enum class FollwType : int { MoveTowards = 0, Lerp = 1 };

}  // namespace game

namespace engine {

/// Reads "MoveTowards" / "Lerp" or the enumeration's number.
template <>
struct FieldCodec<game::FollwType> {
    static constexpr const char* name = "follow type (\"MoveTowards\", \"Lerp\" or a number)";
    static std::string Read(const Json& j, game::FollwType& out, FieldReader&);
    static Json Write(const game::FollwType& v);
};

}  // namespace engine
