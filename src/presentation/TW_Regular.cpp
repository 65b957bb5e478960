#include "presentation/TW_Regular.h"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

#include "platform/media/AudioSource.h"
#include "platform/services/Debug.h"
#include "platform/ui/Ui.h"

namespace quill {

QUILL_COMPONENT(TW_Regular)

namespace {

// Texts are UTF-8; typing goes by characters, so a multi-byte letter never shows half-typed.
// A stray byte that starts no valid sequence counts as a character of its own.
std::vector<std::string_view> SplitCharacters(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if ((lead >> 5) == 0x6)
            length = 2;
        else if ((lead >> 4) == 0xE)
            length = 3;
        else if ((lead >> 3) == 0x1E)
            length = 4;
        if (i + length > text.size()) length = 1;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                length = 1;
                break;
            }
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace

const std::string& TW_Regular::CurrentPointerSymbol() const {
    static const std::string none;
    return pointer >= 1 && pointer < int(PointerSymbols.size()) ? PointerSymbols[std::size_t(pointer)] : none;
}

void TW_Regular::Awake() {
    if (auto* label = GetComponent<Text>())
        ORIGINAL_TEXT = label->text;
    else
        Debug::Log(fmt::format("TW_Regular: {} needs a Text on the same object", PathOf(&gameObject())));
}

void TW_Regular::Start() {
    if (auto* label = GetComponent<Text>()) label->text.clear();
    if (!tiksound.empty() && !GetComponent<AudioSource>())
        Debug::Log(fmt::format("TW_Regular: {} has a tick sound but no AudioSource to play it", PathOf(&gameObject())));
    if (LaunchOnStart) {
        start = true;
        time = 0;
        сharIndex = 0;
    }
}

void TW_Regular::Update() {
    if (!start || stepRunning_) return;
    StartSequence(TypingStep(ORIGINAL_TEXT.find('\n') != std::string::npos));
}

void TW_Regular::StartTypewriter() {
    start = true;
    time = 0;
    сharIndex = 0;
}

void TW_Regular::SkipTypewriter() {
    // An empty text has no last character to jump to; the index would point before the text.
    const int length = int(SplitCharacters(ORIGINAL_TEXT).size());
    if (length == 0) return;
    сharIndex = length - 1;
}

Sequence TW_Regular::TypingStep(bool withLineBreaks) {
    start = false;
    const std::string full = ORIGINAL_TEXT;
    const auto characters = SplitCharacters(full);
    const int n = int(characters.size());
    if (сharIndex >= n + 1) {
        // Typing is over. When a shorter text was set while typing, the index has passed its end
        // before it was ever shown: show it whole rather than leave the old half-typed text.
        if (auto* label = GetComponent<Text>(); label && label->text != full) label->text = full;
        co_return;
    }

    // The index is only ever moved by this component, but a scene or a test may write it.
    const int typed = std::clamp(сharIndex, 0, n);
    std::vector<std::string_view> shown(characters.begin(), characters.begin() + typed);
    if (typed < n) {
        const std::string& symbol = CurrentPointerSymbol();
        if (!symbol.empty()) shown.push_back(symbol);
        // The filler is as long as the untyped rest minus the pointer, so the total stays n.
        const int fillerLength = n - int(symbol.empty() ? 0 : 1);
        for (int i = typed; i < fillerLength; ++i) shown.push_back(" ");
    }
    if (withLineBreaks) {
        n_l_list.clear();
        for (int i = 0; i < n; ++i)
            if (characters[std::size_t(i)] == "\n") n_l_list.push_back(i);
        // Positions are those of the full text, not shifted by breaks inserted before them:
        // that is the layout the scenes were made with.
        for (int p : n_l_list) {
            if (p < typed) continue;
            const auto at = std::min<std::ptrdiff_t>(p, std::ptrdiff_t(shown.size()));
            shown.insert(shown.begin() + at, "\n");
        }
    }
    std::string out;
    for (auto part : shown) out += part;
    if (auto* label = GetComponent<Text>()) label->text = out;

    time += 1;
    if (!withLineBreaks && !tiksound.empty())
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(tiksound, 0.9f);

    stepRunning_ = true;
    co_await Wait{0.01};
    stepRunning_ = false;

    if (time == float(timeOut)) {
        time = 0;
        сharIndex += 1;
    }
    start = true;
}

}  // namespace quill
