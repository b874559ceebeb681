#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

/// Registers every behaviour type of the game that scene data may name. This is
/// the one explicit list: a new behaviour is added here.
void RegisterGameTypes(engine::TypeRegistry& registry);

}  // namespace game
