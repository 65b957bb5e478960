#pragma once
// The race's finish: the player's horse crossing it ends the race in the player's favour (the
// horse's end sweep starts), a rival crossing it fails the level 1.2 s later.
#include "platform/core/Component.h"

namespace quill {

class Finish_Line : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    static void Declare(TypeBuilder<Finish_Line>& d);

private:
    Sequence delaytofail();
};

}  // namespace quill
