/*
 * Finds the kit component a request concerns on the object it is given and acts on it if it is
 * there. A null object or a missing component makes the request do nothing, so callers need no
 * checks of their own. FindCarrier searches the scene instead and may return null.
 */
#include "care/HorseKitLinks.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/kits/horse/HorseLocomotion.h"
#include "platform/kits/horse/InputEventListener.h"
#include "platform/kits/horse/MobileJoystick.h"
#include "platform/kits/horse/RiderLocomotion.h"
#include "platform/kits/minimap/MapMarker.h"
#include "taxi/PassengerDetails.h"

namespace quill {

namespace {
template <class T>
void Switch(GameObject* object, bool enabled) {
    if (T* c = object->GetComponent<T>()) c->SetEnabled(enabled);
}
}  // namespace

void HorseKitLinks::SetListener(GameObject* object, bool enabled) {
    if (object) Switch<InputEventListener>(object, enabled);
}

void HorseKitLinks::SetControls(GameObject* object, bool enabled) {
    if (!object) return;
    Switch<InputEventListener>(object, enabled);
    // The two locomotion types are looked up separately, so a horse without RiderLocomotion and a
    // rider without HorseLocomotion can both go through this one call.
    Switch<HorseLocomotion>(object, enabled);
    Switch<RiderLocomotion>(object, enabled);
}

void HorseKitLinks::ReleaseJoystick(GameObject* object) {
    if (!object) return;
    if (auto* stick = object->GetComponent<MobileJoystick>()) stick->Release();
}

void HorseKitLinks::RemoveMapMarker(GameObject* object) {
    if (!object) return;
    // The marker component is what gets destroyed, not the object that carries it.
    if (auto* marker = object->GetComponent<MapMarker>()) Engine::Get().Destroy(*marker);
}

GameObject* HorseKitLinks::FindCarrier() {
    auto* seats = Engine::Get().FindObjectOfType<PassengerDetails>(false);
    return seats ? &seats->gameObject() : nullptr;
}

}  // namespace quill
