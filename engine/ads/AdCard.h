#pragma once

#include <functional>
#include <string>

#include "engine/ads/AdCardContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class AssetLibrary;
class Scene;
class UiText;

/// The full-screen advert of the desktop service: a card of the game's own art and a
/// tip, a countdown to the reward and, after a while, a Skip button. It is a UI tree
/// built in code on a canvas above every other ("AdvertCard", kept across scene
/// loads while it shows), so input scripts reach the button as "AdvertCard/Skip".
/// The card only shows and counts; AdService decides what its end means.
class AdCard {
public:
    /// Name of the card's root object (its Skip button is "AdvertCard/Skip").
    static constexpr const char* kRootName = "AdvertCard";

    /// The service's own showcases (the game's art and a tip), one per show in turn
    /// (index wraps).
    static AdCardContent ShowcaseFor(unsigned index);

    /// Builds and opens the card. `durationSeconds` and `skipAfterSeconds` are real
    /// seconds for its labels; `onSkip` runs when the viewer presses Skip (only a
    /// skippable card has one), `onClick` when the picture is clicked. `assets` may be
    /// null (no art: colour blocks).
    AdCard(Scene& scene, AssetLibrary* assets, const AdCardContent& content, bool testMode, double durationSeconds,
           double skipAfterSeconds, std::function<void()> onSkip, std::function<void()> onClick);
    /// Closes the card if it is still open.
    ~AdCard();
    AdCard(const AdCard&) = delete;
    AdCard& operator=(const AdCard&) = delete;

    /// Shows `elapsedSeconds` of real time on the labels; the Skip button appears
    /// once `skipAfterSeconds` have passed.
    void SetElapsed(double elapsedSeconds);
    bool SkipShown() const { return skipShown_; }
    /// False once something other than Close removed the card's objects.
    bool Intact() const;
    /// Hides the card now and removes its objects at the end of the frame.
    void Close();

private:
    void Build(Scene& scene, AssetLibrary* assets, const AdCardContent& content, bool testMode,
               std::function<void()> onSkip, std::function<void()> onClick);

    Ref<GameObject> root_;
    Ref<GameObject> skip_;
    Ref<GameObject> skipHint_;
    Ref<UiText> countdown_;
    Ref<UiText> skipHintText_;
    std::string countdownFormat_;
    double duration_;
    double skipAfter_;
    bool skippable_ = true;
    bool skipShown_ = false;
    bool closed_ = false;
};

}  // namespace engine
