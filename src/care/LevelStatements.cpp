/*
 * Reads the saved care level as the component wakes and uses it as an index into the instruction
 * list. The native ad is requested first, so it does not depend on the level having a text.
 */
#include "care/LevelStatements.h"

#include <fmt/format.h>

#include "ads/MaxSDKManager.h"
#include "platform/services/Debug.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/SavedProgress.h"

namespace quill {

QUILL_COMPONENT(LevelStatements)

void LevelStatements::Declare(TypeBuilder<LevelStatements>& d) {
    d.Static("instance", &LevelStatements::instance, StaticAccess::ReadOnly)
        .Field("levelinsindex", &LevelStatements::levelinsindex)
        .Field("firstInstruction", &LevelStatements::firstInstruction)
        .Field("txtFirstInstructions", &LevelStatements::txtFirstInstructions);
}

void LevelStatements::Awake() {
    if (MaxSDKManager* ads = MaxSDKManager::instance.get()) ads->ShowNative();
    // The first instance to wake keeps the static reference while it still resolves.
    if (!instance) instance = this;
    levelinsindex = PlayerPrefs::GetInt(SavedProgress::LevelIndexsurvival, 0);
    // With three instructions the valid levels are 0 to 2; level 3 is logged and the text stays as
    // it was.
    if (levelinsindex < 0 || levelinsindex >= int(firstInstruction.size())) {
        Debug::Log(fmt::format("LevelStatements: no instruction for care level {}", levelinsindex));
        return;
    }
    if (Text* t = txtFirstInstructions.get()) t->text = firstInstruction[levelinsindex];
}

}  // namespace quill
