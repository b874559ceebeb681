#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextCache.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Behaviour;
class Canvas;
class GameObject;
class Input;
class Renderer;
class Scene;
class UiGraphic;
struct Services;

/// The world's UI (services.ui): lays out the active canvases, routes pointer
/// events to buttons and sliders, moves keyboard and gamepad focus, and draws the
/// canvases over the world.
///
/// Each frame the world calls HandlePointerEvents right after the platform events:
/// the frame's pointer events (positions in reference-view pixels, 1280×720, y down)
/// are hit-tested against what is on screen, top-most first (a later canvas, then a
/// later sibling, is on top; images and buttons catch pointers, labels do not), and
/// the bound operations run at once. Then focus: arrows, Tab (Shift+Tab backwards),
/// the pad's d-pad and left stick move the focus between the navigable, interactable
/// selectables of the top-most canvas that has any; Enter, Space and the pad's A
/// click the focused one. There is no focus until such a key is first used; a
/// pointer press takes it away again. The focus frame is drawn with the canvas of
/// the focused selectable, so a canvas drawn over it (a loading screen) covers the
/// frame too. Drawing happens in a renderer overlay
/// (registered with services.renderer when there is one, order kOverlayOrder): each
/// element's rect is drawn Renderer::DrawAlpha of the way from where the layout at
/// the start of the last game frame put it (the previous game frame's state) to
/// where it is now; an element shown since, snapped (Transform::SnapDrawing) or
/// moved farther than Renderer::kSnapDistance in view pixels is drawn where it is.
/// Main thread only.
class UiSystem {
public:
    static constexpr int kOverlayOrder = 100;
    /// Pointer ids used for scripted presses (ScriptPointer) start here.
    static constexpr std::int64_t kScriptPointerBase = std::int64_t(1) << 48;

    explicit UiSystem(Services& services);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The frame's UI input step (see above).
    void HandlePointerEvents(const Input& input);
    /// Lays out every active canvas (done by HandlePointerEvents and Draw).
    void Layout();
    /// Draws every active canvas on `target` (the overlay calls it).
    void Draw(SDL_Renderer* target, Renderer& renderer);
    /// Draws through `renderer` from now on (done automatically for services.renderer).
    void AttachRenderer(Renderer& renderer);
    /// Every held pointer goes up without a click (the application lost focus).
    void ReleasePointers();

    /// The selectable that a pointer at `viewPoint` would reach, or null (nothing
    /// there, or something that is not a selectable covers it).
    Selectable* HitTest(glm::vec2 viewPoint);
    Selectable* Focused() const { return focused_.Get(); }
    /// Gives the focus to `selectable` (null clears it) and turns on focus display.
    void SetFocus(Selectable* selectable);

    /// Queues a pointer down or up at the centre of the selectable at `path` (an
    /// object path from a scene root), as a finger of its own; for input scripts,
    /// called while the platform events are fed. False when there is no such
    /// selectable on screen.
    bool ScriptPointer(Scene& scene, const std::string& path, bool down, Input& input);

    /// The frame drawn around the focused selectable (width in view pixels; 0 = none),
    /// on top of its highlighted tint, so keyboard and pad players see it clearly.
    void SetFocusFrame(const Color& color, float width) {
        focusFrameColor_ = color;
        focusFrameWidth_ = width;
    }

    FontLibrary& Fonts() { return fonts_; }
    TextCache& Texts() { return texts_; }

    // ---- engine use (Canvas) ----
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

private:
    struct Hit {
        Ref<GameObject> object;
        Ref<Selectable> handler;
        SDL_FRect rect;
    };
    struct DrawItem {
        Ref<UiGraphic> graphic;
        SDL_FRect rect;
        glm::vec2 scale;
        // Position of its canvas in draw order (an index into focusByCanvas_).
        std::size_t canvas;
        // Valid until the next layout (objects are destroyed at the end of a frame).
        UiRect* owner;
    };
    struct Focusable {
        Ref<Selectable> selectable;
        SDL_FRect rect;
    };
    struct Press {
        Ref<Selectable> selectable;
        glm::vec2 position;
    };
    // One element the layout visits, as the walk of a canvas's tree last found it:
    // the walk is only repeated when the scene's shape changes, the numbers each time.
    struct PlanNode {
        GameObject* object;
        // Its rect when live (else its children are laid out in an empty box).
        UiRect* rect;
        // Its own selectable when live, and the one its pointers go to.
        Selectable* own;
        Selectable* handler;
        // The node whose box it is laid out in, or -1 for the canvas's.
        int parent;
        // Its live graphics: drawItems_[firstDraw, firstDraw + drawCount).
        std::size_t firstDraw;
        std::size_t drawCount;
    };
    struct CanvasPlan {
        Canvas* canvas;
        Selectable* handler;  // the canvas object's own live selectable
        std::vector<PlanNode> nodes;
    };

