#pragma once
// A damage carrier of the action kit: a short-lived trigger copied from a template at a strike.
// It hurts every animal it touches once, by its base damage plus the attack values given at
// set-up, and removes itself after its lifetime.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace quill {

class DamageCarrier : public Component {
public:
    float physicalDamage = 100;
    float magicDamage = 0;
    float lifetime = 1.5f;
    std::string side;  // the attacking side's tag; objects of that tag are never hurt
    ObjectRef owner;

    void Setup(float physicalAttack, float magicAttack, std::string sideTag, ObjectRef ownerObject);
    float damage() const { return physicalDamage + magicDamage + physicalAttack_ + magicAttack_; }

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    static void Declare(TypeBuilder<DamageCarrier>& d);

private:
    float physicalAttack_ = 0;
    float magicAttack_ = 0;
    float age_ = 0;
    std::vector<ObjectId> hit_;
};

}  // namespace quill
