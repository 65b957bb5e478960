#pragma once
// The washing game's soap: dragged over the body, each target it meets for the first time
// shows its region's foam and adds a tenth to the soap bar; 2.5 s after the bar is full the
// tool bar comes back up with the water button ready.
#include <array>

#include "platform/core/Component.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Ui.h"

namespace quill {

class TouchDrag : public Component {
private:
    bool isDragging = false;
    glm::vec2 offset{0};

public:
    ObjectRef arrowswipe;
    ObjectRef arrowswiping;
    ObjectRef bubbles;
    ObjectRef bubblestwo;
    ObjectRef bubblesthree;
    ObjectRef bubblesfour;
    ObjectRef bubblesfive;
    ObjectRef bubblessix;
    ObjectRef bubblesseven;
    ObjectRef bubbleseight;
    ObjectRef bubblesnine;
    ObjectRef bubblesten;
    int raycastLayerone = 0;  // layer mask
    int raycastLayertwo = 0;
    int raycastLayerthree = 0;
    int raycastLayerfour = 0;
    int raycastLayerfive = 0;
    int raycastLayersix = 0;
    int raycastLayerseven = 0;
    int raycastLayereight = 0;
    int raycastLayernine = 0;
    int raycastLayerten = 0;
    Ref<Image> soap_bar_fill;
    Ref<AudioSource> soapsound;
    bool swipingSoap = false;

    void Update() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    static void Declare(TypeBuilder<TouchDrag>& d);

private:
    Sequence delaytobar();
    std::array<int, 10> Masks() const;
    std::array<const ObjectRef*, 10> Foam() const;

    // Set once the full bar has started its wait, so the wait runs once per full bar.
    bool barFullHandled_ = false;
};

}  // namespace quill
