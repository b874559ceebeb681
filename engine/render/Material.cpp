/*
 * Keeps offsets in a list searched in order by slot name; setting a known slot overwrites its
 * entry, so a name occurs at most once.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::SetTextureOffset(std::string_view slot, const glm::vec2& offset) {
    for (auto& [name, value] : offsets_)
        if (name == slot) {
            value = offset;
            return;
        }
    offsets_.emplace_back(std::string(slot), offset);
}

glm::vec2 Material::GetTextureOffset(std::string_view slot) const {
    for (const auto& [name, value] : offsets_)
        if (name == slot) return value;
    return {0.0f, 0.0f};
}

}  // namespace engine
