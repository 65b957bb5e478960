#pragma once
// The consent gate over the menu: accepted once, never shown again until a reset of progress.
#include "platform/core/Component.h"

namespace quill {

class PrivacyPolicy : public Component {
public:
    void Awake() override;
    void AcceptPolicy();
    void Exit();

    static void Declare(TypeBuilder<PrivacyPolicy>& d) {
        d.Method("AcceptPolicy", &PrivacyPolicy::AcceptPolicy).Method("Exit", &PrivacyPolicy::Exit);
    }
};

}  // namespace quill
