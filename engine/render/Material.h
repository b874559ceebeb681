#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

/// A drawing component's own material: texture offsets by slot name ("_MainTex").
/// An offset is in texture sizes (1 = one whole texture width / height), so a
/// repeating texture scrolled by a growing offset moves without end.
class Material {
public:
    void SetTextureOffset(std::string_view slot, const glm::vec2& offset);
    /// The slot's offset, (0, 0) if never set.
    glm::vec2 GetTextureOffset(std::string_view slot) const;
    /// The offset of the main texture ("_MainTex").
    glm::vec2 MainTextureOffset() const { return GetTextureOffset(kMainTexture); }

    static constexpr std::string_view kMainTexture = "_MainTex";

private:
    std::vector<std::pair<std::string, glm::vec2>> offsets_;
};

}  // namespace engine
