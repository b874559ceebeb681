#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookList.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Services.h"

namespace engine {

/// The set of live scene objects of a world, their behaviours and the frame steps
/// that run their hooks. Objects marked persistent survive UnloadNonPersistent
/// (a scene load). Main thread only.
///
/// The world calls the steps in this order each frame: RunPhysicsStepHooks (per
/// fixed step, then Box2D and contacts), RunFirstFrames, RunFrameHooks,
/// RunSequences, RunLateFrameHooks, FlushDestroyed. Each step walks only the
/// behaviours it has work for (live ones, started or waiting to start, that have
/// code for that hook), in creation order, as the scene keeps them listed.
class Scene {
public:
    explicit Scene(Services& services);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Services& Svc() { return services_; }
    Scheduler& Sequences() { return scheduler_; }

    /// A new empty, active object; live at once.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// A new object whose hooks wait until FinishConstruction on its root.
    GameObject& CreateConstructing(std::string name, Transform* parent = nullptr);
    /// Ends construction of `root`'s tree: OnCreated / OnEnabled of every behaviour
    /// that is live, in tree order.
    void FinishConstruction(GameObject& root);

    /// Builds `templ` at a world position and rotation, under `parent` if given.
    /// Returns nullptr (and logs the reason) if the template cannot be built.
    GameObject* Instantiate(const ObjectTemplate& templ, const glm::vec3& position,
                            const glm::quat& rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& templ, const glm::vec3& position,
                            const glm::quat& rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);

    /// Destroys the object and its children at the end of this frame, or after
    /// `delaySeconds` of scaled time.
    void Destroy(GameObject& object, double delaySeconds = 0.0);
    /// Removes one behaviour (its object stays) at the end of this frame.
    void Destroy(Behaviour& behaviour);
    /// Destroys now. Only call between frames or from engine code at a safe point.
    void DestroyImmediate(GameObject& object);
    /// Keeps the root of `object` alive across scene loads.
    void MarkPersistent(GameObject& object);
    /// Destroys every object that is not persistent (a scene load).
    void UnloadNonPersistent();

    // ---- look-ups (active objects only unless stated) ----
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    /// Object by path of names from a root, "Canvas/Panel/Button".
    GameObject* FindByPath(std::string_view path, bool includeInactive = true) const;
    std::vector<GameObject*> Roots() const;
    template <class T>
    T* FindBehaviour(bool includeInactive = false) const {
        for (Behaviour* b : behaviours_)
            if (b && !b->DestroyPending() && (includeInactive || b->Object().ActiveInHierarchy()))
                if (auto* t = dynamic_cast<T*>(b)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindBehaviours(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Behaviour* b : behaviours_)
            if (b && !b->DestroyPending() && (includeInactive || b->Object().ActiveInHierarchy()))
                if (auto* t = dynamic_cast<T*>(b)) out.push_back(t);
        return out;
    }
    /// Every behaviour, in creation order (null slots are removed ones).
    const std::vector<Behaviour*>& AllBehaviours() const { return behaviours_; }

    std::size_t ObjectCount() const;
    std::size_t BehaviourCount() const;

    /// Changes whenever the scene's shape may have: an object made, destroyed or
    /// marked for destruction, switched on or off, or moved to another parent, a
    /// behaviour attached, removed, marked or made live or not. Whoever keeps what
    /// it found by walking the scene (the UI layout) walks again when it changes.
    std::uint64_t StructureRevision() const { return structureRevision_; }

    // ---- frame steps ----
    void RunPhysicsStepHooks();
    /// OnFirstFrame of every live behaviour that became live before this frame. One
    /// already marked for destruction (itself, its object or an ancestor) is skipped,
    /// and so never gets a first frame nor any per-frame hook.
    void RunFirstFrames();
    void RunFrameHooks();
    void RunSequences() { scheduler_.RunDue(); }
    void RunLateFrameHooks();
    void FlushDestroyed();
    void NotifyAppPaused(bool paused);
    void NotifyAppQuitting();

    // Engine use, from GameObject and Behaviour.
    void OnBehaviourAttached(Behaviour& behaviour);
    void RefreshLiveness(GameObject& root);
    void RefreshLiveness(Behaviour& behaviour);
    void OnTagChanged() { ++tagRevision_; }

private:
    GameObject& NewObject(std::string name, Transform* parent, bool constructing);
    void SetLive(Behaviour& b, bool live);
    // Puts `b` in exactly the hook lists its state calls for now.
    void Relist(Behaviour& b);
    void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
    void DestroyNow(const std::vector<GameObject*>& roots);
    void RemoveBehaviourNow(Behaviour& b);

    Services& services_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    // Live behaviours not yet started (whatever their hooks), then live, started
    // ones by the frame hook they have code for.
    HookList waitingFirstFrame_;
    HookList physicsStepHooks_;
    HookList frameHooks_;
    HookList lateFrameHooks_;
    std::uint64_t nextCreationIndex_ = 1;
    std::uint64_t structureRevision_ = 1;
    std::uint64_t tagRevision_ = 1;
    // FindWithTag's answers, good while neither revision moves: the game asks for
    // the same few tags (the camera, the player) many times a frame.
    struct TagAnswer {
        std::string tag;
        GameObject* found;
        std::uint64_t structure;
        std::uint64_t tags;
    };
    mutable std::vector<TagAnswer> tagAnswers_;
    bool destroyedSinceFlush_ = false;
    // Some slot of behaviours_ was emptied since the last compaction.
    bool behaviourSlotsFreed_ = false;
};

}  // namespace engine
