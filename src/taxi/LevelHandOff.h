#pragma once
// How a taxi level's opening flight ends: the level opens its phone call if it has one, else its
// instruction panel.
namespace quill {

class GameManager;

// Nothing happens without a controller; a controller whose level does not exist says so in the log.
void HandOffToLevel(GameManager* controller);

}  // namespace quill
