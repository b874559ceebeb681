/*
 * Lists the coins of a scene's JSON text with their paths and ids, and can write in missing ids
 * while leaving the rest of the text as it was. Walker goes through the parsed objects, looks into
 * prefabs through the caller's reader, and records each change as an Edit instead of touching the
 * text. Scan stops at that list; Fill applies the edits, walks the result again and replaces the
 * caller's text only if that second walk reports no error.
 */
#include "tools/levelsource/CoinIdEditor.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "tools/levelsource/JsonSourceTree.h"

namespace levelsource {

namespace {

constexpr const char* kCoinType = "Coin";
// Prefabs nested deeper than this are taken for a cycle.
constexpr int kMaxPrefabDepth = 32;

// A replacement of [at, at + length) by `text` (an insertion when length is 0).
struct Edit {
    // Offset into the text as parsed, before any edit is applied; Fill's order of applying keeps
    // it valid.
    std::size_t at;
    std::size_t length;
    std::string text;
};

// A coin inside a prefab: its path below the prefab's root and its id there.
struct PrefabCoin {
    // Empty for a coin on the root itself.
    std::string path;
    std::string id;
};

// What is kept of a prefab once read: its coins include those of prefabs nested in it, with the
// overrides on the way already applied.
struct PrefabInfo {
    std::string rootName;
    std::vector<PrefabCoin> coins;
};

// An empty side adds no slash: Join("", "Coins") is "Coins" and Join("Coins", "") is "Coins".
std::string Join(const std::string& parent, const std::string& child) {
    if (parent.empty()) return child;
    if (child.empty()) return parent;
    return parent + "/" + child;
}

// "$type" wins whenever it is present, even if it is not a string; Component looks the two up in
// the same order.
std::string TypeOf(const JsonSourceNode& component) {
    const JsonSourceNode* type = component.Find("$type");
    if (!type) type = component.Find("type");
    return type && type->IsString() ? type->text : std::string();
}

bool IsCoin(const JsonSourceNode& component) { return component.IsObject() && TypeOf(component) == kCoinType; }

// The id a node holds: a non-empty string, else nothing.
std::string IdText(const JsonSourceNode* id) { return id && id->IsString() ? id->text : std::string(); }

// "Sprite/Glow:Coin" → ("Sprite/Glow", true); "" and "." name the root.
bool CoinOverrideKey(const std::string& key, std::string& path) {
    // The last colon splits the key, so an object name may hold one itself: "A:B:Coin" gives the
    // path "A:B".
    const std::size_t colon = key.rfind(':');
    if (colon == std::string::npos || key.substr(colon + 1) != kCoinType) return false;
    path = key.substr(0, colon);
    if (path == ".") path.clear();
    return true;
}

// The override object an instance gives the coin at `path`, or null.
const JsonSourceNode* OverrideFor(const JsonSourceNode& instance, const std::string& path) {
    const JsonSourceNode* overrides = instance.Find("overrides");
    if (!overrides || !overrides->IsObject()) return nullptr;
    // No early exit: if several keys name the same coin, such as ":Coin" and ".:Coin", the last
    // one counts.
    const JsonSourceNode* found = nullptr;
    for (const JsonSourceNode& value : overrides->members) {
        std::string p;
        if (CoinOverrideKey(value.key, p) && p == path && value.IsObject()) found = &value;
    }
    return found;
}

// Walks one document. With newId null it only reads; otherwise it also plans an edit for each id
// it hands out.
class Walker {
public:
    Walker(const CoinIdEditor::PrefabReader& prefabs, const CoinIdEditor::IdMaker* newId)
        : prefabs_(prefabs), newId_(newId) {}

    void Scene(const JsonSourceNode& root) {
        if (!root.IsObject()) return Fail("the file is not a JSON object");
        const JsonSourceNode* objects = root.Find("objects");
        // A scene without "objects" simply has no coins; that is not an error.
        if (!objects) return;
        if (!objects->IsArray()) return Fail("\"objects\" is not a list");
        for (const JsonSourceNode& o : objects->items) Object(o, "");
    }

    CoinIdReport report;
    std::vector<Edit> edits;

private:
    void Fail(const std::string& why) {
        // The first reason has to win: a prefab that failed stays in visiting_, so a second
        // request for it would be reported as containing itself.
        if (report.error.empty()) report.error = why;
    }

    std::string NewId() {
        ++report.added;
        return (*newId_)();
    }

    // A scene object and its subtree, with the edits that give its coins ids.
    void Object(const JsonSourceNode& o, const std::string& parentPath) {
        if (!o.IsObject()) return Fail("an object of \"" + parentPath + "\" is not a JSON object");
        // The prefab is resolved before the path is built, because an instance without a name of
        // its own goes by the name of the prefab's root.
        const JsonSourceNode* prefab = o.Find("prefab");
        const PrefabInfo* info = nullptr;
        if (prefab) {
            if (!prefab->IsString()) return Fail("\"prefab\" of an object of \"" + parentPath + "\" is not a name");
            info = Prefab(prefab->text, 0);
            // Prefab has already recorded the reason. This object and its subtree are skipped, but
            // the walk goes on with its siblings.
            if (!info) return;
        }
        const std::string path = Join(parentPath, NameOf(o, info));
        if (info) Instance(o, *info, path);
        if (const JsonSourceNode* components = o.Find("components"); components && components->IsArray())
            for (const JsonSourceNode& c : components->items)
                if (IsCoin(c)) Component(c, path);
        if (const JsonSourceNode* children = o.Find("children"); children && children->IsArray())
            for (const JsonSourceNode& child : children->items) Object(child, path);
    }

