#include "engine/scene/LoadError.h"

#include "engine/core/Log.h"

namespace engine {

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
    // Names, fields and reasons come from the file: one line, whatever they hold.
    return Log::Escape(out);
}

}  // namespace engine
