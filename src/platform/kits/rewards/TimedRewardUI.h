#pragma once
// One tile of the timed reward's choice: its index in the timer's list, its reward, and the
// button that picks it.
#include "platform/core/Component.h"
#include "platform/kits/rewards/Reward.h"
#include "platform/ui/Ui.h"

namespace quill {

class TimedRewardUI : public Component {
public:
    int index = 0;
    Reward reward;
    Ref<Button> button;
    Ref<Text> textReward;
    Ref<Image> imageReward;

    void Awake() override;
    // Shows the reward: "150 Coins", or the unit alone for an amount below 1.
    void Initialize();

    static void Declare(TypeBuilder<TimedRewardUI>& d) {
        d.Field("index", &TimedRewardUI::index)
            .Field("reward", &TimedRewardUI::reward)
            .Field("button", &TimedRewardUI::button)
            .Field("textReward", &TimedRewardUI::textReward)
            .Field("imageReward", &TimedRewardUI::imageReward)
            .Method("Initialize", &TimedRewardUI::Initialize);
    }
};

}  // namespace quill
