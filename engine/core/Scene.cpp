/*
 * Owns a scene's objects and decides when their behaviours' hooks run and when they are destroyed.
 * Changes of activity, construction or attachment end in SetLive, which calls the enable and
 * disable hooks and has Relist move the behaviour between the hook lists that the frame steps
 * walk. Destroy only leaves marks, which FlushDestroyed turns into removals at the end of the
 * frame, while DestroyNow tears whole trees down at once.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

// Marked for destruction, itself or through its object or an ancestor of it: such a
// behaviour is gone at the end of the frame and must not begin its life first.
bool OnItsWayOut(const Behaviour& b) {
    if (b.DestroyPending()) return true;
    for (const GameObject* o = &b.Object(); o; o = o->ParentObject())
        if (o->IsDestroyPending()) return true;
    return false;
}

}  // namespace

Scene::Scene(Services& services) : services_(services), scheduler_(*services.time, *services.log) {}

// Goes through DestroyNow while the members still exist, so the disable and destroy hooks can
// still reach the scene and its scheduler.
Scene::~Scene() {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o && !o->ParentObject()) roots.push_back(o.get());
    DestroyNow(roots);
}

GameObject& Scene::NewObject(std::string name, Transform* parent, bool constructing) {
    ++structureRevision_;
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    // A child made under a parent still in construction is in construction too, so its hooks wait
    // as well.
    ref.SetConstructing(constructing || (parent && parent->Object().Constructing()));
    objects_.push_back(std::move(obj));
    if (parent) ref.GetTransform().SetParent(parent, false);
    ref.RefreshActiveInHierarchy();
    return ref;
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) { return NewObject(std::move(name), parent, false); }

GameObject& Scene::CreateConstructing(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, true);
}

void Scene::FinishConstruction(GameObject& root) {
    std::vector<GameObject*> tree;
    CollectSubtree(root, tree);
    // The whole tree is cleared before the first hook runs, because RefreshLiveness keeps a
    // behaviour from going live while its object is constructing.
    for (GameObject* o : tree) o->SetConstructing(false);
    RefreshLiveness(root);
}

GameObject* Scene::Instantiate(const ObjectTemplate& templ, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    std::string error;
    GameObject* root = templ.Build(*this, parent, error);
    if (!root) {
        services_.log->Error("cannot instantiate \"" + templ.Name() + "\": " + error);
        return nullptr;
    }
    // Placed before FinishConstruction, so the hooks it fires find the object at its final
    // position and rotation.
    root->GetTransform().SetPosition(position);
    root->GetTransform().SetRotation(rotation);
    FinishConstruction(*root);
    return root;
}

GameObject* Scene::Instantiate(const Prefab& templ, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    if (!templ) {
        services_.log->Error("cannot instantiate: the spawn template is not set");
        return nullptr;
    }
    return Instantiate(*templ, position, rotation, parent);
}

void Scene::OnBehaviourAttached(Behaviour& b) {
    if (!b.Type() && services_.types) b.SetType(services_.types->TypeOf(b));
    ++structureRevision_;
    // The index fixes the creation order for good; the slot is only the present place in
    // behaviours_ and is rewritten when FlushDestroyed closes gaps.
    b.SetCreationIndex(nextCreationIndex_++);
    b.SetSlot(behaviours_.size());
    behaviours_.push_back(&b);
    RefreshLiveness(b);
}

// Works out the wanted lists as bits and applies only the difference from the stored set. A live
// behaviour with code for OnFrame alone first has kWaiting; once started it wants kHookFrame, so
// it leaves waitingFirstFrame_ and enters frameHooks_. One that is not live wants 0 and leaves
// every list.
void Scene::Relist(Behaviour& b) {
    constexpr unsigned kWaiting = kAllFrameHooks + 1;
    unsigned want = 0;
    if (b.IsLive()) want = b.Started() ? b.FrameHooks() : kWaiting;
    const unsigned had = b.Listed();
    if (want == had) return;
    const auto update = [&b, want, had](HookList& list, unsigned bit) {
        if ((want & bit) && !(had & bit)) list.Insert(b);
        if (!(want & bit) && (had & bit)) list.Remove(b);
    };
    update(waitingFirstFrame_, kWaiting);
    update(physicsStepHooks_, kHookPhysicsStep);
    update(frameHooks_, kHookFrame);
    update(lateFrameHooks_, kHookLateFrame);
    b.SetListed(want);
}

void Scene::SetLive(Behaviour& b, bool live) {
    if (b.IsLive() == live) return;
    ++structureRevision_;
    // State and lists change before any hook runs, so a hook that switches the behaviour again
    // works from the new state, and a repeated request ends at the test above.
    b.SetLive(live);
    Relist(b);
    if (live) {
        if (!b.Started()) b.SetLiveSinceFrame(services_.time->FrameCount());
        if (!b.Created()) {
            b.MarkCreated();
            b.OnCreated();
            if (!b.IsLive()) return;  // OnCreated switched it off again
        }
        b.OnEnabled();
    } else {
        b.OnDisabled();
        // Ends sequences only; scheduled calls survive a disable and are dropped by ForgetOwner on
        // removal.
        scheduler_.StopAllSequences(&b);
    }
}

void Scene::RefreshLiveness(Behaviour& b) {
    GameObject& o = b.Object();
    bool shouldLive = o.ActiveInHierarchy() && b.Enabled() && !o.Constructing() && !b.DestroyPending() &&
                      o.LifeToken()->alive;
    SetLive(b, shouldLive);
}

void Scene::RefreshLiveness(GameObject& root) {
    ++structureRevision_;
    std::vector<GameObject*> tree;
    CollectSubtree(root, tree);
    for (GameObject* o : tree) o->RefreshActiveInHierarchy();
    // Hooks may destroy objects of this very tree, so walk it through weak references.
    std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
    for (const Ref<GameObject>& ref : refs) {
        // Index loop: hooks may attach more behaviours to this object.
        for (std::size_t i = 0; ref && i < ref->Behaviours().size(); ++i) {
            Ref<Behaviour> b(ref->Behaviours()[i].get());
            RefreshLiveness(*b);
        }
    }
}

// Breadth-first walk that uses out as its own queue, starting at the entry just added. A with
// children B and C, and D under B, gives A, B, C, D, so parents come before their children.
void Scene::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
    out.push_back(&root);
    for (std::size_t i = out.size() - 1; i < out.size(); ++i)
        for (Transform* c : out[i]->GetTransform().Children()) out.push_back(&c->Object());
}

void Scene::Destroy(GameObject& object, double delaySeconds) {
    if (delaySeconds > 0.0) {
        Ref<GameObject> target(&object);
        // Without an owner or life token, the call does not end with the behaviour that asked for
        // it; the weak reference covers a target that goes first. Sequences run before the flush,
        // so the object goes in the frame the call fires.
        scheduler_.Schedule(nullptr, nullptr, "destroy", delaySeconds, [this, target] {
            if (target) Destroy(*target.Get());
        });
        return;
    }
    ++structureRevision_;
    object.MarkDestroyPending();
    destroyedSinceFlush_ = true;
}

void Scene::Destroy(Behaviour& behaviour) {
    ++structureRevision_;
    behaviour.MarkDestroyPending();
    destroyedSinceFlush_ = true;
}

void Scene::DestroyImmediate(GameObject& object) { DestroyNow({&object}); }

void Scene::MarkPersistent(GameObject& object) {
    // UnloadNonPersistent looks at roots only, so the flag has to sit on the root.
    GameObject* root = &object;
    while (root->ParentObject()) root = root->ParentObject();
    root->SetPersistentRoot(true);
}

void Scene::UnloadNonPersistent() {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o && !o->ParentObject() && !o->IsPersistent()) roots.push_back(o.get());
    DestroyNow(roots);
}

void Scene::RemoveBehaviourNow(Behaviour& b) {
    ++structureRevision_;
    if (b.IsLive()) {
        b.SetLive(false);
        Relist(b);
        b.OnDisabled();
    }
    // Only a behaviour that was ever created hears of its end: one built by a
    // refused file or never activated has nothing to undo.
    if (b.Created()) b.OnDestroyed();
    scheduler_.ForgetOwner(&b);
    if (b.Slot() < behaviours_.size() && behaviours_[b.Slot()] == &b) {
        // Emptied, not erased, so loops running by index and the slots stored in other behaviours
        // stay right until FlushDestroyed compacts the array.
        behaviours_[b.Slot()] = nullptr;
        behaviourSlotsFreed_ = true;
    }
}

void Scene::DestroyNow(const std::vector<GameObject*>& roots) {
    // Tree order (parents before children, roots in the order given), so the
    // destruction hooks run in the same order every run.
    std::vector<GameObject*> doomed;
    std::unordered_set<GameObject*> doomedSet;
    for (GameObject* r : roots) {
        if (!r || !r->LifeToken()->alive || doomedSet.count(r)) continue;
        std::vector<GameObject*> tree;
        CollectSubtree(*r, tree);
        for (GameObject* o : tree)
            if (doomedSet.insert(o).second) doomed.push_back(o);
    }
    ++structureRevision_;
    // All are marked before the first hook runs, so a hook that looks up a tag is not handed an
    // object of this doomed set.
    for (GameObject* o : doomed) o->MarkDestroyPending();
    for (GameObject* o : doomed) {
        for (std::size_t i = 0; i < o->Behaviours().size(); ++i) {
            Behaviour& b = *o->Behaviours()[i];
            b.MarkDestroyPending();
            RemoveBehaviourNow(b);
        }
    }
    // Unlink from surviving parents one by one; links inside the doomed set are
    // dropped wholesale (a large tree would otherwise cost quadratic time).
    for (GameObject* o : doomed) {
        GameObject* parent = o->ParentObject();
        if (parent && !doomedSet.count(parent)) o->GetTransform().SetParent(nullptr, false);
    }
    for (GameObject* o : doomed) o->GetTransform().ForgetLinks();
    for (auto& slot : objects_)
        if (slot && doomedSet.count(slot.get())) slot.reset();
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    // Bumped again because hooks may have walked the scene and stored the earlier revision before
    // the objects were freed.
    ++structureRevision_;
}

void Scene::FlushDestroyed() {
    // OnDestroyed hooks may destroy more; repeat until nothing is pending.
    for (int round = 0; destroyedSinceFlush_ && round < 64; ++round) {
        // Cleared before collecting, so a Destroy from a hook sets it again and causes another
        // round. If 64 rounds are not enough, the flag stays set and the next flush carries on.
        destroyedSinceFlush_ = false;
        std::vector<GameObject*> roots;
        std::vector<Behaviour*> single;
        for (auto& o : objects_) {
            if (!o) continue;
            if (o->IsDestroyPending()) {
                roots.push_back(o.get());
                continue;
            }
            for (auto& b : o->Behaviours())
                if (b->DestroyPending()) single.push_back(b.get());
        }
        for (Behaviour* b : single) {
            GameObject& o = b->Object();
            // An earlier hook in this loop may have marked the object; it then goes as a whole, in
            // a later round at the latest.
            if (o.IsDestroyPending()) continue;
            RemoveBehaviourNow(*b);
            o.RemoveBehaviour(b);
            ++structureRevision_;
        }
        DestroyNow(roots);
    }
    // Close the gaps left by removed behaviours so the look-ups stay tight.
    if (!behaviourSlotsFreed_) return;
    behaviourSlotsFreed_ = false;
    // Slides the survivors down in order and gives each its new slot: A, null, B becomes A, B,
    // with B's slot going from 2 to 1.
    std::size_t w = 0;
    for (std::size_t r = 0; r < behaviours_.size(); ++r) {
        if (!behaviours_[r]) continue;
        behaviours_[w] = behaviours_[r];
        behaviours_[w]->SetSlot(w);
        ++w;
    }
    behaviours_.resize(w);
}

void Scene::RunPhysicsStepHooks() {
    physicsStepHooks_.ForEach(nextCreationIndex_, [](Behaviour& b) { b.OnPhysicsStep(); });
}

void Scene::RunFirstFrames() {
    const std::uint64_t frame = services_.time->FrameCount();
    waitingFirstFrame_.ForEach(nextCreationIndex_, [this, frame](Behaviour& b) {
        // A behaviour that went live in frame 10 gets its first frame in 11 at the earliest. One
        // that is skipped stays in the waiting list.
        if (b.LiveSinceFrame() >= frame || OnItsWayOut(b)) return;
        // Started and relisted before the hook, so the behaviour is already listed for OnFrame
        // when RunFrameHooks follows in this same frame, unless OnFirstFrame switches it off.
        b.MarkStarted();
        Relist(b);
        b.OnFirstFrame();
    });
}

void Scene::RunFrameHooks() {
    frameHooks_.ForEach(nextCreationIndex_, [](Behaviour& b) { b.OnFrame(); });
}

void Scene::RunLateFrameHooks() {
    lateFrameHooks_.ForEach(nextCreationIndex_, [](Behaviour& b) { b.OnLateFrame(); });
}

void Scene::NotifyAppPaused(bool paused) {
    // The count is taken first, so behaviours attached by these hooks are not told; indexing also
    // survives the array growing.
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Behaviour* b = behaviours_[i]; b && b->IsLive()) b->OnAppPaused(paused);
}

void Scene::NotifyAppQuitting() {
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Behaviour* b = behaviours_[i]; b && b->IsLive()) b->OnAppQuitting();
}

// Remembers the first match per tag, in creation order, along with both revisions, and reuses it
// while neither has moved. A null answer is remembered too. Destruction moves structureRevision_,
// so an answer does not outlive its object.
GameObject* Scene::FindWithTag(std::string_view tag) const {
    TagAnswer* answer = nullptr;
    for (TagAnswer& a : tagAnswers_)
        if (a.tag == tag) {
            if (a.structure == structureRevision_ && a.tags == tagRevision_) return a.found;
            answer = &a;
            break;
        }
    GameObject* found = nullptr;
    for (auto& o : objects_)
        if (o && o->ActiveInHierarchy() && !o->IsDestroyPending() && o->Tag() == tag) {
            found = o.get();
            break;
        }
    if (!answer) answer = &tagAnswers_.emplace_back(TagAnswer{std::string(tag), nullptr, 0, 0});
    answer->found = found;
    answer->structure = structureRevision_;
    answer->tags = tagRevision_;
    return found;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && o->ActiveInHierarchy() && !o->IsDestroyPending() && o->Tag() == tag) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->ParentObject()) out.push_back(o.get());
    return out;
}

// Matches the first name against the roots and the later ones level by level: Canvas/Panel/Button
// finds root Canvas, then Panel, then Button. Only the first fitting root is followed; another of
// the same name is not tried if the rest fails.
GameObject* Scene::FindByPath(std::string_view path, bool includeInactive) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    GameObject* cur = nullptr;
    for (auto& o : objects_)
        if (o && !o->ParentObject() && o->Name() == first && (includeInactive || o->ActiveInHierarchy())) {
            cur = o.get();
            break;
        }
    while (cur && slash != std::string_view::npos) {
        path = path.substr(slash + 1);
        slash = path.find('/');
        Transform* next = cur->GetTransform().Find(std::string(path.substr(0, slash)));
        cur = next && (includeInactive || next->Object().ActiveInHierarchy()) ? &next->Object() : nullptr;
    }
    return cur;
}

std::size_t Scene::ObjectCount() const { return objects_.size(); }

// Counts filled slots, since removed behaviours leave nulls until the next compaction.
std::size_t Scene::BehaviourCount() const {
    return static_cast<std::size_t>(std::count_if(behaviours_.begin(), behaviours_.end(), [](auto* b) { return b; }));
}

}  // namespace engine
