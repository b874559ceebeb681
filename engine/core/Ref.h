#pragma once

#include <memory>

namespace engine {

/// Shared flag that outlives the object it describes; cleared when the object dies.
struct Liveness {
    bool alive = true;
};

/// Base of every scene-owned thing that others may point at (objects, behaviours).
/// It carries the liveness flag that weak references test.
class Tracked {
public:
    Tracked() : life_(std::make_shared<Liveness>()) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { life_->alive = false; }

    const std::shared_ptr<Liveness>& LifeToken() const { return life_; }

protected:
    /// Marks the object as gone for every reference before its memory goes.
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<Liveness> life_;
};

/// Weak reference to a scene object or behaviour. A destroyed target reads as
/// absent (null) everywhere; the reference never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.RawUnchecked()), life_(other.Token()) {}

    void Reset(T* target = nullptr) {
        ptr_ = target;
        life_ = target ? static_cast<const Tracked*>(target)->LifeToken() : nullptr;
    }

    /// The target, or nullptr once it has been destroyed.
    T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    T* RawUnchecked() const { return ptr_; }
    const std::shared_ptr<Liveness>& Token() const { return life_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Liveness> life_;
};

}  // namespace engine
