/*
 * Two process-wide slot tables, one for objects and one for components, turn handles into
 * pointers. Allocating takes a freed slot or appends one and stamps it with a fresh generation;
 * resolving compares that stamp with the handle's. Releasing clears the slot and queues its index
 * for reuse, so an old handle to a reused slot fails the comparison.
 */
#include "platform/core/Handles.h"

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace quill {
namespace {

template <class T>
struct Slots {
    struct Slot {
        T* pointer = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeList;
};

// Shared by both tables and left alone by ReleaseAll, since restarting it would let old handles
// match new slots.
std::uint32_t gNextGeneration = 1;
Slots<GameObject> gObjects;
Slots<Component> gComponents;

template <class T, class Id>
Id AllocateIn(Slots<T>& table, T* pointer) {
    std::uint32_t index;
    if (!table.freeList.empty()) {
        index = table.freeList.back();
        table.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back({});
    }
    auto& slot = table.slots[index];
    slot.pointer = pointer;
    slot.generation = gNextGeneration++;
    return Id{index, slot.generation};
}

template <class T, class Id>
void ReleaseIn(Slots<T>& table, Id id) {
    if (id.index >= table.slots.size()) return;
    auto& slot = table.slots[id.index];
    // A second release of an issued id finds generation 0 or a newer one and stops here, so the
    // index is not queued twice and a slot's new holder is not evicted.
    if (slot.generation != id.generation) return;
    slot.pointer = nullptr;
    slot.generation = 0;
    table.freeList.push_back(id.index);
}

template <class T, class Id>
T* ResolveIn(const Slots<T>& table, Id id) {
    // The index check matters after ReleaseAll, when an old handle can point past the end of the
    // emptied table.
    if (id.generation == 0 || id.index >= table.slots.size()) return nullptr;
    const auto& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.pointer : nullptr;
}

}  // namespace

ObjectId HandleTable::Allocate(GameObject* object) { return AllocateIn<GameObject, ObjectId>(gObjects, object); }
ComponentId HandleTable::Allocate(Component* component) {
    return AllocateIn<Component, ComponentId>(gComponents, component);
}
void HandleTable::Release(ObjectId id) { ReleaseIn(gObjects, id); }
void HandleTable::Release(ComponentId id) { ReleaseIn(gComponents, id); }
GameObject* HandleTable::Resolve(ObjectId id) { return ResolveIn(gObjects, id); }
Component* HandleTable::Resolve(ComponentId id) { return ResolveIn(gComponents, id); }
void HandleTable::ReleaseAll() {
    gObjects = {};
    gComponents = {};
}

ObjectRef::ObjectRef(const GameObject* object) : id_(object ? object->id() : ObjectId{}) {}

ComponentId IdOf(const Component* component) { return component ? component->id() : ComponentId{}; }

}  // namespace quill
