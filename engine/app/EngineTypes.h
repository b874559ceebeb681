#pragma once

namespace engine {

class TypeRegistry;

/// Registers every engine behaviour type that data files may name. This is the
/// one explicit list; each module's types are added here.
void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine
