/*
 * Each frame an animal either waits to fall or goes after its target: it measures the distance
 * over the ground, then stands, walks or attacks by range. TakeDamage and Update both lead to
 * TryFall, which removes the animal once KillCounter accepts the kill, so two animals that run out
 * of health in one frame fall in different frames.
 */
#include "platform/kits/action/Animal.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/kits/action/KillCounter.h"
#include "platform/media/Animator.h"

namespace quill {

QUILL_COMPONENT(Animal)

void Animal::Declare(TypeBuilder<Animal>& d) {
    d.Field("kind", &Animal::kind)
        .Field("health", &Animal::health)
        .Field("speed", &Animal::speed)
        .Field("sightRange", &Animal::sightRange)
        .Field("attackRange", &Animal::attackRange)
        .Field("attackInterval", &Animal::attackInterval)
        .Field("body", &Animal::body)
        .Field("targetTag", &Animal::targetTag)
        .Field("walkState", &Animal::walkState)
        .Field("attackState", &Animal::attackState)
        .Field("falling", &Animal::falling_)
        .Field("dead", &Animal::dead_)
        .Method("TakeDamage", &Animal::TakeDamage);
}

void Animal::TakeDamage(float amount) {
    if (dead_ || amount <= 0) return;
    health -= amount;
    if (health <= 0) {
        health = 0;
        falling_ = true;
        TryFall();
    }
}

GameObject* Animal::Target() {
    GameObject* t = target_.get();
    if (!t || !t->activeInHierarchy()) {
        // The chosen horse is switched on after the animals wake, so look again until it is found.
        t = Engine::Get().FindWithTag(targetTag);
        target_ = t;
    }
    return t;
}

void Animal::TryFall() {
    // TryCount comes last because a true result has already added the kill; the tests before it
    // keep a healthy or already dead animal from being counted.
    if (!falling_ || dead_ || !KillCounter::TryCount()) return;
    dead_ = true;
    Engine& engine = Engine::Get();
    if (GameObject* templ = body.get()) {
        GameObject& copy = engine.Instantiate(*templ, transform().position(), transform().rotation());
        copy.SetActive(true);
    }
    engine.Destroy(gameObject());
}

void Animal::Update() {
    if (falling_) {
        TryFall();
        return;
    }
    GameObject* target = Target();
    if (!target) return;
    const glm::vec3 here = transform().position();
    glm::vec3 toTarget = target->transform().position() - here;
    // Without the height difference the animal stays level as it turns and walks.
    toTarget.y = 0;
    const float distance = glm::length(toTarget);
    if (distance > sightRange) return;
    auto* animator = GetComponent<Animator>();
    if (distance > 1e-4f) transform().LookAt(here + toTarget);
    if (distance > attackRange) {
        // A cleared timer lets the first attack start in the first frame within range; later ones
        // wait attackInterval.
        attackTimer_ = 0;
        // The cut ends the walk at attackRange: with the defaults, at distance 2.52 a step of 0.05
        // becomes 0.02.
        const float step = std::min(speed * Time::deltaTime(), distance - attackRange);
        transform().SetPosition(here + toTarget / distance * step);
        if (animator) animator->PlayIfNotPlaying(walkState);
        return;
    }
    attackTimer_ -= Time::deltaTime();
    if (attackTimer_ <= 0) {
        attackTimer_ = attackInterval;
        if (animator) animator->Play(attackState);
    }
}

}  // namespace quill
