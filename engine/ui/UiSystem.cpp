/*
 * Flattens the live canvases and their objects into a plan, lays the plan out in view pixels, and
 * uses the result for pointer hits, key and pad focus, tints and drawing. HandlePointerEvents lays
 * out first, passes presses to selectables, then handles navigation; Draw lays out again, tints
 * and paints. plans_ and drawItems_ hold the structure, while catches_ and nodeViews_ hold roles
 * and places under one node number that runs on across canvases. hits_ and focusByCanvas_ are
 * derived from these, so Layout has to run before anything that hit-tests or moves the focus.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

// Left and top edges are inside, right and bottom are not: x = 10 with w = 20 covers 10 up to just
// under 30. Two touching rects never both claim a point, and an empty rect claims none.
bool Contains(const SDL_FRect& r, glm::vec2 p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

// Bits, because one behaviour type can be several of these at once.
enum Kind : unsigned { kCanvas = 1, kRect = 2, kGraphic = 4, kSelectable = 8 };

// What a laid-out element does for pointers and focus.
enum Role : unsigned char { kCatches = 1, kTakesFocus = 2 };

// `s` when it is there and live, else null.
Selectable* LiveSelectable(Selectable* s) { return s && s->IsLive() ? s : nullptr; }

constexpr float kStickThreshold = 0.5f;

// The longer axis decides and a tie goes to x: (0.6, 0.6) is Right, (0.3, -0.7) is Down. A stick
// at exactly the threshold still counts as None.
NavDirection StickDirection(glm::vec2 stick) {
    if (std::fabs(stick.x) >= std::fabs(stick.y)) {
        if (stick.x > kStickThreshold) return NavDirection::Right;
        if (stick.x < -kStickThreshold) return NavDirection::Left;
        return NavDirection::None;
    }
    // The engine's y points up.
    if (stick.y > kStickThreshold) return NavDirection::Up;
    if (stick.y < -kStickThreshold) return NavDirection::Down;
    return NavDirection::None;
}

}  // namespace

// self_ holds the system's address without owning the system; overlay callbacks reach it through a
// weak pointer.
UiSystem::UiSystem(Services& services)
    : services_(services), fonts_(services), texts_(fonts_), self_(std::make_shared<UiSystem*>(this)) {}

UiSystem::~UiSystem() {
    // The overlay (if any) holds only a weak handle to this system; it goes quiet.
    self_.reset();
}

// Registering twice keeps a single entry. The order here does not matter, as Layout sorts the
// list.
void UiSystem::Register(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
    planValid_ = false;
}

// The plan still holds a raw pointer to this canvas, so it has to be marked stale before the next
// Layout walks it.
void UiSystem::Unregister(Canvas& canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
    planValid_ = false;
}

// Attaching the renderer already in use does nothing; a second overlay on it would draw the UI
// twice.
void UiSystem::AttachRenderer(Renderer& renderer) {
    if (overlayRenderer_ == &renderer) return;
    overlayRenderer_ = &renderer;
    std::weak_ptr<UiSystem*> weak = self_;
    Renderer* r = &renderer;
    renderer.AddOverlay(
        [weak, r](SDL_Renderer* target) {
            if (auto self = weak.lock()) (*self)->Draw(target, *r);
        },
        kOverlayOrder);
}

// Called from each Layout, so a renderer put into the services after construction is picked up
// too.
void UiSystem::EnsureOverlay() {
    if (services_.renderer && services_.renderer != overlayRenderer_) AttachRenderer(*services_.renderer);
}

// Finds the camera's view, sorts the canvases, renews the plan if it is stale, then places each
// canvas and lays out its nodes. The hit and focus lists are rebuilt only when the plan or some
// node's role changed; otherwise just their rects are updated.
void UiSystem::Layout() {
    EnsureOverlay();
    const glm::vec2 viewSize{static_cast<float>(Renderer::kViewWidth), static_cast<float>(Renderer::kViewHeight)};
    // The canvases lie over the main camera's view as it is now (the renderer only
    // learns of it when it draws, and headless runs may not draw).
    glm::vec2 centre{0.0f};
    // Stays in force when there is neither a renderer nor a camera with a positive size.
    float pixelsPerUnit = 64.0f;
    if (Renderer* r = services_.renderer) {
        centre = r->ViewCentre();
        pixelsPerUnit = r->PixelsPerUnit();
    }
    Camera* camera = nullptr;
    // One camera serves all canvases: the main one of the first live canvas's scene.
    for (Canvas* canvas : canvases_)
        if (canvas->IsLive()) {
            camera = Camera::Main(canvas->GetScene());
            break;
        }
    if (camera) {
        const glm::vec3 p = camera->GetTransform().Position();
        centre = {p.x, p.y};
        // orthographicSize is half the view's height in world units: a view 640 pixels high with
        // size 5 gives 640 / 10 = 64 pixels per unit.
        if (camera->orthographicSize > 0.0f) pixelsPerUnit = viewSize.y / (2.0f * camera->orthographicSize);
    }
    // Equal sort orders fall back to the creation index, so the order is the same from frame to
    // frame.
    const auto drawOrder = [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->CreationIndex() < b->CreationIndex();
    };
    // A sorted list stays as it is under a stable sort; most frames it is sorted.
    if (!std::is_sorted(canvases_.begin(), canvases_.end(), drawOrder)) {
        // Plan, draw items and focus lists all follow the canvas order, so a new order needs a new
        // plan.
        std::stable_sort(canvases_.begin(), canvases_.end(), drawOrder);
        planValid_ = false;
    }
    bool rebuilt = false;
    if (!PlanCurrent()) {
        BuildPlan();
        rebuilt = true;
    }
    bool listsHold = true;
    std::size_t firstNode = 0;
    for (const CanvasPlan& plan : plans_) {
        // The canvas is placed before its nodes, since LayoutPlan reads its box, scales and
        // world-to-view mapping.
        plan.canvas->Place(viewSize, centre, pixelsPerUnit);
        if (!LayoutPlan(plan, firstNode)) listsHold = false;
        firstNode += plan.nodes.size();
    }
    if (rebuilt || !listsHold) {
        ListHitsAndFocus();
        return;
    }
    // The same elements catch pointers and take the focus: only their places move.
    std::size_t hit = 0;
    firstNode = 0;
    for (std::size_t c = 0; c < plans_.size(); ++c) {
        std::size_t focus = 0;
        // ListHitsAndFocus walked the same nodes with the same flags, so the nth flagged node owns
        // the nth entry. With catching nodes 0 and 2 of three, node 0 updates hits_[0] and node 2
        // updates hits_[1].
        for (std::size_t i = 0; i < plans_[c].nodes.size(); ++i) {
            const unsigned char flags = catches_[firstNode + i];
            const SDL_FRect& view = nodeViews_[firstNode + i];
            if (flags & kTakesFocus) focusByCanvas_[c][focus++].rect = view;
            if (flags & kCatches) hits_[hit++].rect = view;
        }
        firstNode += plans_[c].nodes.size();
    }
}

// Compares the live canvases with the planned ones, in order, which notices a canvas switched on
// or off without being registered anew. After that the scene's structure revision must equal the
// one the plan was built at.
bool UiSystem::PlanCurrent() const {
    if (!planValid_) return false;
    std::size_t k = 0;
    for (const Canvas* canvas : canvases_) {
        if (!canvas->IsLive()) continue;
        // The size test comes first: with more live canvases than plans, plans_[k] would be out of
        // range.
        if (k == plans_.size() || plans_[k].canvas != canvas) return false;
        ++k;
    }
    if (k != plans_.size()) return false;
    return plans_.empty() || plans_.front().canvas->GetScene().StructureRevision() == planRevision_;
}

// Walks each live canvas depth first, so nodes and draw items come out in drawing order, parents
// before children. plans_ does not grow during the recursion, which keeps the reference to its
// last element valid.
void UiSystem::BuildPlan() {
    plans_.clear();
    drawItems_.clear();
    std::size_t nodes = 0;
    for (Canvas* canvas : canvases_) {
        if (!canvas->IsLive()) continue;
        const std::size_t index = plans_.size();
        // A selectable on the canvas object itself becomes the handler for elements that have none
        // nearer.
        plans_.push_back({canvas, LiveSelectableOf(canvas->Object()), {}});
        for (Transform* child : canvas->GetTransform().Children())
            AddToPlan(plans_.back(), index, child->Object(), -1, plans_.back().handler);
        nodes += plans_.back().nodes.size();
    }
    planRevision_ = plans_.empty() ? 0 : plans_.front().canvas->GetScene().StructureRevision();
    planValid_ = true;
    // Roles start at zero and views empty; Layout lists hits and focus afresh after a rebuild,
    // whatever LayoutPlan returns.
    catches_.assign(nodes, 0);
    nodeViews_.assign(nodes, SDL_FRect{0.0f, 0.0f, 0.0f, 0.0f});
}

// Adds the object, then its children, so a parent's index is lower than its children's. A parent
// of -1 means the canvas itself.
void UiSystem::AddToPlan(CanvasPlan& plan, std::size_t canvasIndex, GameObject& object, int parent,
                         Selectable* parentHandler) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
    UiRect* rect = nullptr;
    Selectable* own = nullptr;
    if (!Classify(object, rect, own)) return;  // a nested canvas lays out and draws on its own
    // Pointers on this object go to its own selectable, else to the nearest one above.
    Selectable* handler = LiveSelectable(own);
    if (!handler) handler = parentHandler;
    // An object without a live UiRect still gets a node, so that its children have a parent to
    // refer to and inherit its handler.
    PlanNode node{&object, nullptr, nullptr, handler, parent, drawItems_.size(), 0};
    if (rect && rect->IsLive()) {
        node.rect = rect;
        node.own = LiveSelectable(own);
        // graphics_ is scratch space that Classify refills for each object, so it has to be used
        // up before the recursion below.
        for (UiGraphic* g : graphics_)
            if (g->IsLive()) drawItems_.push_back({Ref<UiGraphic>(g), SDL_FRect{}, glm::vec2(1.0f), canvasIndex, rect});
        // The node's items lie side by side because its children add theirs later: firstDraw 4
        // with two graphics means items 4 and 5.
        node.drawCount = drawItems_.size() - node.firstDraw;
    }
    // Children keep an index, not a pointer, since nodes may be moved in memory as the vector
    // grows.
    const int index = static_cast<int>(plan.nodes.size());
    plan.nodes.push_back(node);
    for (Transform* child : object.GetTransform().Children())
        AddToPlan(plan, canvasIndex, child->Object(), index, handler);
}

// Lays out one canvas's nodes in plan order, so a parent's box is ready before its children need
// it. Returns false when some node's role differs from the one in catches_, which tells Layout to
// rebuild the lists.
bool UiSystem::LayoutPlan(const CanvasPlan& plan, std::size_t firstNode) {
    Canvas& canvas = *plan.canvas;
    const UiBox canvasBox = canvas.Box();
    const glm::vec3 root = canvas.GetTransform().LossyScale();
    // Indexed within this plan and reused by the next canvas, unlike catches_ and nodeViews_,
    // which are offset by firstNode.
    boxes_.resize(plan.nodes.size());
    bool listsHold = true;
    for (std::size_t i = 0; i < plan.nodes.size(); ++i) {
        const PlanNode& n = plan.nodes[i];
        unsigned char flags = 0;
        if (n.rect) {
            UiRect& rect = *n.rect;
            // This may move the transform, so world position and scale are read only after it.
            rect.Layout(n.parent < 0 ? canvasBox : boxes_[static_cast<std::size_t>(n.parent)], canvas.UnitsPerPixel());
            const UiBox box = rect.LocalBox();
            const Transform& t = n.object->GetTransform();
            const glm::vec2 pivot = canvas.WorldToView(t.Position());
            const glm::vec3 mine = t.LossyScale();
            // The canvas's own scale is divided out, as ViewScale covers it: an element at twice
            // the root's scale with a view scale of 1.5 gets 3. abs keeps a mirrored element's
            // width and height positive.
            const glm::vec2 scale = glm::abs(glm::vec2(mine.x / root.x, mine.y / root.y)) * canvas.ViewScale();
            // Box y points up and view y down, so the top edge comes from max.y. Pivot (200, 100),
            // box (-50, -20) to (50, 20) and scale 2 give x 100, y 60, w 200, h 80.
            const SDL_FRect view{pivot.x + box.min.x * scale.x, pivot.y - box.max.y * scale.y, box.Size().x * scale.x,
                                 box.Size().y * scale.y};
            rect.SetViewRect(view, scale);
            if (keepFrameStart_ != 0) rect.KeepFrameStart(view, keepFrameStart_, t.SnapVersion());
            bool catches = false;
            for (std::size_t d = n.firstDraw; d < n.firstDraw + n.drawCount; ++d) {
                DrawItem& item = drawItems_[d];
                item.rect = view;
                item.scale = scale;
                catches = catches || item.graphic->raycastTarget;
            }
            if (n.own) {
                // Refreshed before its flags are read, so the role reflects the state after the
                // refresh.
                n.own->Refresh();
                // A selectable catches pointers even when none of its graphics is a raycast
                // target.
                catches = true;
                if (n.own->navigable && n.own->interactable) flags |= kTakesFocus;
            }
            if (catches) flags |= kCatches;
            boxes_[i] = box;
            nodeViews_[firstNode + i] = view;
        } else {
            // Children of a node without a rect get a zero-sized box at its origin, so their
            // anchors all fall on that point.
            boxes_[i] = UiBox{};
        }
        if (catches_[firstNode + i] != flags) {
            catches_[firstNode + i] = flags;
            listsHold = false;
        }
    }
    return listsHold;
}

// Both lists are filled in drawing order; HitTest relies on this to find the top-most element by
// searching from the back.
void UiSystem::ListHitsAndFocus() {
    hits_.clear();
    focusByCanvas_.resize(plans_.size());
    std::size_t firstNode = 0;
    for (std::size_t c = 0; c < plans_.size(); ++c) {
        std::vector<Focusable>& focus = focusByCanvas_[c];
        // The focus lists keep their storage from frame to frame.
        focus.clear();
        for (std::size_t i = 0; i < plans_[c].nodes.size(); ++i) {
            const PlanNode& n = plans_[c].nodes[i];
            const unsigned char flags = catches_[firstNode + i];
            const SDL_FRect& view = nodeViews_[firstNode + i];
            if (flags & kTakesFocus) focus.push_back({Ref<Selectable>(n.own), view});
            // The handler is stored, not the node's own selectable, so a press on a label inside a
            // button reaches the button.
            if (flags & kCatches) hits_.push_back({Ref<GameObject>(n.object), Ref<Selectable>(n.handler), view});
        }
        firstNode += plans_[c].nodes.size();
    }
}

// Runs the four casts once per concrete type and remembers the answer, as plans are rebuilt often
// enough to meet the same types again.
unsigned UiSystem::KindsOf(const Behaviour& behaviour) {
    const std::type_info& type = typeid(behaviour);
    for (const TypeKinds& k : typeKinds_)
        if (k.type == &type) return k.kinds;
    const Behaviour* b = &behaviour;
    const unsigned kinds = (dynamic_cast<const Canvas*>(b) ? kCanvas : 0u) |
                           (dynamic_cast<const UiRect*>(b) ? kRect : 0u) |
                           (dynamic_cast<const UiGraphic*>(b) ? kGraphic : 0u) |
                           (dynamic_cast<const Selectable*>(b) ? kSelectable : 0u);
    typeKinds_.push_back({&type, kinds});
    return kinds;
}

// The first selectable not being destroyed decides; if it is not live the result is null, even if
// another follows.
Selectable* UiSystem::LiveSelectableOf(const GameObject& object) {
    for (const auto& owned : object.Behaviours())
        if (!owned->DestroyPending() && (KindsOf(*owned) & kSelectable))
            return LiveSelectable(dynamic_cast<Selectable*>(owned.get()));
    return nullptr;
}

// Gathers in one pass the first rect, the first selectable and all graphics (into graphics_). On
// false the outputs may be half filled and must not be used.
bool UiSystem::Classify(const GameObject& object, UiRect*& rect, Selectable*& selectable) {
    rect = nullptr;
    selectable = nullptr;
    graphics_.clear();
    for (const auto& owned : object.Behaviours()) {
        Behaviour* b = owned.get();
        // As GameObject::Get: a behaviour on its way out is not there.
        if (b->DestroyPending()) continue;
        const unsigned kinds = KindsOf(*b);
        if (kinds & kCanvas) return false;
        if ((kinds & kRect) && !rect) rect = dynamic_cast<UiRect*>(b);
        if (kinds & kGraphic) graphics_.push_back(dynamic_cast<UiGraphic*>(b));
        if ((kinds & kSelectable) && !selectable) selectable = dynamic_cast<Selectable*>(b);
    }
    return true;
}

// Searches from the top-most element down, using the rects of the last Layout.
Selectable* UiSystem::HitTest(glm::vec2 viewPoint) {
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        GameObject* o = it->object.Get();
        // Something hidden by an earlier event of this frame no longer catches.
        if (!o || !o->ActiveInHierarchy() || !Contains(it->rect, viewPoint)) continue;
        Selectable* s = it->handler.Get();
        // The search ends at the first catching element, even without a usable handler: a plain
        // image over a button blocks it.
        return s && s->IsLive() ? s : nullptr;
    }
    return nullptr;
}

void UiSystem::HandlePointerEvents(const Input& input) {
    // Laid out before anything of this game frame moves: the previous frame's state.
    keepFrameStart_ = services_.time ? services_.time->FrameCount() : 0;
    Layout();
    // Cleared so that later layouts in this frame, such as Draw's, do not overwrite the
    // frame-start rects that Drawn blends from.
    keepFrameStart_ = 0;
    for (const PointerEvent& e : input.PointerEvents()) {
        if (e.FromMouse()) {
            mouse_ = e.position;
            mouseKnown_ = true;
        }
        switch (e.kind) {
            case PointerEvent::Kind::Down: {
                // Using a pointer puts the key focus away until keys or SetFocus bring it back.
                focusShown_ = false;
                focused_.Reset();
                // A pointer that never reported going up is let go first.
                if (presses_.count(e.id)) Release(e.id, e.position, false);
                Selectable* s = HitTest(e.position);
                // No press is stored here, so later moves and the release of this pointer are
                // ignored.
                if (!s || !s->Usable() || (s->touchOnly && e.FromMouse())) break;
                presses_[e.id] = Press{Ref<Selectable>(s), e.position};
                // Paired with the AddHold(-1) in Release; a stored press must end there or the
                // hold stays.
                s->AddHold(1);
                s->PointerDown(e.id, e.position);
                break;
            }
            case PointerEvent::Kind::Up:
                Release(e.id, e.position, true);
                break;
            case PointerEvent::Kind::Move: {
                auto it = presses_.find(e.id);
                if (it == presses_.end()) break;
                // Remembered for ReleasePointers, which has no event to take a position from.
                it->second.position = e.position;
                if (Selectable* s = it->second.selectable.Get()) s->PointerDrag(e.id, e.position);
                break;
            }
        }
    }
    HandleNavigation(input);
}

// Ends a press and reports a click only if allowed, the selectable is still usable, and it is what
// HitTest finds at the release point. Sliding off a button before letting go is therefore no
// click.
void UiSystem::Release(std::int64_t pointer, glm::vec2 position, bool allowClick) {
    auto it = presses_.find(pointer);
    if (it == presses_.end()) return;
    Ref<Selectable> ref = it->second.selectable;
    // Erased before the callbacks run, so one that releases pointers again does not find this
    // press.
    presses_.erase(it);
    Selectable* s = ref.Get();
    if (!s) return;
    s->AddHold(-1);
    const bool click = allowClick && s->Usable() && HitTest(position) == s;
    s->PointerUp(pointer, position, click);
}

void UiSystem::ReleasePointers() {
    // Starts from begin() each time, because Release erases the entry and its callback may change
    // the map.
    while (!presses_.empty()) {
        auto it = presses_.begin();
        Release(it->first, it->second.position, false);
    }
}

// Null hides the focus. A selectable missing from the candidate list is replaced by the first
// candidate at the next HandleNavigation.
void UiSystem::SetFocus(Selectable* selectable) {
    focused_.Reset(selectable);
    focusShown_ = selectable != nullptr;
}

void UiSystem::HandleNavigation(const Input& input) {
    NavDirection dir = NavDirection::None;
    if (input.Pressed(Key::Up) || input.PadPressed(PadButton::DpadUp)) dir = NavDirection::Up;
    else if (input.Pressed(Key::Down) || input.PadPressed(PadButton::DpadDown)) dir = NavDirection::Down;
    else if (input.Pressed(Key::Left) || input.PadPressed(PadButton::DpadLeft)) dir = NavDirection::Left;
    else if (input.Pressed(Key::Right) || input.PadPressed(PadButton::DpadRight)) dir = NavDirection::Right;
    const NavDirection stick = StickDirection(input.PadStick());
    // The stick acts on a change of direction, not while held: None, Right, Right, None, Right
    // makes two moves. A key or pad press in the same frame wins.
    if (stick != stickDirection_ && stick != NavDirection::None && dir == NavDirection::None) dir = stick;
    stickDirection_ = stick;
    const bool tab = input.Pressed(Key::Tab);
    const bool backwards = input.Held(Key::LeftShift) || input.Held(Key::RightShift);
    const bool submit = input.Pressed(Key::Enter) || input.Pressed(Key::Space) || input.PadPressed(PadButton::A);

    // The candidates: the top-most canvas that has any.
    const std::vector<Focusable>* candidates = nullptr;
    for (auto it = focusByCanvas_.rbegin(); it != focusByCanvas_.rend(); ++it)
        if (!it->empty()) {
            // While this canvas has focusable elements, those on canvases below cannot be reached
            // by keys.
            candidates = &*it;
            break;
        }
    if (!candidates) {
        // focusShown_ is left alone, so a visible focus returns on the first candidate once there
        // is one.
        focused_.Reset();
        return;
    }
    std::vector<SDL_FRect> rects;
    int current = -1;
    for (std::size_t i = 0; i < candidates->size(); ++i) {
        rects.push_back((*candidates)[i].rect);
        if ((*candidates)[i].selectable == focused_ && focused_) current = static_cast<int>(i);
    }
    const bool asked = dir != NavDirection::None || tab || submit;
    if (current < 0) {
        focused_.Reset();
        // First use of the keys (or the focused button went away): focus the first.
        if (asked || focusShown_) {
            // The key press is spent on showing the focus: Enter with nothing focused does not
            // also submit.
            focused_ = (*candidates)[0].selectable;
            focusShown_ = true;
        }
        return;
    }
    Selectable* f = focused_.Get();
    if (tab) {
        current = FocusNavigator::Cycle(current, static_cast<int>(rects.size()), backwards);
    } else if (dir != NavDirection::None) {
        // True means the selectable used the direction itself, and the focus stays put.
        if (!f->Navigate(dir)) {
            int next = FocusNavigator::PickInDirection(rects[current], rects, dir, current);
            if (next >= 0) current = next;
        }
    } else if (submit) {
        f->Submit();
        // Leaves at once, so that a focus set by the submit handler is not overwritten below.
        return;
    }
    focused_ = (*candidates)[current].selectable;
    focusShown_ = true;
}

// Hover counts only after a mouse event has been seen, so touch alone highlights nothing this way.
void UiSystem::ApplyTints() {
    Selectable* hovered = mouseKnown_ ? HitTest(mouse_) : nullptr;
    Selectable* focused = focusShown_ ? focused_.Get() : nullptr;
    for (const auto& canvasFocus : focusByCanvas_)
        for (const Focusable& f : canvasFocus)
            if (Selectable* s = f.selectable.Get()) s->ApplyTint(s == hovered || s == focused);
    // Selectables off the focus lists (not navigable, or disabled) still show their state.
    for (const Hit& h : hits_)
        if (Selectable* s = h.handler.Get(); s && (!s->navigable || !s->interactable))
            s->ApplyTint(s == hovered);
}

// Lays out again because elements may have moved since the pointer events, then paints the items
// in plan order.
void UiSystem::Draw(SDL_Renderer* target, Renderer& renderer) {
    if (!target) return;
    Layout();
    ApplyTints();
    UiDrawContext context;
    context.target = target;
    context.renderer = &renderer;
    context.ui = this;
    // The frame goes on top of its own canvas and under every canvas drawn later.
    const std::optional<std::size_t> frameCanvas = FocusCanvas();
    bool frameDrawn = false;
    for (const DrawItem& item : drawItems_) {
        // With the focus on canvas 1 and items on canvases 0, 1, 1, 2, the frame is drawn just
        // before the last item.
        if (!frameDrawn && frameCanvas && item.canvas > *frameCanvas) {
            DrawFocusFrame(target, renderer);
            frameDrawn = true;
        }
        UiGraphic* g = item.graphic.Get();
        if (!g || !g->IsLive()) continue;
        context.rect = Drawn(*item.owner, item.rect, renderer);
        context.scale = item.scale;
        g->Draw(context);
    }
    // Covers a focus on the last canvas with items, or in no list; without a focus the call
    // returns at once.
    if (!frameDrawn) DrawFocusFrame(target, renderer);
}

// The index matches DrawItem::canvas, since both count the entries of plans_.
std::optional<std::size_t> UiSystem::FocusCanvas() const {
    const Selectable* f = focusShown_ ? focused_.Get() : nullptr;
    if (!f) return std::nullopt;
    for (std::size_t i = 0; i < focusByCanvas_.size(); ++i)
        for (const Focusable& candidate : focusByCanvas_[i])
            if (candidate.selectable.Get() == f) return i;
    return std::nullopt;
}

// Blends from the frame-start rect to the current one by the renderer's alpha: x from 100 to 110
// at alpha 0.25 is drawn at 102.5. Without a start rect from this frame, or after a transform
// snap, the current rect is used as it is.
SDL_FRect UiSystem::Drawn(const UiRect& rect, const SDL_FRect& now, const Renderer& renderer) const {
    const float alpha = renderer.DrawAlpha();
    const Time* time = services_.time;
    if (alpha >= 1.0f || !time || rect.FrameStart() != time->FrameCount() ||
        rect.GetTransform().SnapVersion() != rect.FrameStartSnap())
        return now;
    const SDL_FRect& from = rect.FrameStartRect();
    // A move longer than this on either axis is shown as a jump, not a slide.
    const float jump = Renderer::kSnapDistance * renderer.PixelsPerUnit();
    if (std::fabs(now.x - from.x) > jump || std::fabs(now.y - from.y) > jump) return now;
    auto mix = [alpha](float a, float b) { return a + (b - a) * alpha; };
    return {mix(from.x, now.x), mix(from.y, now.y), mix(from.w, now.w), mix(from.h, now.h)};
}

void UiSystem::DrawFocusFrame(SDL_Renderer* target, Renderer& renderer) {
    Selectable* f = focusShown_ ? focused_.Get() : nullptr;
    if (!f || focusFrameWidth_ <= 0.0f) return;
    const UiRect* rect = f->Object().Get<UiRect>();
    if (!rect || !rect->LaidOut()) return;
    const SDL_FRect r = Drawn(*rect, rect->ViewRect(), renderer);
    const float w = focusFrameWidth_;
    // The strips lie outside the rect, and the top and bottom ones take the corners, so none
    // overlap. For (100, 50, 80, 30) and w = 2 the top is (98, 48, 84, 2) and the left (98, 50, 2,
    // 30).
    const SDL_FRect sides[4] = {{r.x - w, r.y - w, r.w + 2 * w, w},
                                {r.x - w, r.y + r.h, r.w + 2 * w, w},
                                {r.x - w, r.y, w, r.h},
                                {r.x + r.w, r.y, w, r.h}};
    for (const SDL_FRect& side : sides) renderer.FillRect(target, side, focusFrameColor_);
}

// Presses or releases the element at `path` by handing Input a pointer event at its centre. The
// event takes the normal route through HitTest, so something lying over the element still blocks
// it.
bool UiSystem::ScriptPointer(Scene& scene, const std::string& path, bool down, Input& input) {
    GameObject* object = scene.FindByPath(path, true);
    if (!object || !object->Get<Selectable>()) return false;
    Layout();
    const UiRect* rect = object->Get<UiRect>();
    if (!rect || !rect->LaidOut()) return false;
    // A release is let through for a hidden element, so a press begun earlier can still be ended.
    if (down && !object->ActiveInHierarchy()) return false;
    // A path keeps the id from its first use, base + 0 for the first path and base + 1 for the
    // next, so a release matches its press.
    auto [it, added] = scriptPointers_.try_emplace(path, kScriptPointerBase + static_cast<std::int64_t>(scriptPointers_.size()));
    const SDL_FRect& r = rect->ViewRect();
    input.Pointer({down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, it->second,
                   {r.x + r.w * 0.5f, r.y + r.h * 0.5f}});
    return true;
}

}  // namespace engine
