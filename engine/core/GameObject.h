#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Behaviour;
class Scene;
template <class T>
constexpr unsigned FrameHooksOf();

/// A scene object: name, tag, physics layer, active flag, a transform and the
/// behaviours attached to it. Objects are created and destroyed only through
/// their Scene, which owns them.
class GameObject : public Tracked {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    Scene& GetScene() const { return scene_; }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    /// Physics layer number (0..31).
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    /// Own active flag, and whether this object and all its ancestors are active.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activating runs OnCreated (first time) and OnEnabled on the behaviours that
    /// become live; deactivating runs OnDisabled and stops their timed sequences.
    void SetActive(bool active);

    /// Marked for destruction at the end of this frame (still readable until then).
    bool IsDestroyPending() const { return destroyPending_; }
    /// Survives scene loads (only meaningful for root objects).
    bool IsPersistent() const;

    /// Attaches a new behaviour. On a live active object its OnCreated and
    /// OnEnabled run at once.
    template <class T, class... Args>
    T& AddBehaviour(Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        b->SetFrameHooks(FrameHooksOf<T>());
        T& ref = *b;
        Attach(std::move(b));
        return ref;
    }
    void Attach(std::unique_ptr<Behaviour> behaviour);
    /// Engine use: drops a behaviour whose destruction hooks have run.
    void RemoveBehaviour(const Behaviour* behaviour);

    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }

    /// First behaviour of type T on this object (not destroyed), or nullptr.
    template <class T>
    T* Get() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get()); t && !IsBehaviourGone(*b)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> out;
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get()); t && !IsBehaviourGone(*b)) out.push_back(t);
        return out;
    }
    /// On this object or any descendant, depth first; inactive ones only with
    /// `includeInactive`.
    template <class T>
    T* GetInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (T* t = Get<T>()) return t;
        for (Transform* c : transform_.Children())
            if (T* t = c->Object().template GetInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            for (T* t : GetAll<T>()) out.push_back(t);
        for (Transform* c : transform_.Children()) c->Object().template GetAllInChildren<T>(out, includeInactive);
    }
    /// On this object or the nearest ancestor that has one.
    template <class T>
    T* GetInParent() const {
        for (const GameObject* o = this; o; o = o->ParentObject())
            if (T* t = o->Get<T>()) return t;
        return nullptr;
    }

    GameObject* ParentObject() const;

    // Engine use.
    void OnParentChanged();
    void RefreshActiveInHierarchy();
    void MarkDestroyPending() { destroyPending_ = true; }
    void SetConstructing(bool on) { constructing_ = on; }
    bool Constructing() const { return constructing_; }
    void SetPersistentRoot(bool on) { persistent_ = on; }

private:
    static bool IsBehaviourGone(const Behaviour& b);

    Scene& scene_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool constructing_ = false;
    bool persistent_ = false;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

}  // namespace engine
