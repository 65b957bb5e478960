/*
 * Lets a panel's close button deactivate the panel's own game object.
 */
#include "ads/AdNoticePanel.h"

#include "platform/core/GameObject.h"

namespace quill {
QUILL_COMPONENT(AdNoticePanel)

void AdNoticePanel::BTN_Close() { gameObject().SetActive(false); }

}  // namespace quill