    std::string NameOf(const JsonSourceNode& o, const PrefabInfo* info) {
        if (const JsonSourceNode* name = o.Find("name"); name && name->IsString()) return name->text;
        return info ? info->rootName : "GameObject";
    }

    void Component(const JsonSourceNode& coin, const std::string& path) {
        const JsonSourceNode* id = coin.Find("id");
        std::string value = IdText(id);
        // An "id" that is present but empty or not a string has its whole value replaced. Without
        // one, {"$type": "Coin"} becomes {"$type": "Coin", "id": "abc"}.
        if (value.empty() && newId_) {
            value = NewId();
            const std::string quoted = JsonSourceTree::Quote(value);
            if (id) {
                edits.push_back({id->begin, id->end - id->begin, quoted});
            } else {
                // Right after the type, where a reader looks for it.
                const JsonSourceNode* type = coin.Find("$type");
                if (!type) type = coin.Find("type");
                edits.push_back({type->end, 0, ", \"id\": " + quoted});
            }
        }
        // Reported even with an empty id, so that a scan shows which coins lack one.
        report.coins.push_back({path, value});
    }

    // The coins of a prefab instance; missing ids become overrides of the instance.
    void Instance(const JsonSourceNode& o, const PrefabInfo& info, const std::string& path) {
        const JsonSourceNode* overrides = o.Find("overrides");
        if (overrides && !overrides->IsObject()) return Fail("\"overrides\" of \"" + path + "\" is not an object");
        std::vector<std::string> newMembers;  // for the overrides object (made if absent)
        std::set<std::string> seen;
        for (const PrefabCoin& coin : info.coins) {
            // Only the first coin on an object takes that object's override.
            const bool first = seen.insert(coin.path).second;
            const JsonSourceNode* own = first ? OverrideFor(o, coin.path) : nullptr;
            const JsonSourceNode* id = own ? own->Find("id") : nullptr;
            // An "id" in the override replaces the prefab's even when it is empty, and then counts
            // as missing.
            std::string value = id ? IdText(id) : coin.id;
            // A second coin on the same object cannot be reached by an override, so it gets no new
            // id and may stay without one.
            if (value.empty() && newId_ && first) {
                value = NewId();
                const std::string quoted = JsonSourceTree::Quote(value);
                // Three cases: replace the override's unusable id, insert one just past the
                // opening brace of an existing override, or collect a new member such as ".:Coin":
                // {"id": "abc"} for a coin on the root.
                if (id)
                    edits.push_back({id->begin, id->end - id->begin, quoted});
                else if (own)
                    edits.push_back({own->begin + 1, 0, "\"id\": " + quoted + (own->members.empty() ? "" : ", ")});
                else
                    newMembers.push_back(JsonSourceTree::Quote((coin.path.empty() ? "." : coin.path) + ":" + kCoinType) +
                                         ": {\"id\": " + quoted + "}");
            }
            report.coins.push_back({Join(path, coin.path), value});
        }
        // New members go in as one edit, because several inserts at the same offset would have no
        // fixed order and would each need their own comma.
        if (newMembers.empty()) return;
        std::string joined;
        for (const std::string& m : newMembers) joined += (joined.empty() ? "" : ", ") + m;
        if (overrides)
            edits.push_back({overrides->begin + 1, 0, joined + (overrides->members.empty() ? "" : ", ")});
        else
            // After the instance's last member, where overrides are usually written.
            edits.push_back({o.members.back().end, 0, ", \"overrides\": {" + joined + "}"});
    }

    // The coins a prefab holds, read once per prefab.
    const PrefabInfo* Prefab(const std::string& name, int depth) {
        if (auto it = cache_.find(name); it != cache_.end()) return it->second.get();
        // visiting_ holds the prefabs being read at the moment. If A holds B and B holds A, the
        // second request for A finds its name there and ends the recursion.
        if (depth > kMaxPrefabDepth || !visiting_.insert(name).second) {
            Fail("prefab \"" + name + "\" contains itself");
            return nullptr;
        }
        const std::optional<std::string> text = prefabs_(name);
        if (!text) {
            Fail("prefab \"" + name + "\" not found");
            return nullptr;
        }
        std::string error;
        std::unique_ptr<JsonSourceNode> doc = JsonSourceTree::Parse(*text, error);
        if (!doc) {
            Fail("prefab \"" + name + "\": invalid JSON: " + error);
            return nullptr;
        }
        const JsonSourceNode* root = doc->IsObject() ? doc->Find("root") : nullptr;
        if (!root || !root->IsObject()) {
            Fail("prefab \"" + name + "\" has no root object");
            return nullptr;
        }
        auto info = std::make_unique<PrefabInfo>();
        if (!PrefabObject(*root, "", *info, depth, &info->rootName)) return nullptr;
        // Taken out only after success; from here on the cache answers for this name.
        visiting_.erase(name);
        // The entry owns its strings, so the parsed document can go. The pointer stays good for
        // the walker's lifetime, as entries are not removed.
        return (cache_[name] = std::move(info)).get();
    }

