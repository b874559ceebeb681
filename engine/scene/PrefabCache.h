#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/AssetRoots.h"
#include "engine/scene/JsonFile.h"

namespace engine {

/// A prefab file ({"format": 1, "root": OBJECT}) that has been read and whose top
/// level is sound. Immutable and shared by every template made from it.
struct PrefabDocument {
    std::string name;
    /// Path of the file, as error texts name it.
    std::string file;
    std::shared_ptr<const nlohmann::json> json;
    const nlohmann::json& Root() const { return json->at("root"); }
};

/// The prefab files one loader has read, by prefab name: each file is read and
/// parsed once per run. Main thread only (a background load hands its files over
/// with Adopt).
class PrefabCache {
public:
    explicit PrefabCache(AssetRoots roots) : roots_(std::move(roots)) {}

    struct Lookup {
        std::shared_ptr<const PrefabDocument> doc;
        /// Empty on success. When `inFile` the text is a whole line about the prefab
        /// file itself; otherwise it is the reason only (the prefab is missing or its
        /// name is not usable), for the caller to place.
        std::string error;
        bool inFile = false;
    };

    /// The prefab `name`, read on first use. Failures are not remembered, so a file
    /// that appears later is found.
    Lookup Find(const std::string& name);
    /// Takes over a prefab file read elsewhere; ignored when `name` is already known
    /// or the file is unusable (Find then reads it again and reports the fault).
    void Adopt(const std::string& name, const JsonFile::Result& file);
    bool Has(const std::string& name) const { return docs_.count(name) != 0; }
    /// Forgets every file read, so the next Find reads it again (a designer changed it).
    void Clear() { docs_.clear(); }
    std::vector<std::string> Names() const;
    const AssetRoots& Roots() const { return roots_; }

    /// "" when `doc` is a usable prefab file, else one line naming `file`.
    static std::string CheckTopLevel(const nlohmann::json& doc, const std::string& file);

private:
    AssetRoots roots_;
    std::map<std::string, std::shared_ptr<const PrefabDocument>> docs_;
};

}  // namespace engine
