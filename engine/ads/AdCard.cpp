/*
 * Builds a full-screen advert as a tree of UI objects and keeps its labels in step with a clock
 * the caller supplies. The constructor creates the whole tree, with Skip hidden, and then sets the
 * elapsed time to zero to fill the labels. Later SetElapsed calls update the countdown and swap
 * the skip hint for the button. Reaching the end does nothing here: the label stays at zero until
 * the owner closes the card. Objects are held through Refs and checked before use, because the
 * scene can remove them first.
 */
#include "engine/ads/AdCard.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "engine/ads/AdCardButton.h"
#include "engine/ads/AdService.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace engine {

namespace {

// The showcases take turns, so a player who watches several adverts sees the
// game's art and learns something each time.
constexpr AdCard::Showcase kShowcases[] = {
    {"title/logo", "Emberleap", "Slide down a wall, then jump to leap off it and climb higher."},
    {"cutscene/story_journey", "The journey goes on", "Checkpoints remember you: a lost life starts you at the last one."},
    {"hero_frost/idle_0", "Frost waits in the shop", "Coins buy new looks and extra lives in the main menu's shop."},
    {"hero_verdant/idle_0", "Meet Verdant", "Dash through the air to cross gaps too wide to jump."},
    {"cutscene/story_hearth", "Keep the hearth burning", "Strike twice in a row for a two-step combo."},
};

constexpr Color kBackdrop{0.06f, 0.05f, 0.09f, 1.0f};
constexpr Color kFrame{0.16f, 0.13f, 0.20f, 1.0f};
constexpr Color kGold{1.0f, 0.82f, 0.35f, 1.0f};
constexpr Color kPale{0.92f, 0.90f, 0.86f, 1.0f};

// The defaults centre an element on its parent, so callers name only what differs.
struct Place {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f, 100.0f};
};

// Creates a child of `parent` whose two anchors are the same point, so `size` is its full size
// whatever the parent measures.
GameObject& Element(Scene& scene, GameObject& parent, const char* name, const Place& place) {
    GameObject& o = scene.CreateObject(name, &parent.GetTransform());
    UiRect& r = o.AddBehaviour<UiRect>();
    r.anchorMin = place.anchor;
    r.anchorMax = place.anchor;
    r.pivot = place.pivot;
    r.anchoredPosition = place.position;
    r.sizeDelta = place.size;
    return o;
}

UiText& Label(GameObject& o, std::string text, int size, const Color& color, HorizontalAlign align) {
    UiText& t = o.AddBehaviour<UiText>();
    t.text = std::move(text);
    t.fontSize = size;
    t.color = color;
    t.horizontalAlign = align;
    t.verticalAlign = VerticalAlign::Middle;
    t.outlineWidth = 2.0f;
    return t;
}

// Art is optional: a build without generated assets shows plain colour blocks
// rather than logging a missing file on every advert.
SpriteRef Art(AssetLibrary* assets, const char* name) {
    SpriteRef ref;
    ref.name = name;
    if (!assets) return ref;
    std::string_view full(name);
    // The part before the slash names the atlas: "ui/button_normal" looks for "atlases/ui.json".
    // When that is not found, the ref keeps its name but has no sprite, which callers can test
    // for.
    const std::string atlas(full.substr(0, full.find('/')));
    if (!assets->Find("atlases/" + atlas + ".json")) return ref;
    ref.sprite = assets->GetSprite(full);
    return ref;
}

// Rounds up, so 0.8 s left still reads 1 and zero appears only when time is up. The small
// subtraction stops rounding noise from adding a second: 5.0000000001 gives 5, not 6. Overtime
// gives 0.
int WholeSecondsLeft(double total, double elapsed) {
    const double left = total - elapsed;
    return left <= 0.0 ? 0 : static_cast<int>(std::ceil(left - 1e-9));
}

}  // namespace

// With five showcases, index 7 gives entry 2, so a caller can keep counting up without a limit.
const AdCard::Showcase& AdCard::ShowcaseFor(unsigned index) { return kShowcases[index % std::size(kShowcases)]; }

AdCard::AdCard(Scene& scene, AssetLibrary* assets, const Showcase& showcase, bool testMode, double durationSeconds,
               double skipAfterSeconds, std::function<void()> onSkip, std::function<void()> onClick)
    : duration_(durationSeconds), skipAfter_(skipAfterSeconds) {
    Build(scene, assets, showcase, testMode, std::move(onSkip), std::move(onClick));
    // Needs the labels Build has just made. With a skip delay of zero it also shows the Skip
    // button straight away.
    SetElapsed(0.0);
}

AdCard::~AdCard() { Close(); }

