#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Services.h"

namespace engine {

class Collider;
struct Contact;
class Scene;
struct TypeInfo;

/// The per-frame hooks (physics step, frame, late frame) a behaviour type has
/// its own code for, as bits; the scene calls a behaviour only for those.
enum FrameHook : unsigned {
    kHookPhysicsStep = 1u << 0,
    kHookFrame = 1u << 1,
    kHookLateFrame = 1u << 2,
    kAllFrameHooks = kHookPhysicsStep | kHookFrame | kHookLateFrame,
};

/// A script attached to a scene object. The scene calls its hooks in the frame
/// order (see Scene). Per-frame hooks (physics step, frame, late frame) start
/// only after the behaviour's OnFirstFrame.
class Behaviour : public Tracked {
public:
    Behaviour() = default;
    ~Behaviour() override;

    // ---- hooks ----
    /// Once, when the behaviour first becomes live (object active in the hierarchy).
    virtual void OnCreated() {}
    /// Each time it becomes live: enabled and on an active object.
    virtual void OnEnabled() {}
    /// Each time it stops being live; its timed sequences are stopped right after.
    virtual void OnDisabled() {}
    /// Once, on the first frame after it became live, before the frame hooks.
    virtual void OnFirstFrame() {}
    /// Every frame while live.
    virtual void OnFrame() {}
    /// Every fixed physics step (0.02 s of scaled time) while live, before Box2D steps.
    virtual void OnPhysicsStep() {}
    /// Every frame after sequences, tweens and animation (cameras follow here).
    virtual void OnLateFrame() {}
    /// A trigger collider of this object or of `other` began / stopped overlapping.
    virtual void OnTriggerEntered(Collider& other) { (void)other; }
    virtual void OnTriggerLeft(Collider& other) { (void)other; }
    /// Two solid colliders began touching (one of them is this object's).
    virtual void OnCollided(const Contact& contact) { (void)contact; }
    /// Just before the memory goes (after OnDisabled).
    virtual void OnDestroyed() {}
    /// The application lost (true) or regained (false) focus.
    virtual void OnAppPaused(bool paused) { (void)paused; }
    virtual void OnAppQuitting() {}

    // ---- where it lives ----
    GameObject& Object() const { return *object_; }
    Transform& GetTransform() const { return object_->GetTransform(); }
    Scene& GetScene() const { return object_->GetScene(); }
    Services& Svc() const;

    /// The behaviour's own switch; it is live when enabled and its object is active.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsLive() const { return live_; }

    // ---- timed sequences ----
    /// Starts a sequence owned by this behaviour and runs it to its first wait now.
    SequenceId StartSequence(Sequence sequence, std::string name = {});
    void StopSequence(SequenceId id);
    /// Stops every running sequence of that name started by this behaviour.
    void StopSequences(std::string_view name);
    void StopAllSequences();
    bool IsSequenceRunning(SequenceId id) const;

    /// Calls `call` after `delaySeconds` of scaled time (at the sequence point of a
    /// later frame), unless this behaviour is destroyed first.
    SequenceId Schedule(double delaySeconds, std::function<void()> call, std::string name = {});
    /// Calls the registered operation `operation` of this behaviour after a delay.
    SequenceId Invoke(const std::string& operation, double delaySeconds);
    void CancelInvoke(std::string_view operation = {});

    /// The registered type of this behaviour, or nullptr for unregistered types.
    const TypeInfo* Type() const { return type_; }

    // Engine use.
    void BindObject(GameObject& object) { object_ = &object; }
    void SetType(const TypeInfo* type) { type_ = type; }
    bool Created() const { return created_; }
    bool Started() const { return started_; }
    void MarkCreated() { created_ = true; }
    void MarkStarted() { started_ = true; }
    void SetLive(bool live) { live_ = live; }
    bool DestroyPending() const { return destroyPending_; }
    void MarkDestroyPending() { destroyPending_ = true; }
    std::uint64_t CreationIndex() const { return creationIndex_; }
    void SetCreationIndex(std::uint64_t i) { creationIndex_ = i; }
    std::size_t Slot() const { return slot_; }
    void SetSlot(std::size_t s) { slot_ = s; }
    /// The FrameHook bits this behaviour has code for (all of them unless told).
    unsigned FrameHooks() const { return frameHooks_; }
    void SetFrameHooks(unsigned hooks) { frameHooks_ = hooks; }
    /// The scene's own record of which of its hook lists hold this behaviour.
    unsigned Listed() const { return listed_; }
    void SetListed(unsigned lists) { listed_ = lists; }
    std::uint64_t LiveSinceFrame() const { return liveSinceFrame_; }
    void SetLiveSinceFrame(std::uint64_t f) { liveSinceFrame_ = f; }

private:
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    bool created_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    std::uint64_t creationIndex_ = 0;
    std::size_t slot_ = 0;
    std::uint64_t liveSinceFrame_ = 0;
    unsigned frameHooks_ = kAllFrameHooks;
    unsigned listed_ = 0;
};

namespace detail {
// Each is true unless `T` is known to keep Behaviour's empty hook: a hook it cannot
// be asked about (declared private) counts as its own.
template <class T>
constexpr bool OwnPhysicsStep() {
    if constexpr (requires { &T::OnPhysicsStep; })
        return !std::is_same_v<decltype(&T::OnPhysicsStep), decltype(&Behaviour::OnPhysicsStep)>;
    else
        return true;
}
template <class T>
constexpr bool OwnFrame() {
    if constexpr (requires { &T::OnFrame; })
        return !std::is_same_v<decltype(&T::OnFrame), decltype(&Behaviour::OnFrame)>;
    else
        return true;
}
template <class T>
constexpr bool OwnLateFrame() {
    if constexpr (requires { &T::OnLateFrame; })
        return !std::is_same_v<decltype(&T::OnLateFrame), decltype(&Behaviour::OnLateFrame)>;
    else
        return true;
}
}  // namespace detail

/// The FrameHook bits behaviour type `T` overrides, known at compile time.
template <class T>
constexpr unsigned FrameHooksOf() {
    static_assert(std::is_base_of_v<Behaviour, T>);
    return (detail::OwnPhysicsStep<T>() ? kHookPhysicsStep : 0u) | (detail::OwnFrame<T>() ? kHookFrame : 0u) |
           (detail::OwnLateFrame<T>() ? kHookLateFrame : 0u);
}

}  // namespace engine
