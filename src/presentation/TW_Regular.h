#pragma once
// Types a UI text out character by character, with an optional pointer symbol at the typing
// position and an optional tick. The shown string keeps the full text's length (and, for
// texts with line breaks, its line structure) while typing, so the laid-out text never
// reflows as characters appear.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace quill {

class TW_Regular : public Component {
public:
    bool LaunchOnStart = true;
    int timeOut = 1;
    int pointer = 0;
    std::string ORIGINAL_TEXT;
    std::string tiksound;
    float time = 0;
    int сharIndex = 0;
    bool start = false;
    std::vector<int> n_l_list;

    // Entry 0 stands for "no pointer" and is never shown itself.
    static inline const std::vector<std::string> PointerSymbols{"None", "<", "_", "|", ">"};

    void StartTypewriter();
    void SkipTypewriter();

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Declare(TypeBuilder<TW_Regular>& d) {
        d.Field("LaunchOnStart", &TW_Regular::LaunchOnStart)
            .Field("timeOut", &TW_Regular::timeOut)
            .Field("pointer", &TW_Regular::pointer)
            .Field("ORIGINAL_TEXT", &TW_Regular::ORIGINAL_TEXT)
            .Field("tiksound", &TW_Regular::tiksound)
            .NamesClip()
            .Field("time", &TW_Regular::time)
            .Field("сharIndex", &TW_Regular::сharIndex)
            .Field("start", &TW_Regular::start)
            .Field("n_l_list", &TW_Regular::n_l_list)
            .Static("PointerSymbols", &TW_Regular::PointerSymbols)
            .Method("StartTypewriter", &TW_Regular::StartTypewriter)
            .Method("SkipTypewriter", &TW_Regular::SkipTypewriter);
    }

private:
    Sequence TypingStep(bool withLineBreaks);
    const std::string& CurrentPointerSymbol() const;
    // A step is between its wait and its end; a restart while it waits must not start a
    // second chain of steps beside it.
    bool stepRunning_ = false;
};

}  // namespace quill
