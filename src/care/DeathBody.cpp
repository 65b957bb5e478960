/*
 * Two seconds after Start, SpwanMeat checks the body's name, drops meat before the player if it is
 * a stag, then destroys the body whatever the name.
 */
#include "care/DeathBody.h"

#include "platform/core/Engine.h"
#include "platform/services/Debug.h"

namespace quill {

QUILL_COMPONENT(DeathBody)

void DeathBody::Declare(TypeBuilder<DeathBody>& d) {
    d.Field("Meat", &DeathBody::Meat).Field("player", &DeathBody::player).Method("SpwanMeat", &DeathBody::SpwanMeat);
}

void DeathBody::Start() {
    player = Engine::Get().FindWithTag("Player");
    // The string must match the name given to Method in Declare.
    Invoke("SpwanMeat", 2);
}

void DeathBody::SpwanMeat() {
    Engine& engine = Engine::Get();
    const std::string& name = gameObject().name();
    if (name == "STAGDeath(Clone)" || name == "stag") {
        GameObject* p = player.get();
        GameObject* meat = Meat.get();
        if (p && meat) {
            const Transform& t = p->transform();
            // With the player at (10, 0, 5) and forward (0, 0, 1), the meat appears at (10, 1, 8).
            const glm::vec3 at = t.position() + 3.0f * t.forward() + glm::vec3(0, 1, 0);
            engine.Instantiate(*meat, at, QuatFromEuler({-90, 0, 0})).SetActive(true);
        } else {
            Debug::Log("DeathBody: no player or meat template to leave the meat with");
        }
    }
    Debug::Log("Spwn meat");
    engine.Destroy(gameObject());
}

}  // namespace quill
