#pragma once
// End-of-animation handlers of a fade panel: endAnime gives the level its controls back and
// hides the panel; endAnime2 (cut scenes) only hides it.
#include "platform/core/Component.h"

namespace quill {

class fadeAnime : public Component {
public:
    void endAnime();
    void endAnime2();

    static void Declare(TypeBuilder<fadeAnime>& d) {
        d.Method("endAnime", &fadeAnime::endAnime).Method("endAnime2", &fadeAnime::endAnime2);
    }
};

}  // namespace quill
