/*
 * Runs the soap and water steps of a washing panel. Each pick disables its own button, plays the
 * tool bar's barlow state and hides its hint, then starts a sequence that shows the tool and its
 * progress bar 0.8 s later. Neither pick checks that the other has happened, so their order rests
 * on which button can be pressed.
 */
#include "care/DogBathing.h"

#include "platform/media/Animator.h"
#include "platform/ui/Ui.h"

namespace quill {

QUILL_COMPONENT(DogBathing)

void DogBathing::Declare(TypeBuilder<DogBathing>& d) {
    d.Field("PickBar", &DogBathing::PickBar)
        .Field("Soap_btn", &DogBathing::Soap_btn)
        .Field("Soaphandimg", &DogBathing::Soaphandimg)
        .Field("Water_btn", &DogBathing::Water_btn)
        .Field("Waterhandimg", &DogBathing::Waterhandimg)
        .Field("swipehand", &DogBathing::swipehand)
        .Field("soap", &DogBathing::soap)
        .Field("soapfillingbar", &DogBathing::soapfillingbar)
        .Field("waterfillingbar", &DogBathing::waterfillingbar)
        .Field("waterpipe", &DogBathing::waterpipe)
        .Field("HitobjectsSoap", &DogBathing::HitobjectsSoap)
        .Field("HitobjectsWater", &DogBathing::HitobjectsWater)
        .Static("ins", &DogBathing::ins, StaticAccess::ReadOnly)
        .Method("dog_soapPick", &DogBathing::dog_soapPick)
        .Method("water_Pick", &DogBathing::water_Pick);
}

namespace {
void SetInteractable(const ObjectRef& o, bool on) {
    if (GameObject* g = o.get())
        if (auto* button = g->GetComponent<Button>()) button->interactable = on;
}
}  // namespace

void DogBathing::Awake() { ins = this; }

void DogBathing::PlayBar(const char* state) const {
    if (GameObject* bar = PickBar.get())
        if (auto* animator = bar->GetComponent<Animator>()) animator->Play(state);
}

void DogBathing::dog_soapPick() {
    // Disabling the button first keeps a second press from starting another Delay during the wait.
    SetInteractable(Soap_btn, false);
    PlayBar("barlow");
    SetShown(Soaphandimg, false);
    StartSequence(Delay());
}

Sequence DogBathing::Delay() {
    co_await Wait{0.8};
    SetShown(soap, true);
    SetShown(soapfillingbar, true);
}

void DogBathing::water_Pick() {
    SetInteractable(Water_btn, false);
    // The hit objects change over before the wait, so the water targets are already in place when
    // the pipe appears 0.8 s later.
    SetShown(HitobjectsWater, true);
    SetShown(HitobjectsSoap, false);
    PlayBar("barlow");
    SetShown(Waterhandimg, false);
    StartSequence(Delaytowater());
}

Sequence DogBathing::Delaytowater() {
    co_await Wait{0.8};
    SetShown(waterpipe, true);
    SetShown(waterfillingbar, true);
}

}  // namespace quill
