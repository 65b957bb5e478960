#include "app/player/KeyBindings.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace quill {

int BackRank(std::string_view call) {
    const auto dot = call.rfind('.');
    std::string name(dot == std::string_view::npos ? call : call.substr(dot + 1));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    static constexpr std::string_view ranked[] = {"btn_home", "btn_pause", "btn_resume", "btn_back", "btn_close"};
    for (int i = int(std::size(ranked)) - 1; i >= 0; --i)
        if (name.starts_with(ranked[i])) return i + 1;
    // The level scenes' controllers name their pause panel's buttons without the prefix: the
    // top bar's pause, the pause panel's resume and the help panel's close.
    // The menu's reward windows and its exit question close through operations of their own.
    static constexpr std::pair<std::string_view, int> levelOperations[] = {
        {"levelpause", 2},  {"levelresume", 3}, {"info_resume", 3},          {"closewindow", 5},
        {"closereward", 5}, {"btn_exit_no", 5}, {"closeavailablerewards", 5}};
    for (const auto& [operation, rank] : levelOperations)
        if (name == operation) return rank;
    return 0;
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
        int rank = 0;
        for (const auto& binding : b->onClick) rank = std::max(rank, BackRank(binding.call));
        if (rank > 0 && rank >= bestRank && !Covered(engine.ui(), *b)) {
            best = b;
            bestRank = rank;
        }
    }
    return best;
}

Button* BoundButton(Engine& engine, std::string_view operation) {
    Button* found = nullptr;
    for (const auto& d : engine.ui().DrawList()) {
        auto* b = d.graphic->GetComponent<Button>();
        // A button under a panel (the pause panel over the ride buttons) is not the player's to press.
        if (!b || !b->IsReachable() || Covered(engine.ui(), *b)) continue;
        for (const auto& binding : b->onClick) {
            const auto dot = binding.call.rfind('.');
            if (std::string_view(binding.call).substr(dot == std::string::npos ? 0 : dot + 1) == operation) found = b;
        }
    }
    return found;
}

std::string_view RideOperation(std::string_view control) {
    static constexpr std::pair<std::string_view, std::string_view> table[] = {
        {"jump", "Jump"}, {"gallop", "Gallop"}, {"fly", "Fly"},          {"up", "Up"},
        {"down", "Down"}, {"mount", "Mount"},   {"strike", "AttackFunc"}};
    for (const auto& [name, op] : table)
        if (name == control) return op;
    return {};
}

glm::vec2 JoystickAxis(bool left, bool right, bool down, bool up) {
    glm::vec2 axis(float(right) - float(left), float(up) - float(down));
    const float length = glm::length(axis);
    return length > 1 ? axis / length : axis;
}

}  // namespace quill
