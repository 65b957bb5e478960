#pragma once
// What the keyboard stands in for on a desktop: the arrow keys or WASD are the mobile
// joystick, Escape is the phone's back key, which presses the current panel's own close, back,
// resume, pause or home button, Enter presses the current panel's OK or continue button, and
// the ride keys press the ride buttons on screen.
#include <span>
#include <string_view>

#include <glm/glm.hpp>

namespace quill {

struct Binding;
class Button;
class Engine;

// 0 when the operation is no back-like button operation, else its rank (higher wins): an
// operation whose name, after "Type.", starts with BTN_Close, BTN_Back, BTN_Resume, BTN_Pause
// or BTN_Home, in any letter case, or one of BackOperations().
int BackRank(std::string_view call);
// As above for a click binding, whose argument may make it a way back: the menu's gift window
// opens and closes through one operation, MainMenu.OpenOffers, and its × passes false.
int BackRank(const Binding& binding);
// A button's rank: the highest of its bindings', or a close button's when its `key` is "back"
// (a dialog's button that only hides the dialog says so in the scene).
int BackRank(const Button& button);

// An operation Escape ranks by its whole name, in lower case: the level controllers'
// LevelResume and Info_Resume rank as resume and LevelPause as pause, so Escape pauses a level
// and resumes it from its panels; the reward windows' CloseWindow, CloseReward and
// CloseAvailableRewards, BTN_Exit_No and the settings panel's Close rank as close.
struct BackOperation {
    std::string_view operation;
    int rank;
};
std::span<const BackOperation> BackOperations();

// The button Escape clicks: among the reachable buttons that are drawn, not covered at their
// centre by something else a tap would hit (a panel's backdrop), and bound to a back-like
// operation, the one with the highest rank, the topmost on a tie. Null when none.
Button* BackButton(Engine& engine);

// A key control ("jump", "gallop", "fly", "up", "down", "mount", "strike", "confirm") and an
// operation (the part of a click binding after "Type.") whose button that key presses.
struct KeyOperation {
    std::string_view control;
    std::string_view operation;
};
// Every operation a key presses. The ride controls press the control canvas's buttons and the
// first ride's scripted ones (its Speed button is the gallop key's); "confirm" (Enter) presses
// only a panel's way on: the level instructions' OK, the phone call's OK, the errand offer's
// Yes, the skipped-level notice's OK and the completion panel's Next. Nothing that opens a link,
// spends coins or plays a video is in it.
std::span<const KeyOperation> KeyOperations();

// The control whose key presses a button bound to `call` ("Type.Operation"), or empty.
std::string_view KeyControlOf(std::string_view call);

// The button a key control presses: among the reachable buttons that are drawn and not covered
// at their centre, the topmost one with a click binding to an operation of that control, or
// whose `key` names the control (a dialog's OK that only hides the dialog: "confirm"). Null
// when none, so a hidden or covered button cannot be pressed from the keyboard either.
Button* BoundButton(Engine& engine, std::string_view control);

// The joystick axis for the held direction keys, each axis in -1..1, diagonals normalised.
glm::vec2 JoystickAxis(bool left, bool right, bool down, bool up);

}  // namespace quill
