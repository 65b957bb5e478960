#pragma once
// A scene object: name, tag, layer, active flag, transform, ordered children and components.
// Objects are owned by the engine; code holds ObjectRef handles, never raw pointers, across
// frames.
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Handles.h"
#include "platform/core/Transform.h"

namespace quill {

class Component;
class ComponentType;
template <class T>
const ComponentType& TypeOf();

class alignas(64) GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();
    // Objects come from the block pool, one after another in the order they are made.
    static void* operator new(std::size_t size, std::align_val_t) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size, std::align_val_t) noexcept { BlockPool::Release(p, size); }

    ObjectId id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroyRequested() const { return destroyRequested_; }
    bool keptAcrossLoads() const { return keepAcrossLoads_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    GameObject* GetChild(int index) const;  // nullptr when out of range
    GameObject* FindChild(std::string_view name) const;
    int SiblingIndex() const;
    GameObject& root();
    // Re-parents the object; with keepWorld it keeps its world placement.
    void SetParent(GameObject* parent, bool keepWorld = true);
    bool IsDescendantOf(const GameObject& other) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* GetComponent(const ComponentType& type) const;
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T& AddComponent();
    Component& AddComponent(const ComponentType& type);

private:
    friend class Engine;
    GameObject(std::string name);
    // The one place the parent link changes, so the transform's own link to its parent's
    // placement always agrees with it.
    void LinkParent(GameObject* parent) {
        parent_ = parent;
        transform_.parent_ = parent ? &parent->transform_ : nullptr;
        transform_.linearStale_ = true;
    }
    // After a child was added to or taken from children_.
    void ChildrenChanged() { transform_.hasChildren_ = !children_.empty(); }

    // What every frame reads (the flags and the transform's own placement) sits in the first
    // cache line, so a frame over many objects touches one line of each.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    bool keepAcrossLoads_ = false;
    bool isTemplate_ = false;
    bool dormant_ = false;   // built but not yet woken by the engine
    bool released_ = false;  // destroyed: its slots are given back and it is freed at the flush's end
    Transform transform_{*this};
    int layer_ = 0;
    ObjectId id_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string name_;
    std::string tag_ = "Untagged";
};

}  // namespace quill

// The member templates need Component complete; they live at the end of Component.h.
#include "platform/core/Component.h"
