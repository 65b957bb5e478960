/*
 * Turns drags into rinsed regions and watches the bar they fill. OnPointerDown starts a drag, and
 * OnDrag hands the finger to TouchRegions::Scrub, whose returned index picks the foam to hide and
 * the water effect to show. Masks, Foam and WaterEffects share that index, so their orders must
 * agree. Update checks the bar separately from the drag; once it is full, it hides the hose image
 * and starts delaytobar, which finishes the game after a wait unless it is too late for success.
 */
#include "care/TouchDragWater.h"

#include "care/DogBathing.h"
#include "care/GameManagerSurvivalCare.h"
#include "care/TouchRegions.h"
#include "platform/services/Debug.h"

namespace quill {

QUILL_COMPONENT(TouchDragWater)

void TouchDragWater::Declare(TypeBuilder<TouchDragWater>& d) {
    d.Field("isDragging", &TouchDragWater::isDragging)
        .Field("offset", &TouchDragWater::offset)
        .Field("arrowswipe", &TouchDragWater::arrowswipe)
        .Field("arrowswiping", &TouchDragWater::arrowswiping)
        .Field("bubbles", &TouchDragWater::bubbles)
        .Field("bubblestwo", &TouchDragWater::bubblestwo)
        .Field("bubblesthree", &TouchDragWater::bubblesthree)
        .Field("bubblesfour", &TouchDragWater::bubblesfour)
        .Field("bubblesfive", &TouchDragWater::bubblesfive)
        .Field("bubblessix", &TouchDragWater::bubblessix)
        .Field("bubblesseven", &TouchDragWater::bubblesseven)
        .Field("bubbleseight", &TouchDragWater::bubbleseight)
        .Field("bubblesnine", &TouchDragWater::bubblesnine)
        .Field("bubblesten", &TouchDragWater::bubblesten)
        .Field("waterbubbles", &TouchDragWater::waterbubbles)
        .Field("waterbubblestwo", &TouchDragWater::waterbubblestwo)
        .Field("waterbubblesthree", &TouchDragWater::waterbubblesthree)
        .Field("waterbubblesfour", &TouchDragWater::waterbubblesfour)
        .Field("waterbubblesfive", &TouchDragWater::waterbubblesfive)
        .Field("waterbubblessix", &TouchDragWater::waterbubblessix)
        .Field("waterbubblesseven", &TouchDragWater::waterbubblesseven)
        .Field("waterbubbleseight", &TouchDragWater::waterbubbleseight)
        .Field("waterbubblesnine", &TouchDragWater::waterbubblesnine)
        .Field("waterbubblesten", &TouchDragWater::waterbubblesten)
        .Field("raycastLayerone", &TouchDragWater::raycastLayerone)
        .Field("raycastLayertwo", &TouchDragWater::raycastLayertwo)
        .Field("raycastLayerthree", &TouchDragWater::raycastLayerthree)
        .Field("raycastLayerfour", &TouchDragWater::raycastLayerfour)
        .Field("raycastLayerfive", &TouchDragWater::raycastLayerfive)
        .Field("raycastLayersix", &TouchDragWater::raycastLayersix)
        .Field("raycastLayerseven", &TouchDragWater::raycastLayerseven)
        .Field("raycastLayereight", &TouchDragWater::raycastLayereight)
        .Field("raycastLayernine", &TouchDragWater::raycastLayernine)
        .Field("raycastLayerten", &TouchDragWater::raycastLayerten)
        .Field("water_bar_fill", &TouchDragWater::water_bar_fill)
        .Field("MCParticles", &TouchDragWater::MCParticles)
        .Field("usewatersound", &TouchDragWater::usewatersound)
        .Field("swipingWater", &TouchDragWater::swipingWater);
}

// A mask's position here is its region index. Scrub reports the first mask that is met, so where
// two masks cover the same layer the earlier one wins.
std::array<int, 10> TouchDragWater::Masks() const {
    return {raycastLayerone, raycastLayertwo,   raycastLayerthree, raycastLayerfour, raycastLayerfive,
            raycastLayersix, raycastLayerseven, raycastLayereight, raycastLayernine, raycastLayerten};
}

// Entry k is the foam of mask k. Pointers to the fields are returned, so they hold only as long as
// this component does.
std::array<const ObjectRef*, 10> TouchDragWater::Foam() const {
    return {&bubbles,    &bubblestwo,   &bubblesthree, &bubblesfour, &bubblesfive,
            &bubblessix, &bubblesseven, &bubbleseight, &bubblesnine, &bubblesten};
}

std::array<const ObjectRef*, 10> TouchDragWater::WaterEffects() const {
    return {&waterbubbles,    &waterbubblestwo,   &waterbubblesthree, &waterbubblesfour, &waterbubblesfive,
            &waterbubblessix, &waterbubblesseven, &waterbubbleseight, &waterbubblesnine, &waterbubblesten};
}

void TouchDragWater::OnPointerDown(const PointerEvent& e) {
    isDragging = true;
    // Keeps the gap between the pivot and the finger for the whole drag: a pivot at (300, 200)
    // pressed at (310, 190) gives (-10, 10), which Scrub receives with each later finger position.
    offset = TouchRegions::ElementPosition(*this) - e.position;
}

void TouchDragWater::OnPointerUp(const PointerEvent&) { isDragging = false; }

void TouchDragWater::OnDrag(const PointerEvent& e) {
    if (GameObject* hint = arrowswipe.get()) hint->SetActive(false);
    // The second hint stays up until a region has been rinsed. The flag is set further down, so
    // the drag event that makes the first hit still shows the hint and the next one hides it.
    if (GameObject* hint = arrowswiping.get()) hint->SetActive(!swipingWater);
    if (!isDragging) return;
    const int k = TouchRegions::Scrub(*this, e.position, offset, Masks(), usewatersound.get(), water_bar_fill.get());
    // Must come before the arrays are indexed: -1 means the finger is over no region or there is
    // no main camera.
    if (k < 0) return;
    swipingWater = true;
    if (GameObject* foam = Foam()[k]->get()) foam->SetActive(false);
    if (GameObject* water = WaterEffects()[k]->get()) water->SetActive(true);
}

void TouchDragWater::Update() {
    Image* bar = water_bar_fill.get();
    if (!bar) return;
    // A bar that is not full re-arms the latch, so one that is emptied and filled again runs the
    // ending again.
    if (bar->fillAmount() != 1.0f) {
        barFullHandled_ = false;
        return;
    }
    if (barFullHandled_) return;
    // Set before the sequence starts, because the bar can stay full through the wait and the
    // following frames would otherwise start more sequences.
    barFullHandled_ = true;
    // Disables the pipe's Image component and leaves its object active. A missing panel, pipe or
    // image skips this step, and the wait still starts.
    if (DogBathing* panel = DogBathing::ins.get())
        if (GameObject* pipe = panel->waterpipe.get())
            if (auto* image = pipe->GetComponent<Image>()) image->SetEnabled(false);
    StartSequence(delaytobar());
}

Sequence TouchDragWater::delaytobar() {
    co_await Wait{2.5};
    // The completion particles are the level's success: none once it has failed or completed.
    if (GameManagerSurvivalCare::TooLateForSuccess()) co_return;
    // Looked up again after the wait, since the panel may have gone in the meantime. Without it
    // the filling bar is not hidden and the particles are not shown.
    DogBathing* panel = DogBathing::ins.get();
    if (!panel) {
        Debug::Log("TouchDragWater: no washing panel to finish the bar on");
        co_return;
    }
    if (GameObject* bar = panel->waterfillingbar.get()) bar->SetActive(false);
    if (GameObject* particles = MCParticles.get()) particles->SetActive(true);
}

}  // namespace quill
