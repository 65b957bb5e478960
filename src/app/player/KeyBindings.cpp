#include "app/player/KeyBindings.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "platform/core/Binding.h"
#include "platform/core/Engine.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace quill {

namespace {

// The operation of a click binding: the part after "Type.".
std::string_view OperationOf(std::string_view call) {
    const auto dot = call.rfind('.');
    return dot == std::string_view::npos ? call : call.substr(dot + 1);
}

// A close button's rank, the highest: a dialog's own way out.
constexpr int kCloseRank = 5;

// The level scenes' controllers name their pause panel's buttons without the prefix: the top
// bar's pause, the pause panel's resume and the help panel's close. The menu's reward windows
// and its exit question close through operations of their own.
constexpr BackOperation kBackOperations[] = {{"levelpause", 2},
                                             {"levelresume", 3},
                                             {"info_resume", 3},
                                             {"closewindow", kCloseRank},
                                             {"closereward", kCloseRank},
                                             {"btn_exit_no", kCloseRank},
                                             {"closeavailablerewards", kCloseRank},
                                             {"close", kCloseRank}};

constexpr KeyOperation kKeyOperations[] = {
    {"jump", "Jump"},
    {"gallop", "Gallop"},
    {"gallop", "BTN_Speed"},
    {"fly", "Fly"},
    {"fly", "BTN_Fly"},
    {"fly", "BTN_Fly_2"},
    {"up", "Up"},
    {"up", "BTN_Up"},
    {"down", "Down"},
    {"mount", "Mount"},
    {"mount", "BTN_Mount"},
    {"strike", "AttackFunc"},
    {"confirm", "BTN_Ins_OK"},
    {"confirm", "PhoneCall_OK_BTN"},
    {"confirm", "yesDone"},
    {"confirm", "congratsOk"},
    {"confirm", "congratsOksurv"},
    {"confirm", "PlayNextLevel"},
    {"confirm", "PlayNextLevelSurvivalCare"},
};

}  // namespace

std::span<const BackOperation> BackOperations() { return kBackOperations; }

std::span<const KeyOperation> KeyOperations() { return kKeyOperations; }

int BackRank(std::string_view call) {
    std::string name(OperationOf(call));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    static constexpr std::string_view ranked[] = {"btn_home", "btn_pause", "btn_resume", "btn_back", "btn_close"};
    for (int i = int(std::size(ranked)) - 1; i >= 0; --i)
        if (name.starts_with(ranked[i])) return i + 1;
    for (const auto& [operation, rank] : kBackOperations)
        if (name == operation) return rank;
    return 0;
}

int BackRank(const Button& button) {
    int rank = button.key == "back" ? kCloseRank : 0;
    for (const auto& binding : button.onClick) rank = std::max(rank, BackRank(binding));
    return rank;
}

int BackRank(const Binding& binding) {
    if (OperationOf(binding.call) == "OpenOffers") {
        const bool* opens = binding.arg.As<bool>();
        return opens && !*opens ? kCloseRank : 0;
    }
    return BackRank(binding.call);
}

std::string_view KeyControlOf(std::string_view call) {
    for (const auto& [control, operation] : kKeyOperations)
        if (operation == OperationOf(call)) return control;
    return {};
}

namespace {

// Whether something drawn over the button's centre would take a tap there instead (a panel's
// backdrop over the top bar's pause button, say).
bool Covered(const UiSystem& ui, const Button& button) {
    const auto* rt = button.GetComponent<RectTransform>();
    if (!rt) return false;
    Graphic* hit = ui.HitTest(rt->ScreenRect(ui.screenSize).center());
    for (GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parent()) {
        if (o == &button.gameObject()) return false;
        for (auto& c : o->components())
            if (dynamic_cast<Selectable*>(c.get())) return true;
        if (o->GetComponent<Canvas>()) break;
    }
    return hit != nullptr;
}

}  // namespace

Button* BackButton(Engine& engine) {
    Button* best = nullptr;
    int bestRank = 0;
    // Later in the drawing order is on top, so a tie goes to the later one.
    for (const auto& d : engine.ui().DrawList()) {
        auto* b = d.graphic->GetComponent<Button>();
        if (!b || !b->IsReachable()) continue;
        const int rank = BackRank(*b);
        if (rank > 0 && rank >= bestRank && !Covered(engine.ui(), *b)) {
            best = b;
            bestRank = rank;
        }
    }
    return best;
}

Button* BoundButton(Engine& engine, std::string_view control) {
    if (control.empty()) return nullptr;
    Button* found = nullptr;
    for (const auto& d : engine.ui().DrawList()) {
        auto* b = d.graphic->GetComponent<Button>();
        // A button under a panel (the pause panel over the ride buttons) is not the player's to press.
        if (!b || !b->IsReachable() || Covered(engine.ui(), *b)) continue;
        if (b->key == control) found = b;
        for (const auto& binding : b->onClick)
            if (KeyControlOf(binding.call) == control) found = b;
    }
    return found;
}

glm::vec2 JoystickAxis(bool left, bool right, bool down, bool up) {
    glm::vec2 axis(float(right) - float(left), float(up) - float(down));
    const float length = glm::length(axis);
    return length > 1 ? axis / length : axis;
}

}  // namespace quill
