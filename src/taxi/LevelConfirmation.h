#pragma once
// The free-ride confirmation dialog: Yes takes the errand of the waiting pick-up point, No
// leaves it waiting.
#include <vector>

#include "platform/core/Component.h"

namespace quill {

class LevelConfirmation : public Component {
public:
    static inline Ref<LevelConfirmation> Level_ins;

    std::vector<ObjectRef> LevelPicks;
    int indLevel = 0;

    void Awake() override { Level_ins = this; }
    void SetLevel(int n) { indLevel = n; }
    void yesDone();
    void NoGame();

    static void Declare(TypeBuilder<LevelConfirmation>& d) {
        d.Static("Level_ins", &LevelConfirmation::Level_ins, StaticAccess::ReadOnly)
            .Field("LevelPicks", &LevelConfirmation::LevelPicks)
            .Field("indLevel", &LevelConfirmation::indLevel)
            .Method("SetLevel", &LevelConfirmation::SetLevel)
            .Method("yesDone", &LevelConfirmation::yesDone)
            .Method("NoGame", &LevelConfirmation::NoGame);
    }

private:
    class Pickup* Waiting() const;
};

}  // namespace quill
