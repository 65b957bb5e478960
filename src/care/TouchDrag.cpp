/*
 * Follows a finger dragging the soap and turns its strokes into foam, while a separate check on
 * each update watches the fill bar. Pointer down records the grip, drag events do the scrubbing
 * and pointer up ends it. Once the bar is full, a delayed sequence puts the soap away on the
 * washing panel and opens the water step.
 */
#include "care/TouchDrag.h"

#include "care/DogBathing.h"
#include "care/TouchRegions.h"
#include "platform/services/Debug.h"

namespace quill {

QUILL_COMPONENT(TouchDrag)

void TouchDrag::Declare(TypeBuilder<TouchDrag>& d) {
    d.Field("isDragging", &TouchDrag::isDragging)
        .Field("offset", &TouchDrag::offset)
        .Field("arrowswipe", &TouchDrag::arrowswipe)
        .Field("arrowswiping", &TouchDrag::arrowswiping)
        .Field("bubbles", &TouchDrag::bubbles)
        .Field("bubblestwo", &TouchDrag::bubblestwo)
        .Field("bubblesthree", &TouchDrag::bubblesthree)
        .Field("bubblesfour", &TouchDrag::bubblesfour)
        .Field("bubblesfive", &TouchDrag::bubblesfive)
        .Field("bubblessix", &TouchDrag::bubblessix)
        .Field("bubblesseven", &TouchDrag::bubblesseven)
        .Field("bubbleseight", &TouchDrag::bubbleseight)
        .Field("bubblesnine", &TouchDrag::bubblesnine)
        .Field("bubblesten", &TouchDrag::bubblesten)
        .Field("raycastLayerone", &TouchDrag::raycastLayerone)
        .Field("raycastLayertwo", &TouchDrag::raycastLayertwo)
        .Field("raycastLayerthree", &TouchDrag::raycastLayerthree)
        .Field("raycastLayerfour", &TouchDrag::raycastLayerfour)
        .Field("raycastLayerfive", &TouchDrag::raycastLayerfive)
        .Field("raycastLayersix", &TouchDrag::raycastLayersix)
        .Field("raycastLayerseven", &TouchDrag::raycastLayerseven)
        .Field("raycastLayereight", &TouchDrag::raycastLayereight)
        .Field("raycastLayernine", &TouchDrag::raycastLayernine)
        .Field("raycastLayerten", &TouchDrag::raycastLayerten)
        .Field("soap_bar_fill", &TouchDrag::soap_bar_fill)
        .Field("soapsound", &TouchDrag::soapsound)
        .Field("swipingSoap", &TouchDrag::swipingSoap);
}

// The order matters: a position in this array is the region number that Foam uses as well, so the
// two lists must stay in step.
std::array<int, 10> TouchDrag::Masks() const {
    return {raycastLayerone, raycastLayertwo,   raycastLayerthree, raycastLayerfour, raycastLayerfive,
            raycastLayersix, raycastLayerseven, raycastLayereight, raycastLayernine, raycastLayerten};
}

// Hands out pointers to the component's own fields, so they are valid only as long as the
// component is.
std::array<const ObjectRef*, 10> TouchDrag::Foam() const {
    return {&bubbles,    &bubblestwo,   &bubblesthree, &bubblesfour, &bubblesfive,
            &bubblessix, &bubblesseven, &bubbleseight, &bubblesnine, &bubblesten};
}

void TouchDrag::OnPointerDown(const PointerEvent& e) {
    isDragging = true;
    // Keeps the grip: with the element at (100, 50) and the touch at (110, 45) the offset is (-10,
    // 5), and adding it to the pointer gives the element's place again.
    offset = TouchRegions::ElementPosition(*this) - e.position;
}

void TouchDrag::OnPointerUp(const PointerEvent&) { isDragging = false; }

void TouchDrag::OnDrag(const PointerEvent& e) {
    if (GameObject* hint = arrowswipe.get()) hint->SetActive(false);
    // The second hint stays up until a stroke has hit a region. The flag is set further down, so
    // the hint goes away on the next drag event.
    if (GameObject* hint = arrowswiping.get()) hint->SetActive(!swipingSoap);
    if (!isDragging) return;
    const int k = TouchRegions::Scrub(*this, e.position, offset, Masks(), soapsound.get(), soap_bar_fill.get());
    // A negative result means no region was hit; it must not reach the array index below.
    if (k < 0) return;
    swipingSoap = true;
    if (GameObject* foam = Foam()[k]->get()) foam->SetActive(true);
}

void TouchDrag::Update() {
    Image* bar = soap_bar_fill.get();
    if (!bar) return;
    // Dropping below full rearms the check, so a refilled bar is handled again.
    if (bar->fillAmount() != 1.0f) {
        barFullHandled_ = false;
        return;
    }
    // Without this latch a bar that stays full would start a new sequence on every update.
    if (barFullHandled_) return;
    barFullHandled_ = true;
    StartSequence(delaytobar());
}

Sequence TouchDrag::delaytobar() {
    co_await Wait{2.5};
    // Looked up after the wait, since the panel may have gone during those 2.5 s.
    DogBathing* panel = DogBathing::ins.get();
    if (!panel) {
        Debug::Log("TouchDrag: no washing panel to finish the bar on");
        co_return;
    }
    if (GameObject* bar = panel->soapfillingbar.get()) bar->SetActive(false);
    if (GameObject* s = panel->soap.get()) s->SetActive(false);
    panel->PlayBar("barup");
    if (GameObject* button = panel->Water_btn.get())
        if (auto* b = button->GetComponent<Button>()) b->interactable = true;
    if (GameObject* hint = panel->Waterhandimg.get()) hint->SetActive(true);
}

}  // namespace quill
