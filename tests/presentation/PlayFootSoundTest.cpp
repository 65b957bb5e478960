/*
 * Drives the foot-sound player through whole engine frames, covering how one component holds the
 * static instance and how its sounds reach the recorded audio list. Most tests build their objects
 * through Make and then look at the instance, the recorded plays or the log.
 */
#include "presentation/PlayFootSound.h"

#include <gtest/gtest.h>

#include "presentation/PresentationFixture.h"

namespace quill::presentation_test {
namespace {

class PlayFootSoundTest : public PresentationTest {
protected:
    PlayFootSound& Make(const std::string& name) {
        GameObject& o = engine.CreateObject(name);
        // The source sits on the same object as the player; the last test builds its object by
        // hand to leave this out.
        o.AddComponent<AudioSource>();
        return o.AddComponent<PlayFootSound>();
    }
};

TEST_F(PlayFootSoundTest, FirstBecomesTheInstanceAndASecondRemovesItsOwnObject) {
    auto& first = Make("Steps");
    // Held as an ObjectRef because the object is expected to be gone a frame later, when a plain
    // reference would dangle.
    const ObjectRef secondObject(&Make("MoreSteps").gameObject());
    EXPECT_EQ(PlayFootSound::instance.get(), &first);
    Frames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(PlayFootSound::instance.get(), &first);
}

TEST_F(PlayFootSoundTest, PlaysOneShotsAtHalfVolumeThatOverlap) {
    Make("Steps");
    Frames(1);
    PlayFootSound::instance->PlaySound2d("step_left");
    PlayFootSound::instance->PlaySound2d("step_right");
    ASSERT_EQ(audio.size(), 2u);
    EXPECT_EQ(audio[0].clip, "step_left");
    EXPECT_EQ(audio[1].clip, "step_right");
    for (auto& play : audio) {
        EXPECT_EQ(play.object, "/Steps");
        EXPECT_NEAR(play.volume, 0.5, 1e-6);
    }
}

TEST_F(PlayFootSoundTest, ANewOneTakesOverOnceTheOldOneIsGone) {
    auto& first = Make("Steps");
    engine.Destroy(first.gameObject());
    // The instance has to read empty before NextScene is made, so the takeover is from nobody.
    Frames(1);
    EXPECT_FALSE(PlayFootSound::instance);
    auto& next = Make("NextScene");
    EXPECT_EQ(PlayFootSound::instance.get(), &next);
}

TEST_F(PlayFootSoundTest, WithoutAudioSourceItSaysSo) {
    auto& steps = engine.CreateObject("Silent").AddComponent<PlayFootSound>();
    Frames(1);
    steps.PlaySound2d("step");
    EXPECT_TRUE(audio.empty());
    EXPECT_EQ(log, std::vector<std::string>{"PlayFootSound: /Silent has no AudioSource to play 'step'"});
}

}  // namespace
}  // namespace quill::presentation_test
