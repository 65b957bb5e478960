#pragma once
// What the keyboard stands in for on a desktop: the arrow keys or WASD are the mobile
// joystick, and Escape is the phone's back key, which presses the current panel's own
// close, back, resume, pause or home button.
#include <string_view>

#include <glm/glm.hpp>

namespace quill {

class Button;
class Engine;

// 0 when the operation is no back-like button operation, else its rank (higher wins): an
// operation whose name, after "Type.", starts with BTN_Close, BTN_Back, BTN_Resume, BTN_Pause
// or BTN_Home, in any letter case. The level controllers' LevelResume and Info_Resume rank as
// resume and LevelPause as pause, so Escape pauses a level and resumes it from its panels; the
// reward windows' CloseWindow, CloseReward and CloseAvailableRewards and BTN_Exit_No rank as close.
int BackRank(std::string_view call);

// The button Escape clicks: among the reachable buttons that are drawn, not covered at their
// centre by something else a tap would hit (a panel's backdrop), and bound to a back-like
// operation, the one with the highest rank, the topmost on a tie. Null when none.
Button* BackButton(Engine& engine);

// The button a ride key presses: among the reachable buttons that are drawn and not covered at
// their centre, the topmost one with a click binding whose operation (after "Type.") is
// `operation`. Null when none, so a hidden or covered button cannot be pressed from the keyboard
// either.
Button* BoundButton(Engine& engine, std::string_view operation);

// The ride operation of a key or gamepad button name ("jump", "gallop", "fly", "up", "down",
// "mount", "strike"): the operation name the control canvas binds to it (a care level's
// Strike button binds the attack's AttackFunc).
std::string_view RideOperation(std::string_view control);

// The joystick axis for the held direction keys, each axis in -1..1, diagonals normalised.
glm::vec2 JoystickAxis(bool left, bool right, bool down, bool up);

}  // namespace quill
