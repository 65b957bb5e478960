#pragma once
// The ride buttons of a control canvas: gallop, jump, fly, up, down and mount act on the
// horse being ridden (the rider's mount), or on `horse` when the scene leads one directly.
// While that horse cannot fly (a draft horse with its cart), the canvas's Up and Down buttons
// are put away, and come back with a horse that can. Gallop is a toggle, and its button shows
// it: lit, and labelled "Galloping", while the horse gallops.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/kits/horse/HorseLocomotion.h"
#include "platform/kits/horse/RiderLocomotion.h"

namespace quill {

class RideControls : public Component {
public:
    Ref<RiderLocomotion> rider;
    Ref<HorseLocomotion> horse;
    // Whether the ridden horse gallops, as the Gallop buttons show it.
    bool galloping = false;

    void Update() override;
    void Gallop();
    void Jump();
    void Fly();
    void Up();
    void Down();
    void Mount();
    HorseLocomotion* Ridden() const;

    static void Declare(TypeBuilder<RideControls>& d) {
        d.Field("rider", &RideControls::rider)
            .Field("horse", &RideControls::horse)
            .Field("galloping", &RideControls::galloping)
            .Method("Gallop", &RideControls::Gallop)
            .Method("Jump", &RideControls::Jump)
            .Method("Fly", &RideControls::Fly)
            .Method("Up", &RideControls::Up)
            .Method("Down", &RideControls::Down)
            .Method("Mount", &RideControls::Mount);
    }

private:
    // This object's children whose button has a click bound to one of `calls`, in order.
    std::vector<GameObject*> ButtonsCalling(std::initializer_list<std::string_view> calls) const;
    void FindGallopButtons();
    // Lights the Gallop buttons while the ridden horse gallops.
    void ShowGallop();
    std::vector<ObjectRef> putAway_;  // the climb and descend buttons this put away
    // The Gallop buttons with the colour and label the scene gave them.
    struct GallopButton {
        ObjectRef button;
        glm::vec4 color{1};
        std::string label;
    };
    std::vector<GallopButton> gallopButtons_;
    bool gallopFound_ = false;
    bool grounded_ = false;
};

}  // namespace quill
