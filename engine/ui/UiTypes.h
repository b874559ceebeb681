#pragma once

namespace engine {

class TypeRegistry;

/// Registers the UI behaviour types that data files may name.
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine
