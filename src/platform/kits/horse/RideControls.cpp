/*
 * Passes button clicks on to the ridden horse or the rider, and each frame brings the child
 * buttons into line with that horse. Every click and every Update asks Ridden() afresh, so a
 * change of mount needs no rewiring. The look of the Gallop buttons is stored before ShowGallop
 * first runs, because that look is what it restores. After that, buttons are touched only when the
 * horse's state differs from `galloping` or `grounded_`.
 */
#include "platform/kits/horse/RideControls.h"

#include <algorithm>

#include "platform/kits/horse/HorseLocomotion.h"
#include "platform/kits/horse/RiderLocomotion.h"
#include "platform/ui/Ui.h"

namespace quill {
QUILL_COMPONENT(RideControls)

HorseLocomotion* RideControls::Ridden() const {
    // The rider's mount wins over `horse`. Both may be empty, so callers check for null.
    if (RiderLocomotion* r = rider.get(); r && r->mount) return r->mount.get();
    return horse.get();
}

// Looks at direct children only and compares the call's text, not its target. A button with
// several matching bindings is listed once.
std::vector<GameObject*> RideControls::ButtonsCalling(std::initializer_list<std::string_view> calls) const {
    std::vector<GameObject*> found;
    for (int i = 0; i < gameObject().childCount(); ++i) {
        GameObject* child = gameObject().GetChild(i);
        auto* button = child ? child->GetComponent<Button>() : nullptr;
        if (!button) continue;
        const auto bound = [&](const Binding& binding) {
            return std::find(calls.begin(), calls.end(), binding.call) != calls.end();
        };
        if (std::any_of(button->onClick.begin(), button->onClick.end(), bound)) found.push_back(child);
    }
    return found;
}

void RideControls::FindGallopButtons() {
    gallopFound_ = true;
    for (GameObject* child : ButtonsCalling({"RideControls.Gallop"})) {
        GallopButton g{child};
        if (auto* image = child->GetComponent<Image>()) g.color = image->color;
        if (auto* label = child->GetComponentInChildren<Text>(true)) g.label = label->text;
        gallopButtons_.push_back(std::move(g));
    }
}

void RideControls::ShowGallop() {
    const HorseLocomotion* h = Ridden();
    const bool on = h && h->galloping;
    if (on == galloping) return;
    galloping = on;
    // Each colour channel goes 30% of the way to white, so 0.5 becomes 0.65.
    for (const GallopButton& g : gallopButtons_) {
        GameObject* b = g.button.get();
        if (!b) continue;
        // Lit: the scene's colour brightened and made solid; off, as the scene made it.
        if (auto* image = b->GetComponent<Image>())
            image->color = on ? glm::vec4(glm::mix(glm::vec3(g.color), glm::vec3(1), 0.3f), 1) : g.color;
        if (auto* label = b->GetComponentInChildren<Text>(true)) label->text = on ? "Galloping" : g.label;
    }
}

void RideControls::Update() {
    // The Gallop buttons are looked up once, on the first frame, after every Start.
    if (!gallopFound_) FindGallopButtons();
    ShowGallop();
    const HorseLocomotion* h = Ridden();
    // No horse counts as not grounded, which brings the put-away buttons back.
    const bool grounded = h && !h->canFly;
    if (grounded == grounded_) return;
    grounded_ = grounded;
    if (!grounded) {
        for (const ObjectRef& b : putAway_)
            if (b) b->SetActive(true);
        putAway_.clear();
        return;
    }
    for (GameObject* child : ButtonsCalling({"RideControls.Up", "RideControls.Down"})) {
        // A button that was already hidden is not recorded, so the restore above never shows one
        // that something else had hidden.
        if (!child->activeSelf()) continue;
        child->SetActive(false);
        putAway_.emplace_back(child);
    }
}

void RideControls::Gallop() {
    if (auto* h = Ridden()) h->Gallop();
}
void RideControls::Jump() {
    if (auto* h = Ridden()) h->Jump();
}
void RideControls::Fly() {
    if (auto* h = Ridden()) h->Fly();
}
void RideControls::Up() {
    if (auto* h = Ridden()) h->Up();
}
void RideControls::Down() {
    if (auto* h = Ridden()) h->Down();
}
void RideControls::Mount() {
    if (auto* r = rider.get()) r->Mount();
}

}  // namespace quill
