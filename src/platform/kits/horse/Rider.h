#pragma once
// A figure that can sit on a horse or a cart. While enabled it stands (idle state); disabled,
// it sits. Seat followers switch it off when they take the figure onto a seat.
#include <string>

#include "platform/core/Component.h"
#include "platform/media/Animator.h"

namespace quill {

class Rider : public Component {
public:
    Ref<Animator> animator;
    std::string standState = "R_Idle";
    std::string sitState = "R_Sit";

    void OnEnable() override;
    void OnDisable() override;

    static void Declare(TypeBuilder<Rider>& d) {
        d.Field("animator", &Rider::animator)
            .Field("standState", &Rider::standState)
            .Field("sitState", &Rider::sitState);
    }
};

}  // namespace quill
