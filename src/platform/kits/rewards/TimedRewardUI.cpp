/*
 * Fills the tile's label and picture from its reward; missing widgets are skipped, and an empty
 * sprite name leaves the picture unchanged.
 */
#include "platform/kits/rewards/TimedRewardUI.h"

#include <fmt/format.h>

namespace quill {

QUILL_COMPONENT(TimedRewardUI)

void TimedRewardUI::Awake() {
    if (!button) button = GetComponent<Button>();
}

void TimedRewardUI::Initialize() {
    if (textReward)
        textReward->text = reward.reward < 1 ? reward.unit : fmt::format("{} {}", reward.reward, reward.unit);
    if (imageReward && !reward.sprite.empty()) imageReward->sprite = reward.sprite;
}

}  // namespace quill
