#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/assets/AssetRefs.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class UiImage;
}

namespace game {

class DialogScript;

/// The cutscene's pictures told with its text: each picture comes up in the frame
/// in which the typewriter starts the line it illustrates, so the picture always
/// shows what the words are telling, whatever the typing speed.
class CutscenePictures : public engine::Behaviour {
public:
    /// The picture that changes.
    engine::Ref<engine::UiImage> image;
    /// The dialogue whose typed text leads the pictures.
    engine::Ref<DialogScript> story;
    /// One picture per line, in story order; the first shows from the start.
    std::vector<engine::SpriteRef> pictures;
    /// The opening words of the line each picture illustrates, as they stand in the
    /// story's text.
    std::vector<std::string> lines;

    static void Describe(engine::TypeBuilder& t);

    void OnFirstFrame() override;
    /// After the frame's timed sequences, so a line and its picture appear together.
    void OnLateFrame() override;

    /// Index of the picture shown, or -1 before the first.
    int Shown() const { return shown_; }

private:
    void Show(std::size_t index);

    /// Byte offset of each line in the story's text; npos for a line not found.
    std::vector<std::size_t> starts_;
    std::size_t next_ = 0;
    int shown_ = -1;
};

}  // namespace game
