#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devtools/gallery/GalleryBook.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Camera;
class UiText;
}  // namespace engine

namespace gallery {

/// The art gallery: reads the asset manifest and lays out, page by page, every
/// sprite, animation, tile, background and effect of the game for review. Left and
/// Right (the pad's d-pad and shoulders too, or the on-screen arrows through
/// PreviousPage / NextPage) turn the pages; the title band shows where one is.
class GalleryBoard : public engine::Behaviour {
public:
    engine::Ref<engine::UiText> title;
    engine::Ref<engine::UiText> subtitle;
    engine::Ref<engine::UiText> counter;
    /// The camera each page sets its zoom on (the main camera when not set).
    engine::Ref<engine::Camera> camera;
    /// Page shown first, 0 = the cover.
    int startPage = 0;

    static void Describe(engine::TypeBuilder& t);
    ~GalleryBoard() override;

    void NextPage();
    void PreviousPage();
    /// Shows page `index` (wrapping around at both ends).
    void ShowPage(int index);

    int PageCount() const;
    int CurrentPage() const { return current_; }
    const GalleryBook* Book() const { return book_.get(); }

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Build();

    std::unique_ptr<GalleryBook> book_;
    int current_ = -1;
};

}  // namespace gallery
