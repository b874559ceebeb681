/*
 * Keeps a table of layer names and a matrix with one 32-bit row per layer, where bit b of row a
 * says whether layers a and b may touch. Both sides of a pair are always written together, so the
 * matrix stays symmetric and a lookup needs only one row. Names are resolved to bits at the moment
 * of a query, so a rename affects the next lookup. A project's JSON is checked on copies of both
 * tables and stored only once all of it is valid. `revision_` moves only when the matrix really
 * changes, not on a rename.
 */
#include "engine/physics/Layers.h"

#include <cctype>

namespace engine {

Layers::Layers() {
    // Only the layers the engine gives a meaning to are named; a project names the rest.
    names_[0] = kDefaultLayerName;
    names_[kIgnoreQueriesLayer] = kIgnoreQueriesLayerName;
    matrix_.fill(kAllLayers);
}

// Unnamed layers hold an empty string, so without the first check an empty name would match the
// first of them. If two layers share a name, the lower number wins.
int Layers::NameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerName(int layer) const {
    // Static because a reference is returned: it has to outlive the call when the layer is out of
    // range.
    static const std::string kNone;
    return Valid(layer) ? names_[static_cast<std::size_t>(layer)] : kNone;
}

bool Layers::SetLayerName(int layer, std::string name) {
    if (!Valid(layer)) return false;
    names_[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t bits = 0;
    for (std::string_view n : names)
        if (int l = NameToLayer(n); l >= 0) bits |= 1u << l;
    return bits;
}

// Names add to the number's bits: bits 1 plus a name found at layer 3 gives 1 | 8 = 9. Unknown
// names add nothing.
std::uint32_t Layers::Bits(const LayerMask& mask) const {
    std::uint32_t bits = mask.bits;
    for (const std::string& n : mask.names)
        if (int l = NameToLayer(n); l >= 0) bits |= 1u << l;
    return bits;
}

void Layers::SetCollides(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b)) return;
    auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    // Watching row a is enough to notice a change, since row b always changes with it.
    std::uint32_t before = matrix_[ua];
    if (collide) {
        matrix_[ua] |= 1u << b;
        matrix_[ub] |= 1u << a;
    } else {
        matrix_[ua] &= ~(1u << b);
        matrix_[ub] &= ~(1u << a);
    }
    if (matrix_[ua] != before) ++revision_;
}

bool Layers::Collides(int a, int b) const {
    if (!Valid(a) || !Valid(b)) return false;
    return (matrix_[static_cast<std::size_t>(a)] >> b) & 1u;
}

std::uint32_t Layers::CollisionMask(int layer) const {
    return Valid(layer) ? matrix_[static_cast<std::size_t>(layer)] : 0u;
}

namespace {

bool ParseLayerNumber(const std::string& key, int& out) {
    // Two characters at most, all digits, so `std::stoi` can neither throw nor overflow. "07"
    // gives 7; "32" parses but fails the range check.
    if (key.empty() || key.size() > 2) return false;
    for (char c : key)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = std::stoi(key);
    return out >= 0 && out < Layers::kCount;
}

}  // namespace

std::string Layers::Configure(const nlohmann::json& project) {
    if (!project.is_object()) return "physics settings must be a JSON object, got " + std::string(project.type_name());
    // Starts from the current names, so layers the project doesn't list keep theirs.
    std::array<std::string, kCount> names = names_;
    if (auto it = project.find("layers"); it != project.end()) {
        if (!it->is_object()) return "\"layers\" must be an object of layer number to name, got " + std::string(it->type_name());
        for (const auto& [key, value] : it->items()) {
            int layer = -1;
            if (!ParseLayerNumber(key, layer)) return "\"layers\": \"" + key + "\" is not a layer number 0..31";
            if (!value.is_string()) return "\"layers\": layer " + key + " must be named by a text, got " + value.dump();
            names[static_cast<std::size_t>(layer)] = value.get<std::string>();
        }
        // Runs on the merged table, so a new name also clashes with one kept from before. Unnamed
        // layers may repeat.
        for (int i = 0; i < kCount; ++i)
            for (int k = i + 1; k < kCount; ++k)
                if (!names[static_cast<std::size_t>(i)].empty() && names[static_cast<std::size_t>(i)] == names[static_cast<std::size_t>(k)])
                    return "\"layers\": the name \"" + names[static_cast<std::size_t>(i)] + "\" is given to layers " +
                           std::to_string(i) + " and " + std::to_string(k);
    }

    std::array<std::uint32_t, kCount> matrix = matrix_;
    if (auto it = project.find("ignore"); it != project.end()) {
        if (!it->is_array()) return "\"ignore\" must be a list of layer pairs, got " + std::string(it->type_name());
        // The list replaces earlier exclusions rather than adding to them: an empty list lets
        // every pair touch again, while a missing "ignore" leaves the matrix alone.
        matrix.fill(kAllLayers);
        // Looks in the merged names, so "ignore" can use names given in the same JSON.
        auto resolve = [&names](const nlohmann::json& j, int& out) -> std::string {
            if (j.is_number_integer()) {
                long long v = j.get<long long>();
                if (v < 0 || v >= kCount) return "layer number " + j.dump() + " is outside 0..31";
                out = static_cast<int>(v);
                return {};
            }
            if (!j.is_string()) return "a layer is named by a text or a number, got " + j.dump();
            const std::string n = j.get<std::string>();
            for (int i = 0; i < kCount; ++i)
                if (!n.empty() && names[static_cast<std::size_t>(i)] == n) {
                    out = i;
                    return {};
                }
            return "unknown layer \"" + n + "\"";
        };
        for (std::size_t p = 0; p < it->size(); ++p) {
            const nlohmann::json& pair = (*it)[p];
            if (!pair.is_array() || pair.size() != 2)
                return "\"ignore\" entry " + std::to_string(p) + " must be a pair [layer, layer], got " + pair.dump();
            int a = -1, b = -1;
            if (std::string err = resolve(pair[0], a); !err.empty()) return "\"ignore\" entry " + std::to_string(p) + ": " + err;
            if (std::string err = resolve(pair[1], b); !err.empty()) return "\"ignore\" entry " + std::to_string(p) + ": " + err;
            // For [3, 5] this clears bit 5 of row 3 and bit 3 of row 5; [3, 3] stops layer 3 from
            // touching itself.
            matrix[static_cast<std::size_t>(a)] &= ~(1u << b);
            matrix[static_cast<std::size_t>(b)] &= ~(1u << a);
        }
    }

    // Nothing can fail from here on, so an error returned above leaves names and matrix as they
    // were.
    names_ = names;
    if (matrix != matrix_) {
        matrix_ = matrix;
        ++revision_;
    }
    return {};
}

}  // namespace engine