    // Collects the coins of a prefab's object and its subtree, paths relative to
    // the prefab's root; `rootName` receives the object's name as built.
    bool PrefabObject(const JsonSourceNode& o, const std::string& path, PrefabInfo& out, int depth,
                      std::string* rootName) {
        // Skipped without an error, unlike in Object.
        if (!o.IsObject()) return true;
        const PrefabInfo* inner = nullptr;
        if (const JsonSourceNode* prefab = o.Find("prefab")) {
            if (!prefab->IsString()) {
                Fail("a prefab instance without a prefab name");
                return false;
            }
            inner = Prefab(prefab->text, depth + 1);
            if (!inner) return false;
        }
        if (rootName) *rootName = NameOf(o, inner);
        if (inner) {
            std::set<std::string> seen;
            for (const PrefabCoin& coin : inner->coins) {
                const bool first = seen.insert(coin.path).second;
                const JsonSourceNode* own = first ? OverrideFor(o, coin.path) : nullptr;
                const JsonSourceNode* id = own ? own->Find("id") : nullptr;
                // Same override rule as in Instance, but without edits: prefab files are only
                // read, and an id still empty here is left for the scene's instance to supply.
                out.coins.push_back({Join(path, coin.path), id ? IdText(id) : coin.id});
            }
        }
        if (const JsonSourceNode* components = o.Find("components"); components && components->IsArray())
            for (const JsonSourceNode& c : components->items)
                if (IsCoin(c)) out.coins.push_back({path, IdText(c.Find("id"))});
        if (const JsonSourceNode* children = o.Find("children"); children && children->IsArray())
            for (const JsonSourceNode& child : children->items) {
                if (!child.IsObject()) continue;
                const PrefabInfo* childPrefab = nullptr;
                if (const JsonSourceNode* p = child.Find("prefab"); p && p->IsString()) {
                    // Needed here for the child's name; the call below asks for the same prefab
                    // again and gets it from the cache.
                    childPrefab = Prefab(p->text, depth + 1);
                    if (!childPrefab) return false;
                }
                // depth is passed on unchanged, since it counts prefabs within prefabs and not
                // levels of children.
                if (!PrefabObject(child, Join(path, NameOf(child, childPrefab)), out, depth, nullptr)) return false;
            }
        return true;
    }

    // Held by reference, so the caller's reader must outlive the walker.
    const CoinIdEditor::PrefabReader& prefabs_;
    const CoinIdEditor::IdMaker* newId_;
    std::map<std::string, std::unique_ptr<PrefabInfo>> cache_;
    std::set<std::string> visiting_;
};

CoinIdReport Walk(std::string_view text, const CoinIdEditor::PrefabReader& prefabs,
                  const CoinIdEditor::IdMaker* newId, std::vector<Edit>* edits) {
    std::string error;
    std::unique_ptr<JsonSourceNode> root = JsonSourceTree::Parse(text, error);
    if (!root) {
        CoinIdReport report;
        report.error = "invalid JSON: " + error;
        return report;
    }
    Walker walker(prefabs, newId);
    walker.Scene(*root);
    if (edits) *edits = std::move(walker.edits);
    // The move is spelled out because returning a member would otherwise copy it.
    return std::move(walker.report);
}

}  // namespace

CoinIdReport CoinIdEditor::Scan(std::string_view text, const PrefabReader& prefabs) {
    return Walk(text, prefabs, nullptr, nullptr);
}

// On an error `text` is left untouched and `added` is 0, though newId may already have been
// called.
CoinIdReport CoinIdEditor::Fill(std::string& text, const PrefabReader& prefabs, const IdMaker& newId) {
    std::vector<Edit> edits;
    CoinIdReport planned = Walk(text, prefabs, &newId, &edits);
    if (!planned.error.empty()) {
        planned.added = 0;
        return planned;
    }
    std::string edited = text;
    // Back to front, so offsets still to come stay valid: with edits at 40 and 10, inserting at 40
    // first does not shift 10.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at > b.at; });
    for (const Edit& e : edits) edited.replace(e.at, e.length, e.text);
    // Read the result back: it must be valid and hold exactly the ids planned.
    CoinIdReport result = Walk(edited, prefabs, nullptr, nullptr);
    if (!result.error.empty()) {
        result.error = "internal error: the edited text does not read back: " + result.error;
        result.added = 0;
        return result;
    }
    // The second walk hands out no ids and so counts none; the number comes from the plan.
    result.added = planned.added;
    text = std::move(edited);
    return result;
}

}  // namespace levelsource
