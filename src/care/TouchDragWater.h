#pragma once
// The washing game's hose: dragged over the body, each rinsing target it meets for the first
// time washes its region's foam away, shows the water there and adds a tenth to the water bar.
// A full bar hides the hose at once and shows the completion particles 2.5 s later.
#include <array>

#include "platform/core/Component.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Ui.h"

namespace quill {

class TouchDragWater : public Component {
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
    ObjectRef waterbubbles;
    ObjectRef waterbubblestwo;
    ObjectRef waterbubblesthree;
    ObjectRef waterbubblesfour;
    ObjectRef waterbubblesfive;
    ObjectRef waterbubblessix;
    ObjectRef waterbubblesseven;
    ObjectRef waterbubbleseight;
    ObjectRef waterbubblesnine;
    ObjectRef waterbubblesten;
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
    Ref<Image> water_bar_fill;
    ObjectRef MCParticles;
    Ref<AudioSource> usewatersound;
    bool swipingWater = false;

    void Update() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    static void Declare(TypeBuilder<TouchDragWater>& d);

private:
    Sequence delaytobar();
    std::array<int, 10> Masks() const;
    std::array<const ObjectRef*, 10> Foam() const;
    std::array<const ObjectRef*, 10> WaterEffects() const;
    // Set once the full bar has started its wait, so the wait runs once per full bar.
    bool barFullHandled_ = false;
};

}  // namespace quill
