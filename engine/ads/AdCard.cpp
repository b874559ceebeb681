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
struct Showcase {
    const char* art;
    const char* headline;
    const char* tip;
};
constexpr Showcase kShowcases[] = {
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
SpriteRef Art(AssetLibrary* assets, std::string_view name) {
    SpriteRef ref;
    ref.name = std::string(name);
    if (!assets) return ref;
    const std::string_view full = name;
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

AdCardContent AdCard::ShowcaseFor(unsigned index) {
    const Showcase& showcase = kShowcases[index % std::size(kShowcases)];
    AdCardContent content;
    content.art = showcase.art;
    content.headline = showcase.headline;
    content.tip = showcase.tip;
    return content;
}

AdCard::AdCard(Scene& scene, AssetLibrary* assets, const AdCardContent& content, bool testMode,
               double durationSeconds, double skipAfterSeconds, std::function<void()> onSkip,
               std::function<void()> onClick)
    : countdownFormat_(content.countdown),
      duration_(durationSeconds),
      skipAfter_(skipAfterSeconds),
      skippable_(content.skippable) {
    Build(scene, assets, content, testMode, std::move(onSkip), std::move(onClick));
    SetElapsed(0.0);
}

AdCard::~AdCard() { Close(); }

void AdCard::Build(Scene& scene, AssetLibrary* assets, const AdCardContent& content, bool testMode,
                   std::function<void()> onSkip, std::function<void()> onClick) {
    GameObject& root = scene.CreateConstructing(kRootName);
    root_.Reset(&root);
    Canvas& canvas = root.AddBehaviour<Canvas>();
    canvas.sortOrder = AdService::kCardSortOrder;

    // The backdrop covers the whole view and catches every pointer, so nothing of the
    // game underneath can be pressed.
    GameObject& backdrop = scene.CreateObject("Backdrop", &root.GetTransform());
    UiRect& fill = backdrop.AddBehaviour<UiRect>();
    fill.anchorMin = {0.0f, 0.0f};
    fill.anchorMax = {1.0f, 1.0f};
    fill.sizeDelta = {0.0f, 0.0f};
    backdrop.AddBehaviour<UiImage>().color = kBackdrop;

    // The picture sits above the texts, its frame a band wider on every side; the
    // texts follow its lower edge, so a wide picture and a square one both fit.
    const glm::vec2 artSize = glm::max(content.artSize, glm::vec2(1.0f));
    const float artY = 250.0f - artSize.y * 0.5f;
    const float below = artY - artSize.y * 0.5f - 20.0f;
    const bool detail = !content.detail.empty();
    GameObject& frame = Element(scene, root, "Frame", {.position = {0.0f, artY}, .size = artSize + 40.0f});
    frame.AddBehaviour<UiImage>().color = kFrame;
    GameObject& art = Element(scene, root, "Art", {.position = {0.0f, artY}, .size = artSize});
    UiImage& picture = art.AddBehaviour<UiImage>();
    picture.sprite = Art(assets, content.art);
    picture.sliced = false;
    picture.preserveAspect = true;
    AdCardButton& artButton = art.AddBehaviour<AdCardButton>();
    artButton.navigable = false;
    artButton.onClick = std::move(onClick);

    Label(Element(scene, root, "Headline", {.position = {0.0f, below - 35.0f}, .size = {1100.0f, 60.0f}}),
          content.headline, 44, kGold, HorizontalAlign::Center);
    if (detail)
        Label(Element(scene, root, "Detail", {.position = {0.0f, below - 85.0f}, .size = {1100.0f, 40.0f}}),
              content.detail, 30, kPale, HorizontalAlign::Center);
    // The Skip button sits up beside the picture, so the tip may use the card's whole
    // width and a long one stays on one line.
    Label(Element(scene, root, "Tip",
                  {.position = {0.0f, below - (detail ? 150.0f : 105.0f)}, .size = {1160.0f, 80.0f}}),
          content.tip, 28, kPale, HorizontalAlign::Center);
    const std::string badge = !content.badge.empty() ? content.badge : testMode ? "Advert (test)" : "Advert";
    Label(Element(scene, root, "Badge",
                  {.anchor = {0.0f, 1.0f}, .pivot = {0.0f, 1.0f}, .position = {40.0f, -30.0f}, .size = {400.0f, 50.0f}}),
          badge, 28, kPale, HorizontalAlign::Left);
    GameObject& countdown = Element(
        scene, root, "Countdown",
        {.anchor = {1.0f, 1.0f}, .pivot = {1.0f, 1.0f}, .position = {-40.0f, -30.0f}, .size = {400.0f, 50.0f}});
    countdown_.Reset(&Label(countdown, "", 30, kGold, HorizontalAlign::Right));

    // Under the countdown, beside the picture: the headline and the tip run across the
    // bottom of the card and keep their whole width.
    const Place corner{.anchor = {1.0f, 1.0f}, .pivot = {1.0f, 1.0f}, .position = {-40.0f, -96.0f},
                       .size = {220.0f, 72.0f}};
    GameObject& hint = Element(scene, root, "SkipHint", corner);
    skipHint_.Reset(&hint);
    skipHintText_.Reset(&Label(hint, "", 28, kPale, HorizontalAlign::Center));

    GameObject& skip = Element(scene, root, "Skip", corner);
    skip_.Reset(&skip);
    UiImage& plate = skip.AddBehaviour<UiImage>();
    plate.sprite = Art(assets, "ui/button_normal");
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

void AdCard::SetElapsed(double elapsedSeconds) {
    if (closed_) return;
    if (UiText* label = countdown_.Get()) {
        std::string text = countdownFormat_;
        const std::string seconds = std::to_string(WholeSecondsLeft(duration_, elapsedSeconds));
        if (const std::size_t at = text.find("{seconds}"); at != std::string::npos) text.replace(at, 9, seconds);
        label->SetText(text);
    }
    if (!skippable_) return;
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
