#pragma once
// The base of every component. The engine calls the hooks below; a component overrides
// the ones it needs and declares its fields and operations in a static Declare().
#include <cstddef>
#include <new>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/BlockPool.h"
#include "platform/core/Handles.h"
#include "platform/core/Sequence.h"
#include "platform/core/Value.h"

namespace quill {

class Collider;
class ComponentType;
class Engine;
class GameObject;
class Transform;

struct PointerEvent {
    glm::vec2 position{0};  // screen pixels, origin bottom-left
    glm::vec2 delta{0};     // movement since the previous event of the same press
    int pointerId = 0;
};

class Component {
public:
    virtual ~Component() = default;
    // Components come from the block pool, so the ones a frame visits lie in the order they were
    // made and a small one fills one cache line.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void* operator new(std::size_t size, std::align_val_t) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Release(p, size); }
    static void operator delete(void* p, std::size_t size, std::align_val_t) noexcept { BlockPool::Release(p, size); }

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    ComponentId id() const { return id_; }
    const ComponentType& type() const { return *type_; }
    const std::string& name() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Hooks, in the order the engine calls them for a new component.
    virtual void Awake() {}  // when its object is first active in the hierarchy
    virtual void OnEnable() {}
    virtual void Start() {}  // before its first Update
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // UI pointer events on this object's rect (or a child's that has no handler of its own).
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // A press and its release on this object's collider, through the main camera.
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Delayed calls of one of this component's declared operations, in scaled game time.
    // A name the type does not declare is logged with the caller's place and ignored.
    void Invoke(std::string_view method, double delay, std::source_location where = std::source_location::current());
    void InvokeWith(std::string_view method, Value arg, double delay,
                    std::source_location where = std::source_location::current());
    void InvokeRepeating(std::string_view method, double firstDelay, double period,
                         std::source_location where = std::source_location::current());
    void CancelInvoke(std::string_view method = {});
    bool IsInvoking(std::string_view method = {}) const;
    void StartSequence(Sequence sequence);

private:
    friend class Engine;
    friend class GameObject;
    GameObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    ComponentId id_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyRequested_ = false;
};

}  // namespace quill

#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"

namespace quill {

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
    for (auto* child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T& GameObject::AddComponent() {
    return static_cast<T&>(AddComponent(TypeOf<T>()));
}

inline Transform& Component::transform() const { return object_->transform(); }

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}

// Shows or hides the object a reference names, or a component's object; a reference to nothing,
// or to something destroyed, is left alone, so a scene that leaves a panel out does not crash.
inline void SetShown(const ObjectRef& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}
template <class T>
void SetShown(const Ref<T>& component, bool shown) {
    if (T* c = component.get()) c->gameObject().SetActive(shown);
}

}  // namespace quill