void AdCard::Build(Scene& scene, AssetLibrary* assets, const Showcase& showcase, bool testMode,
                   std::function<void()> onSkip, std::function<void()> onClick) {
    // The root stays under construction until FinishConstruction at the end, so the whole tree,
    // including the hidden Skip button, is set up by then.
    GameObject& root = scene.CreateConstructing(kRootName);
    root_.Reset(&root);
    Canvas& canvas = root.AddBehaviour<Canvas>();
    canvas.sortOrder = AdService::kCardSortOrder;

    // The backdrop covers the whole view and catches every pointer, so nothing of the
    // game underneath can be pressed.
    GameObject& backdrop = scene.CreateObject("Backdrop", &root.GetTransform());
    UiRect& fill = backdrop.AddBehaviour<UiRect>();
    // Anchors on opposite corners with no extra size stretch the backdrop to its parent, unlike
    // the fixed-size elements below.
    fill.anchorMin = {0.0f, 0.0f};
    fill.anchorMax = {1.0f, 1.0f};
    fill.sizeDelta = {0.0f, 0.0f};
    backdrop.AddBehaviour<UiImage>().color = kBackdrop;

    // The frame shares its centre with the art and is 40 units larger, which leaves a 20-unit
    // border around the picture.
    GameObject& frame = Element(scene, root, "Frame", {.position = {0.0f, 70.0f}, .size = {420.0f, 420.0f}});
    frame.AddBehaviour<UiImage>().color = kFrame;
    GameObject& art = Element(scene, root, "Art", {.position = {0.0f, 70.0f}, .size = {380.0f, 380.0f}});
    UiImage& picture = art.AddBehaviour<UiImage>();
    picture.sprite = Art(assets, showcase.art);
    picture.sliced = false;
    picture.preserveAspect = true;
    AdCardButton& artButton = art.AddBehaviour<AdCardButton>();
    artButton.navigable = false;
    // Both callbacks are moved into their buttons; the card keeps no copy.
    artButton.onClick = std::move(onClick);

    Label(Element(scene, root, "Headline", {.position = {0.0f, -185.0f}, .size = {1100.0f, 60.0f}}),
          showcase.headline, 44, kGold, HorizontalAlign::Center);
    Label(Element(scene, root, "Tip", {.position = {0.0f, -255.0f}, .size = {1100.0f, 80.0f}}), showcase.tip, 28,
          kPale, HorizontalAlign::Center);
    Label(Element(scene, root, "Badge",
                  {.anchor = {0.0f, 1.0f}, .pivot = {0.0f, 1.0f}, .position = {40.0f, -30.0f}, .size = {400.0f, 50.0f}}),
          testMode ? "Advert (test)" : "Advert", 28, kPale, HorizontalAlign::Left);
    GameObject& countdown = Element(
        scene, root, "Countdown",
        {.anchor = {1.0f, 1.0f}, .pivot = {1.0f, 1.0f}, .position = {-40.0f, -30.0f}, .size = {400.0f, 50.0f}});
    countdown_.Reset(&Label(countdown, "", 30, kGold, HorizontalAlign::Right));

    // The hint and the button share this place, so one takes over the other's spot when skipping
    // becomes possible.
    const Place corner{.anchor = {1.0f, 0.0f}, .pivot = {1.0f, 0.0f}, .position = {-40.0f, 40.0f},
                       .size = {220.0f, 72.0f}};
    GameObject& hint = Element(scene, root, "SkipHint", corner);
    skipHint_.Reset(&hint);
    skipHintText_.Reset(&Label(hint, "", 28, kPale, HorizontalAlign::Center));

    GameObject& skip = Element(scene, root, "Skip", corner);
    skip_.Reset(&skip);
    UiImage& plate = skip.AddBehaviour<UiImage>();
    plate.sprite = Art(assets, "ui/button_normal");
    // Without button art the plate takes the frame colour, so the button still stands out from the
    // backdrop.
    if (!plate.sprite) plate.color = kFrame;
    AdCardButton& skipButton = skip.AddBehaviour<AdCardButton>();
    skipButton.onClick = std::move(onSkip);
    GameObject& skipLabel = scene.CreateObject("Label", &skip.GetTransform());
    UiRect& labelRect = skipLabel.AddBehaviour<UiRect>();
    labelRect.anchorMin = {0.0f, 0.0f};
    labelRect.anchorMax = {1.0f, 1.0f};
    labelRect.sizeDelta = {0.0f, 0.0f};
    Label(skipLabel, "Skip", 32, kPale, HorizontalAlign::Center);
    skip.SetActive(false);

    // The card lasts its full time even when the game changes scenes meanwhile.
    scene.MarkPersistent(root);
    scene.FinishConstruction(root);
}

// With a duration of 15 s and a skip delay of 5 s, 3.2 s elapsed shows "Reward in 12" and "Skip in
// 2".
void AdCard::SetElapsed(double elapsedSeconds) {
    if (closed_) return;
    if (UiText* label = countdown_.Get())
        label->SetText("Reward in " + std::to_string(WholeSecondsLeft(duration_, elapsedSeconds)));
    // The switch happens once and is never undone, even if a later call passes a smaller time. The
    // tolerance lets a sum of frame times that lands just short of the delay, such as 4.9999995
    // for 5, count as reached.
    if (!skipShown_ && elapsedSeconds + 1e-6 >= skipAfter_) {
        skipShown_ = true;
        if (GameObject* hint = skipHint_.Get()) hint->SetActive(false);
        if (GameObject* skip = skip_.Get()) skip->SetActive(true);
    }
    if (!skipShown_)
        if (UiText* hint = skipHintText_.Get())
            hint->SetText("Skip in " + std::to_string(WholeSecondsLeft(skipAfter_, elapsedSeconds)));
}

// A root already marked for destruction counts as gone, so the answer changes without waiting for
// the object to be removed.
bool AdCard::Intact() const {
    const GameObject* root = root_.Get();
    return root && !root->IsDestroyPending();
}

void AdCard::Close() {
    if (closed_) return;
    // Set before the root is looked at, so repeated calls, including the destructor's, do nothing,
    // and SetElapsed stops even when the objects were already gone.
    closed_ = true;
    GameObject* root = root_.Get();
    if (!root || root->IsDestroyPending()) return;
    // A new card may open before this one is gone: only the open card answers to
    // the card's name.
    root->SetName(std::string(kRootName) + " (closed)");
    // Destruction waits for the end of the frame, so switching the root off is what takes the card
    // out of view now.
    root->SetActive(false);
    root->GetScene().Destroy(*root);
}

}  // namespace engine
