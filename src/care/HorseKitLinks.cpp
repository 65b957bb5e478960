#include "care/HorseKitLinks.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace quill {

Component* HorseKitLinks::Find(const GameObject* object, std::string_view typeName) {
    if (!object) return nullptr;
    const ComponentType* type = ComponentType::Find(typeName);
    if (!type) return nullptr;
    return object->GetComponent(*type);
}

bool HorseKitLinks::SetEnabled(GameObject* object, std::string_view typeName, bool enabled) {
    Component* c = Find(object, typeName);
    if (!c) return false;
    c->SetEnabled(enabled);
    return true;
}

void HorseKitLinks::SetControls(GameObject* object, bool enabled) {
    SetEnabled(object, "InputEventListener", enabled);
    if (!SetEnabled(object, "HorseLocomotion", enabled)) SetEnabled(object, "RiderLocomotion", enabled);
}

void HorseKitLinks::ReleaseJoystick(GameObject* object) {
    Component* stick = Find(object, "MobileJoystick");
    if (!stick) return;
    const ComponentType& type = stick->type();
    void* self = type.self(*stick);
    if (const FieldInfo* axis = type.FindField("axis")) axis->set(self, Value(glm::vec2(0)));
}

void HorseKitLinks::RemoveMapMarker(GameObject* object) {
    if (Component* marker = Find(object, "MapMarker")) Engine::Get().Destroy(*marker);
}

GameObject* HorseKitLinks::FindCarrier() {
    const ComponentType* type = ComponentType::Find("PassengerDetails");
    if (!type) return nullptr;
    GameObject* found = nullptr;
    Engine::Get().ForEachObject(
        [&](GameObject& o) {
            if (o.GetComponent(*type)) found = &o;
            return found == nullptr;
        },
        false);
    return found;
}

}  // namespace quill