    void EnsureOverlay();
    // What an object carries that the layout looks at, from one pass over its
    // behaviours: false when it holds a canvas of its own (laid out on its own).
    bool Classify(const GameObject& object, UiRect*& rect, Selectable*& selectable);
    // Which of canvas, rect, graphic and selectable the behaviour is.
    unsigned KindsOf(const Behaviour& behaviour);
    // The first selectable of `object` (as GameObject::Get finds it) when it is live, else null.
    Selectable* LiveSelectableOf(const GameObject& object);
    // `parentHandler`: the live selectable nearest above `object` inside the canvas.
    void AddToPlan(CanvasPlan& plan, std::size_t canvasIndex, GameObject& object, int parent,
                   Selectable* parentHandler);
    // True when the plan still describes the live canvases and their trees.
    bool PlanCurrent() const;
    void BuildPlan();
    // Lays out `plan`'s nodes; false when what catches pointers or takes the focus is
    // no longer what the lists hold (they are then rebuilt).
    bool LayoutPlan(const CanvasPlan& plan, std::size_t firstNode);
    void ListHitsAndFocus();
    void HandleNavigation(const Input& input);
    void ApplyTints();
    // Where `rect`, laid out at `now`, is drawn in the frame being drawn.
    SDL_FRect Drawn(const UiRect& rect, const SDL_FRect& now, const Renderer& renderer) const;
    void DrawFocusFrame(SDL_Renderer* target, Renderer& renderer);
    // Draw-order position of the canvas that holds the shown focus, or none.
    std::optional<std::size_t> FocusCanvas() const;
    void Release(std::int64_t pointer, glm::vec2 position, bool allowClick);

    Services& services_;
    FontLibrary fonts_;
    TextCache texts_;
    std::vector<Canvas*> canvases_;
    std::vector<Hit> hits_;
    std::vector<DrawItem> drawItems_;
    std::vector<std::vector<Focusable>> focusByCanvas_;  // in draw order
    std::vector<CanvasPlan> plans_;                      // in draw order
    std::uint64_t planRevision_ = 0;                     // the scene's, when planned
    bool planValid_ = false;
    std::vector<UiBox> boxes_;  // of the canvas being laid out, by node
    // Per node of every plan, in order: whether it caught pointers / took the focus
    // at the last layout, and its view rect then.
    std::vector<unsigned char> catches_;
    std::vector<SDL_FRect> nodeViews_;    // The UI kinds each behaviour type is (by its dynamic type), found once per type.
    struct TypeKinds {
        const std::type_info* type;
        unsigned kinds;
    };
    std::vector<TypeKinds> typeKinds_;
    std::vector<UiGraphic*> graphics_;  // of the object being laid out
    std::map<std::int64_t, Press> presses_;
    std::map<std::string, std::int64_t> scriptPointers_;
    Ref<Selectable> focused_;
    bool focusShown_ = false;
    NavDirection stickDirection_ = NavDirection::None;
    glm::vec2 mouse_{0.0f};
    bool mouseKnown_ = false;
    Color focusFrameColor_{1.0f, 1.0f, 1.0f, 0.9f};
    float focusFrameWidth_ = 3.0f;
    Renderer* overlayRenderer_ = nullptr;
    // While the layout at a game frame's start runs: that frame's number (else 0).
    std::uint64_t keepFrameStart_ = 0;
    std::shared_ptr<UiSystem*> self_;
};

}  // namespace engine
