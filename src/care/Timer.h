#pragma once
// The countdown of the timed care levels: it counts down in scaled time, shows what is left as
// "MM : SS", and fails the level once when it reaches zero.
#include "platform/core/Component.h"
#include "platform/ui/Ui.h"

namespace quill {

class Timer : public Component {
public:
    float timerleft = 0;
    Ref<Text> timertxt;
    bool timeron = false;

    void Start() override;
    void Update() override;
    static void Declare(TypeBuilder<Timer>& d);

private:
    void updatetimer(float currenttime);
};

}  // namespace quill
