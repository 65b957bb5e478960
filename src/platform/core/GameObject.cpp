/*
 * Tree navigation and component lookup for scene objects, answered from the object's own links and
 * lists. Changes with wider effects go through the running engine: switching an object on or off,
 * moving it to another parent and adding a component. Lookups by name or type pass over whatever
 * is already marked for destruction, though it may still be in the lists.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"

namespace quill {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Engine::Get().OnActiveChanged(*this);
}

GameObject* GameObject::GetChild(int index) const {
    return index >= 0 && index < int(children_.size()) ? children_[std::size_t(index)] : nullptr;
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto* c : children_)
        if (c->name_ == name && !c->destroyRequested_) return c;
    return nullptr;
}

int GameObject::SiblingIndex() const {
    if (!parent_) return 0;
    auto& list = parent_->children_;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

bool GameObject::IsDescendantOf(const GameObject& other) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    // Refusing a parent inside this object's own subtree keeps the tree free of cycles, which
    // root() and IsDescendantOf() need to end.
    if (parent == parent_ || (parent && parent->IsDescendantOf(*this))) return;
    // The world placement has to be read before AdoptChild changes the parent it is worked out
    // from.
    const glm::vec3 position = transform_.position();
    const glm::quat rotation = transform_.rotation();
    const glm::vec3 scale = transform_.lossyScale();
    Engine::Get().AdoptChild(*this, parent);
    if (keepWorld) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
        const glm::vec3 parentScale = parent ? parent->transform_.lossyScale() : glm::vec3(1);
        // World scale 2 under a parent of scale 4 gives local scale 0.5; the floor of 1e-6 keeps a
        // zero parent scale from dividing by zero.
        transform_.SetLocalScale(scale / glm::max(parentScale, glm::vec3(1e-6f)));
    }
}

Component* GameObject::GetComponent(const ComponentType& type) const {
    for (auto& c : components_)
        if (!c->destroyRequested_ && type.isInstance(*c)) return c.get();
    return nullptr;
}

Component& GameObject::AddComponent(const ComponentType& type) { return Engine::Get().AddComponent(*this, type); }

}  // namespace quill
