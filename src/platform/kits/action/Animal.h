#pragma once
// An enemy animal of the action kit (stag, wolf, boar): it walks toward the object tagged
// `targetTag` when it is within sight, attacks when it is close, and falls when its health runs
// out: the kill counter rises by one and a copy of its body template takes its place. Its
// animator plays `walkState` while it walks and `attackState` at each attack.
#include <string>

#include "platform/core/Component.h"

namespace quill {

class Animal : public Component {
public:
    std::string kind = "stag";
    float health = 100;
    float speed = 3;           // units a second
    float sightRange = 40;     // it starts walking when the player is this close
    float attackRange = 2.5f;  // and attacks from this distance
    float attackInterval = 1.5f;
    ObjectRef body;  // template of the fallen body, copied where the animal falls
    std::string targetTag = "Player";
    std::string walkState = "A_Walk";
    std::string attackState = "A_Attack";

    void TakeDamage(float amount);
    bool dead() const { return dead_; }

    void Update() override;
    static void Declare(TypeBuilder<Animal>& d);

private:
    GameObject* Target();
    void TryFall();

    ObjectRef target_;
    float attackTimer_ = 0;
    bool falling_ = false;  // health is gone; waits for a frame in which it may count
    bool dead_ = false;
};

}  // namespace quill
