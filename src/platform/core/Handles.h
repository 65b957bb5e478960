#pragma once
// Generational handles for scene objects and components. A handle whose object has been
// destroyed (or whose whole app run has ended) resolves to nullptr, so nothing dangles.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace quill {

class GameObject;
class Component;

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never issued: a default id is "none"
    friend bool operator==(ObjectId, ObjectId) = default;
    explicit operator bool() const { return generation != 0; }
};

struct ComponentId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(ComponentId, ComponentId) = default;
    explicit operator bool() const { return generation != 0; }
};

// The process-wide slot tables behind the handles. Generations come from one counter that
// never restarts, so a handle kept from an earlier app run never matches a new slot.
class HandleTable {
public:
    static ObjectId Allocate(GameObject* object);
    static ComponentId Allocate(Component* component);
    static void Release(ObjectId id);
    static void Release(ComponentId id);
    static GameObject* Resolve(ObjectId id);
    static Component* Resolve(ComponentId id);
    static void ReleaseAll();
};

// A reference to a scene object that reads as none once the object is destroyed.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(const GameObject* object);
    explicit ObjectRef(ObjectId id) : id_(id) {}

    GameObject* get() const { return HandleTable::Resolve(id_); }
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.get() == b.get(); }

private:
    ObjectId id_;
};

ComponentId IdOf(const Component* component);

// A reference to a component of type T that reads as none once the component is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* component) : id_(IdOf(component)) {}

    T* get() const { return static_cast<T*>(HandleTable::Resolve(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ComponentId id() const { return id_; }
    void Reset() { id_ = {}; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

    // Only for the declaration table, which checks the type before it calls this.
    static Ref FromIdUnchecked(ComponentId id) {
        Ref r;
        r.id_ = id;
        return r;
    }

private:
    ComponentId id_;
};

}  // namespace quill
