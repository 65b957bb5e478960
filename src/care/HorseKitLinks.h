#pragma once
// What the care tasks ask of the horse controller kit and the minimap kit, in one place: the
// controls of a horse or the rider (its event listener and its locomotion), the joystick's push,
// the map markers, and the carrier with seats that the route arrow looks for first.
#include <glm/glm.hpp>

namespace quill {

class GameObject;

class HorseKitLinks {
public:
    // The object's event listener alone.
    static void SetListener(GameObject* object, bool enabled);
    // The object's event listener and its locomotion (a horse's or the rider's).
    static void SetControls(GameObject* object, bool enabled);
    // Lets go of the mobile joystick on the object: a key still held or a finger still on the
    // stick moves nothing until the player presses again.
    static void ReleaseJoystick(GameObject* object);
    // Removes the object's own map marker, if it has one.
    static void RemoveMapMarker(GameObject* object);
    // The first active object in the scene that carries seats (a horse or the cart), or null.
    static GameObject* FindCarrier();
};

}  // namespace quill
