/*
 * Keeps prefab documents by name so that each is parsed once and then shared. Find serves a cached
 * document or checks the name, locates, reads and validates the file; Adopt stores a file already
 * read elsewhere. Both run CheckTopLevel before storing, so the documents in docs_ have an object
 * under "root".
 */
#include "engine/scene/PrefabCache.h"

namespace engine {

PrefabCache::Lookup PrefabCache::Find(const std::string& name) {
    Lookup out;
    if (auto it = docs_.find(name); it != docs_.end()) {
        out.doc = it->second;
        return out;
    }
    // Must precede the path lookup, since the name becomes part of a file path.
    if (!AssetRoots::IsSafeName(name)) {
        out.error = "invalid prefab name \"" + name + "\"";
        return out;
    }
    std::string relative = AssetRoots::PrefabFile(name);
    auto path = roots_.Locate(relative);
    if (!path) {
        out.error = "prefab \"" + name + "\" not found (no " + relative + " in " + roots_.Describe() + ")";
        return out;
    }
    JsonFile::Result file = JsonFile::Read(*path);
    if (!file.Ok()) {
        out.error = file.error;
        // Tells the caller that the error already names the prefab file, so no other location
        // should be put before it.
        out.inFile = true;
        return out;
    }
    if (std::string bad = CheckTopLevel(*file.json, file.file); !bad.empty()) {
        out.error = bad;
        out.inFile = true;
        return out;
    }
    auto doc = std::make_shared<PrefabDocument>();
    doc->name = name;
    doc->file = file.file;
    doc->json = file.json;
    docs_[name] = doc;
    out.doc = doc;
    return out;
}

void PrefabCache::Adopt(const std::string& name, const JsonFile::Result& file) {
    // A known name keeps its document, so later lookups go on sharing the same one.
    if (!file.Ok() || docs_.count(name) || !AssetRoots::IsSafeName(name)) return;
    if (!CheckTopLevel(*file.json, file.file).empty()) return;
    auto doc = std::make_shared<PrefabDocument>();
    doc->name = name;
    doc->file = file.file;
    doc->json = file.json;
    docs_[name] = doc;
}

std::vector<std::string> PrefabCache::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, doc] : docs_) out.push_back(name);
    return out;
}

// The first fault found is the one reported, with unknown members ahead of missing ones. A format
// written as 1.0 is refused too, because it is not stored as an integer.
std::string PrefabCache::CheckTopLevel(const nlohmann::json& doc, const std::string& file) {
    if (!doc.is_object()) return file + ": expected an object at the top, got " + doc.type_name();
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "format" && it.key() != "root") return file + ": unknown member \"" + it.key() + "\"";
    auto format = doc.find("format");
    if (format == doc.end()) return file + ": format: missing";
    if (!format->is_number_integer() || format->get<long long>() != 1)
        return file + ": format: unsupported format " + JsonFile::Brief(*format) + " (this build reads 1)";
    auto root = doc.find("root");
    if (root == doc.end()) return file + ": root: missing";
    if (!root->is_object()) return file + ": root: expected an object, got " + std::string(root->type_name());
    return {};
}

}  // namespace engine
