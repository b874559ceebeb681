/*
 * Ties an object to its scene: it owns its behaviours, and changes to its tag, active switch,
 * parent or behaviours are passed on to the scene, which settles what is live.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Marked dead before any unlinking, so that OnParentChanged returns early instead of
    // refreshing a dying object.
    MarkDead();
    // Children are owned by the scene; here only the links go.
    if (transform_.Parent()) transform_.SetParent(nullptr, false);
    // Walks a copy, because unlinking a child changes the list of children.
    for (Transform* c : std::vector<Transform*>(transform_.Children())) c->SetParent(nullptr, false);
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    tag_ = std::move(tag);
    scene_.OnTagChanged();
}

void GameObject::SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_.RefreshLiveness(*this);
}

// Only the root's flag counts; one set on a child has no effect while it has a parent.
bool GameObject::IsPersistent() const {
    const GameObject* o = this;
    while (o->ParentObject()) o = o->ParentObject();
    return o->persistent_;
}

GameObject* GameObject::ParentObject() const {
    return transform_.Parent() ? &transform_.Parent()->Object() : nullptr;
}

void GameObject::Attach(std::unique_ptr<Behaviour> behaviour) {
    Behaviour& b = *behaviour;
    b.BindObject(*this);
    behaviours_.push_back(std::move(behaviour));
    // Told last, when the behaviour is already bound and owned.
    scene_.OnBehaviourAttached(b);
}

void GameObject::RemoveBehaviour(const Behaviour* behaviour) {
    std::erase_if(behaviours_, [behaviour](const std::unique_ptr<Behaviour>& b) { return b.get() == behaviour; });
}

void GameObject::OnParentChanged() {
    // Destruction unlinks children from a dying parent; liveness is settled there.
    if (!LifeToken()->alive) return;
    scene_.RefreshLiveness(*this);
}

void GameObject::RefreshActiveInHierarchy() {
    GameObject* p = ParentObject();
    // Builds on the direct parent's state, so parents must be refreshed before their children.
    activeInHierarchy_ = activeSelf_ && (!p || p->ActiveInHierarchy());
}

bool GameObject::IsBehaviourGone(const Behaviour& b) { return b.DestroyPending(); }

}  // namespace engine
