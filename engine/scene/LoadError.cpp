/*
 * Joins the parts of a load error into one line, skipping empty ones.
 */
#include "engine/scene/LoadError.h"

namespace engine {

// For example "a.json: Door: Mover.speed: unknown field".
std::string LoadError::Text() const {
    std::string out;
    auto part = [&out](const std::string& p) {
        if (p.empty()) return;
        out += p;
        out += ": ";
    };
    part(file);
    part(object);
    if (!component.empty())
        part(field.empty() ? component : component + "." + field);
    else
        part(field);
    out += reason;
    if (!via.empty()) out += " (" + via + ")";
    return out;
}

}  // namespace engine
