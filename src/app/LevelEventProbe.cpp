/*
 * Forwards the prefix and its own level index to the level-event sender.
 */
#include "app/LevelEventProbe.h"

#include "ads/InitWithDefault.h"

namespace quill {
QUILL_COMPONENT(LevelEventProbe)
void LevelEventProbe::Send(const std::string& prefix) { SendLevelEvent(prefix, levelIndex); }
}  // namespace quill
