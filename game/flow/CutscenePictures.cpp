/*
 * Switches the cutscene's picture in step with the typed story. The first frame turns each
 * picture's line into an offset in the story's text, and each late frame compares the label's
 * length with the next offset. The index next_ only moves forward, so the pictures follow list
 * order.
 */
#include "game/flow/CutscenePictures.h"

#include "engine/core/Log.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/flow/DialogScript.h"

namespace game {

void CutscenePictures::Describe(engine::TypeBuilder& t) {
    t.Field("image", &CutscenePictures::image)
        .Field("story", &CutscenePictures::story)
        .Field("pictures", &CutscenePictures::pictures)
        .Field("lines", &CutscenePictures::lines);
}

void CutscenePictures::OnFirstFrame() {
    // npos marks a picture with no known start; OnLateFrame steps over it. Without a story all
    // entries keep it.
    starts_.assign(pictures.size(), std::string::npos);
    engine::Log* log = Svc().log;
    if (!story) {
        if (log) log->Warning("CutscenePictures: no story to follow; only the first picture shows");
    } else {
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            if (i < lines.size()) starts_[i] = story->text.find(lines[i]);
            // A picture without its line would never come up: say which one and why.
            if (starts_[i] == std::string::npos && log)
                log->Warning("CutscenePictures: picture " + pictures[i].name + " never shows: " +
                             (i < lines.size() ? "the story's text lacks its line \"" + lines[i] + "\""
                                               : std::string("it has no line")));
        }
    }
    // The first picture shows at once, whatever its offset, so the search goes on from index 1.
    if (!pictures.empty()) Show(0);
    next_ = 1;
}

void CutscenePictures::OnLateFrame() {
    const engine::UiText* label = story ? story->textHolder.Get() : nullptr;
    if (!label) return;
    // The label holds the typed part of the text; a closed dialogue clears it, and the
    // pictures never go back.
    const std::size_t typed = label->text.size();
    // Loops because one frame may pass several starts; the last one reached stays visible. An
    // offset not yet reached holds back all pictures after it.
    while (next_ < starts_.size()) {
        if (starts_[next_] == std::string::npos) {
            ++next_;
            continue;
        }
        // A line starting at offset 40 brings up its picture at length 41, when its first
        // character has been typed.
        if (typed <= starts_[next_]) break;
        Show(next_++);
    }
}

// `index` must be within pictures; starts_ has the same size from the first frame, which bounds
// next_.
void CutscenePictures::Show(std::size_t index) {
    shown_ = static_cast<int>(index);
    if (engine::UiImage* picture = image.Get()) picture->sprite = pictures[index];
}

}  // namespace game
