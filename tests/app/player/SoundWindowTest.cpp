// The window's sound as a player hears it: the menu's music plays once, and an app launched
// again (the old engine gone without stopping its sources) does not leave its loops behind.
#ifdef QUILL_HAS_PLAYER

#include <gtest/gtest.h>

#include "WindowPlayTest.h"
#include "app/player/AudioMixer.h"

namespace quill {
namespace {

class SoundWindowTest : public WindowPlayTest {};

TEST_F(SoundWindowTest, TheMenuMusicPlaysOnceAcrossALaunchAgain) {
    AudioMixer* audio = window_->audio();
    if (!audio || !audio->open()) GTEST_SKIP() << "no audio device (the tests set SDL_AUDIODRIVER=dummy)";
    Wait(0.5);
    EXPECT_EQ(audio->loopCount(), 1u) << "the menu's music";
    session_->Restart();
    Wait(0.5);
    EXPECT_EQ(audio->loopCount(), 1u) << "the new launch's music only";
}

}  // namespace
}  // namespace quill

#endif
