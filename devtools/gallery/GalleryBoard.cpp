/*
 * Builds the gallery's pages on the first frame, then shows one at a time by switching the page
 * roots on and off. Build loads the catalog and lets the plan fill the book. After that every page
 * turn, from a key, the pad or a named operation, goes through ShowPage, which keeps the active
 * root, camera zoom and band texts in step. If building stops early, book_ stays null, PageCount
 * gives 0 and page turns do nothing.
 */
#include "devtools/gallery/GalleryBoard.h"

#include "devtools/gallery/GalleryCatalog.h"
#include "devtools/gallery/GalleryPlan.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiText.h"

namespace gallery {

namespace {
// Half the view height in world units at one view pixel per art pixel.
constexpr float kUnitZoomHalfHeight = 11.25f;
}  // namespace

// The strings are separate from the members they name, so renaming a member does not change the
// name it is registered under.
void GalleryBoard::Describe(engine::TypeBuilder& t) {
    t.Field("title", &GalleryBoard::title)
        .Field("subtitle", &GalleryBoard::subtitle)
        .Field("counter", &GalleryBoard::counter)
        .Field("camera", &GalleryBoard::camera)
        .Field("startPage", &GalleryBoard::startPage)
        .Operation("NextPage", &GalleryBoard::NextPage)
        .Operation("PreviousPage", &GalleryBoard::PreviousPage)
        .Operation("ShowPage", &GalleryBoard::ShowPage);
}

GalleryBoard::~GalleryBoard() = default;

void GalleryBoard::OnFirstFrame() {
    Build();
    if (PageCount() > 0) ShowPage(startPage);
}

void GalleryBoard::Build() {
    engine::AssetLibrary* assets = Svc().assets;
    if (!assets) {
        if (Svc().log) Svc().log->Error("Gallery: no asset library to read the art from");
        return;
    }
    std::string error;
    auto catalog = GalleryCatalog::Load(*assets, error);
    if (!catalog) {
        if (Svc().log) Svc().log->Error("Gallery: " + error);
        return;
    }
    // Created only once the catalog has loaded, so a failed load leaves no half-built book behind.
    book_ = std::make_unique<GalleryBook>(GetScene(), GetTransform(), Svc().ui);
    GalleryPlan::Build(*book_, *catalog, {*assets, GetScene(), Svc().scenes, Svc().types, Svc().log});
}

int GalleryBoard::PageCount() const { return book_ ? static_cast<int>(book_->Pages().size()) : 0; }

void GalleryBoard::NextPage() { ShowPage(current_ + 1); }

void GalleryBoard::PreviousPage() { ShowPage(current_ - 1); }

void GalleryBoard::ShowPage(int index) {
    const int count = PageCount();
    if (count == 0) return;
    // The remainder keeps the sign of a negative index, so the count is added and the remainder
    // taken again: with 5 pages, -1 becomes 4 and 5 becomes 0.
    index = ((index % count) + count) % count;
    auto& pages = book_->Pages();
    // On the first call current_ is -1 and there is no old page to hide. Showing the current page
    // again must not switch it off.
    if (current_ >= 0 && current_ < count && current_ != index)
        if (engine::GameObject* old = pages[static_cast<std::size_t>(current_)].root.Get()) old->SetActive(false);
    current_ = index;
    const GalleryPage& page = pages[static_cast<std::size_t>(index)];
    if (engine::GameObject* root = page.root.Get()) root->SetActive(true);
    engine::Camera* cam = camera.Get() ? camera.Get() : engine::Camera::Main(GetScene());
    // A larger zoom needs a smaller view: zoom 2 halves the half height to 5.625 units. The zoom
    // must not be 0.
    if (cam) cam->SetOrthographicSize(kUnitZoomHalfHeight / page.zoom);
    if (engine::UiText* t = title.Get()) t->SetText(page.title);
    if (engine::UiText* t = subtitle.Get()) t->SetText(page.subtitle);
    if (engine::UiText* t = counter.Get()) t->SetText(std::to_string(index + 1) + " / " + std::to_string(count));
}

void GalleryBoard::OnFrame() {
    const engine::Input* input = Svc().input;
    if (!input) return;
    using engine::Key;
    using engine::PadButton;
    // One call turns at most one page, and forward wins when both directions are pressed in the
    // same frame.
    if (input->Pressed(Key::Right) || input->PadPressed(PadButton::DpadRight) ||
        input->PadPressed(PadButton::RightShoulder))
        NextPage();
    else if (input->Pressed(Key::Left) || input->PadPressed(PadButton::DpadLeft) ||
             input->PadPressed(PadButton::LeftShoulder))
        PreviousPage();
}

}  // namespace gallery
