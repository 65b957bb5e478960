#pragma once
// The route arrow of a taxi level: faces the horse first, then the level's start target, then,
// once the passenger is on board, its end target. While the one it faces is hidden (the drop-off
// behind the course's checkpoints, the pick-up once picked), it faces the checkpoint shown now;
// with nothing shown to ride to it hides.
#include "platform/core/Component.h"
#include "taxi/PassengerDetails.h"

namespace quill {

class arrow : public Component {
public:
    static inline Ref<arrow> instance;

    ObjectRef startTarget;
    ObjectRef endTarget;

private:
    ObjectRef target;
    int levelIndex = 0;
    Ref<PassengerDetails> horse;
    bool isTargetSet = false;

public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void ChangeTarget();
    void SetFirstTarget();
    GameObject* Target() const { return target.get(); }
    // What the arrow faces now: the target, or the course's shown checkpoint before it.
    GameObject* Goal() const;

    static void Declare(TypeBuilder<arrow>& d) {
        d.Static("instance", &arrow::instance, StaticAccess::ReadOnly)
            .Field("startTarget", &arrow::startTarget)
            .Field("endTarget", &arrow::endTarget)
            .Field("target", &arrow::target)
            .Field("levelIndex", &arrow::levelIndex)
            .Field("horse", &arrow::horse)
            .Field("isTargetSet", &arrow::isTargetSet)
            .Method("ChangeTarget", &arrow::ChangeTarget)
            .Method("SetFirstTarget", &arrow::SetFirstTarget);
    }
};

}  // namespace quill
