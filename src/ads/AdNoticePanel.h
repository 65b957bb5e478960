#pragma once
// A notice panel that the player closes with its own button (the ad manager's
// "video not available" notice); nothing else deactivates it.
#include "platform/core/Component.h"

namespace quill {

class AdNoticePanel : public Component {
public:
    void BTN_Close();
    static void Declare(TypeBuilder<AdNoticePanel>& d) { d.Method("BTN_Close", &AdNoticePanel::BTN_Close); }
};

}  // namespace quill
