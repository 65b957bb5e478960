#pragma once
// Shows one cross-promotion button at a time, moving on every 3 seconds of game time.
#include <vector>

#include "platform/core/Component.h"

namespace quill {

class crosspromomanager : public Component {
public:
    static constexpr double kPeriod = 3;

    std::vector<ObjectRef> crosspromobtns;

    void Start() override;
    void Changecrosspromo();

    static void Declare(TypeBuilder<crosspromomanager>& d) {
        d.Field("crosspromobtns", &crosspromomanager::crosspromobtns)
            .Field("count", &crosspromomanager::count)
            .Method("Changecrosspromo", &crosspromomanager::Changecrosspromo);
    }

private:
    int count = 0;
};

}  // namespace quill
