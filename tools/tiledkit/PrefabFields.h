#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/AssetRoots.h"

namespace engine {
class TypeRegistry;
}

namespace tools {

/// The field values of one prefab as Tiled properties: one per field of every
/// behaviour in the prefab (nested instances included) that a single property can
/// hold, named as a map's object properties are (`[<path>:]<Type>.<field>`), typed
/// as the behaviour's `Describe` declares the field and valued as the prefab sets it
/// (else the behaviour's default).
class PrefabFields {
public:
    PrefabFields(const engine::AssetRoots& roots, const engine::TypeRegistry& types) : roots_(roots), types_(types) {}

    /// `[{"name", "type", "value"}...]` for prefab `name`; `error` says why it failed.
    nlohmann::json Of(const std::string& name, std::string& error) const;

    /// The Tiled property type for a value of `typeName` written as `value`, or ""
    /// when one property cannot hold it; `tiledValue` gets the value as Tiled keeps it.
    static std::string TiledType(const std::string& typeName, const nlohmann::json& value, nlohmann::json& tiledValue);

private:
    void Collect(const nlohmann::json& object, const std::string& path, int depth, nlohmann::json& out,
                 std::string& error) const;

    std::string FieldTypeName(const std::string& type, const std::string& field) const;

    engine::AssetRoots roots_;
    const engine::TypeRegistry& types_;
};

}  // namespace tools
