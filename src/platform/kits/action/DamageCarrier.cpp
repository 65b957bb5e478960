/*
 * A carrier ages in Update until it destroys itself, and meanwhile each trigger contact is traced
 * to an Animal and filtered before damage() is applied. Setup supplies the attack values and the
 * side to spare; without it only the base damage counts and an empty side spares nobody.
 */
#include "platform/kits/action/DamageCarrier.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/kits/action/Animal.h"
#include "platform/physics/Collider.h"

namespace quill {

QUILL_COMPONENT(DamageCarrier)

void DamageCarrier::Declare(TypeBuilder<DamageCarrier>& d) {
    // Setup takes four values, so only code calls it.
    d.Field("physicalDamage", &DamageCarrier::physicalDamage)
        .Field("magicDamage", &DamageCarrier::magicDamage)
        .Field("lifetime", &DamageCarrier::lifetime)
        .Field("side", &DamageCarrier::side)
        .Field("owner", &DamageCarrier::owner)
        .Field("age", &DamageCarrier::age_);
}

void DamageCarrier::Setup(float physicalAttack, float magicAttack, std::string sideTag, ObjectRef ownerObject) {
    physicalAttack_ = physicalAttack;
    magicAttack_ = magicAttack;
    side = std::move(sideTag);
    owner = ownerObject;
}

void DamageCarrier::Update() {
    age_ += Time::deltaTime();
    if (age_ >= lifetime) Engine::Get().Destroy(gameObject());
}

void DamageCarrier::OnTriggerEnter(Collider& other) {
    // A contact that still arrives after the lifetime has run out does no harm.
    if (age_ >= lifetime) return;
    Animal* animal = other.gameObject().GetComponentInParent<Animal>();
    if (!animal || animal->dead()) return;
    GameObject& target = animal->gameObject();
    if (!side.empty() && target.CompareTag(side)) return;
    // Several colliders below one animal lead to the same object, so its id is remembered and
    // later contacts are ignored.
    if (std::find(hit_.begin(), hit_.end(), target.id()) != hit_.end()) return;
    hit_.push_back(target.id());
    animal->TakeDamage(damage());
}

}  // namespace quill
