#pragma once
// How the care tasks reach the horse controller kit and the minimap kit: through the kits'
// declared component names (InputEventListener, HorseLocomotion, RiderLocomotion,
// MobileJoystick, MapMarker, PassengerDetails), so the care code depends on the names the
// kits publish and not on their insides.
#include <string_view>

#include <glm/glm.hpp>

namespace quill {

class Component;
class GameObject;

class HorseKitLinks {
public:
    // The first component of the named type on the object, or null.
    static Component* Find(const GameObject* object, std::string_view typeName);
    // Switches the named component of the object on or off; false when it has none.
    static bool SetEnabled(GameObject* object, std::string_view typeName, bool enabled);
    // The horse or rider's controls: its event listener and its locomotion (horse or rider).
    static void SetControls(GameObject* object, bool enabled);
    // Puts the mobile joystick on the object back to rest, so an old push does not carry on.
    static void ReleaseJoystick(GameObject* object);
    // Removes the object's own map marker, if it has one.
    static void RemoveMapMarker(GameObject* object);
    // The first active object in the scene that carries seats (a horse or the cart), or null.
    static GameObject* FindCarrier();
};

}  // namespace quill
