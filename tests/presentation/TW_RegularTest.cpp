#include "presentation/TW_Regular.h"

#include <gtest/gtest.h>

#include "platform/media/AudioSource.h"
#include "platform/ui/Ui.h"
#include "presentation/PresentationFixture.h"

namespace quill::presentation_test {
namespace {

// What one typing step put on screen, and how many ticks it played.
struct Shown {
    std::string text;
    int ticks = 0;
    friend bool operator==(const Shown&, const Shown&) = default;
    friend void PrintTo(const Shown& s, std::ostream* out) {
        *out << ::testing::PrintToString(s.text) << " ticks " << s.ticks;
    }
};

class TypewriterTest : public PresentationTest {
protected:
    TW_Regular& Make(const std::string& text, int pointer, int timeOut, const std::string& tick = "tick") {
        GameObject& o = engine.CreateObject("Hint");
        o.AddComponent<Text>().text = text;
        o.AddComponent<AudioSource>();
        auto& tw = o.AddComponent<TW_Regular>();
        tw.pointer = pointer;
        tw.timeOut = timeOut;
        tw.tiksound = tick;
        label = o.GetComponent<Text>();
        return tw;
    }

    // Runs frames and records each step that showed a string. A step shows in the frame
    // whose update found `start` set, and counts one more toward `timeOut`; typing is over
    // when `start` stays clear across a wait.
    std::vector<Shown> Steps(TW_Regular& tw, int maxFrames = 400, double dt = 1.0 / 60) {
        std::vector<Shown> out;
        int idle = 0;
        for (int frame = 0; frame < maxFrames && idle < 3; ++frame) {
            const bool due = tw.start || frame == 0;
            const float timeBefore = tw.time;
            const std::size_t playsBefore = audio.size();
            engine.Step(dt);
            if (due && tw.time == timeBefore + 1) out.push_back({label->text, int(audio.size() - playsBefore)});
            idle = tw.start ? 0 : idle + 1;
        }
        return out;
    }

    Text* label = nullptr;
};

struct TypingCase {
    const char* name;
    std::string text;
    int pointer;
    int timeOut;
    std::vector<Shown> steps;
    friend void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }
};

std::vector<Shown> Repeat(std::vector<std::string> texts, int times, int ticks) {
    std::vector<Shown> out;
    for (auto& t : texts)
        for (int i = 0; i < times; ++i) out.push_back({t, ticks});
    return out;
}

const std::vector<TypingCase> kTypingCases = {
    {"PointerUnderscore", "abcde", 2, 1, Repeat({"_    ", "a_   ", "ab_  ", "abc_ ", "abcd_", "abcde"}, 1, 1)},
    {"NoPointer", "abcde", 0, 1, Repeat({"     ", "a    ", "ab   ", "abc  ", "abcd ", "abcde"}, 1, 1)},
    {"EveryCharacterThreeSteps", "abc", 3, 3, Repeat({"|  ", "a| ", "ab|", "abc"}, 3, 1)},
    {"PointerLessThan", "xy", 1, 1, Repeat({"< ", "x<", "xy"}, 1, 1)},
    {"PointerGreaterThan", "xy", 4, 1, Repeat({"> ", "x>", "xy"}, 1, 1)},
    // The filler keeps the full text's line structure; no tick for such texts.
    {"LineBreaks", "ab\ncd\nef", 2, 1,
     Repeat({"_ \n  \n    ", "a_\n  \n    ", "ab\n_ \n    ", "ab\n_ \n   ", "ab\nc_\n   ", "ab\ncd\n_  ", "ab\ncd\n_ ",
             "ab\ncd\ne_", "ab\ncd\nef"},
            1, 0)},
    {"Empty", "", 2, 1, Repeat({""}, 1, 1)},
    // Multi-byte letters are typed whole.
    {"Cyrillic", "Привет", 4, 1, Repeat({">     ", "П>    ", "Пр>   ", "При>  ", "Прив> ", "Приве>", "Привет"}, 1, 1)},
};

class TypingSteps : public TypewriterTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingSteps, ShowsEachStringForTimeOutStepsThenStops) {
    const TypingCase& c = GetParam();
    auto& tw = Make(c.text, c.pointer, c.timeOut);
    EXPECT_EQ(tw.ORIGINAL_TEXT, c.text);
    EXPECT_EQ(Steps(tw), c.steps);
    EXPECT_EQ(label->text, c.text);
    EXPECT_FALSE(tw.start);
    EXPECT_EQ(tw.сharIndex, int(c.steps.size()) / c.timeOut);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypingSteps, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypewriterTest, TickIsTheClipAtNineTenthsThroughTheObjectsSource) {
    auto& tw = Make("ab", 0, 1, "type_tick");
    Steps(tw);
    ASSERT_EQ(audio.size(), 3u);
    for (auto& play : audio) {
        EXPECT_EQ(play.object, "/Hint");
        EXPECT_EQ(play.clip, "type_tick");
        EXPECT_NEAR(play.volume, 0.9, 1e-6);
    }
}

TEST_F(TypewriterTest, NoTickSoundMeansSilence) {
    auto& tw = Make("abc", 2, 1, "");
    EXPECT_EQ(Steps(tw).size(), 4u);
    EXPECT_TRUE(audio.empty());
}

TEST_F(TypewriterTest, FirstFrameEmptiesTheTextAndWaitsWithoutLaunchOnStart) {
    auto& tw = Make("abc", 2, 1);
    tw.LaunchOnStart = false;
    Frames(10);
    EXPECT_EQ(label->text, "");
    EXPECT_EQ(tw.ORIGINAL_TEXT, "abc");
    EXPECT_TRUE(audio.empty());

    tw.StartTypewriter();
    EXPECT_EQ(Steps(tw).front().text, "_  ");
    EXPECT_EQ(label->text, "abc");
}

TEST_F(TypewriterTest, MissingTextOrSourceIsReportedOnce) {
    GameObject& bare = engine.CreateObject("Bare");
    bare.AddComponent<TW_Regular>().tiksound = "tick";
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"TW_Regular: /Bare needs a Text on the same object",
                                             "TW_Regular: /Bare has a tick sound but no AudioSource to play it"}));
    EXPECT_TRUE(audio.empty());
}

TEST_F(TypewriterTest, SkipBetweenStepsShowsAllButTheLastCharacterThenTheWholeText) {
    auto& tw = Make("abcdef", 2, 1);
    Frames(1);  // the first step shows
    Frames(1);  // its wait ends: the next step is due
    ASSERT_TRUE(tw.start);
    tw.SkipTypewriter();
    EXPECT_EQ(tw.сharIndex, 5);
    EXPECT_EQ(Steps(tw), Repeat({"abcde_", "abcdef"}, 1, 1));
}

TEST_F(TypewriterTest, SkipWhileAStepWaitsLetsThatStepAdvancePastIt) {
    auto& tw = Make("abcdef", 2, 1);
    Frames(1);
    ASSERT_FALSE(tw.start);
    tw.SkipTypewriter();
    EXPECT_EQ(Steps(tw), Repeat({"abcdef"}, 1, 1));
}

TEST_F(TypewriterTest, SkipOnAnEmptyTextDoesNothing) {
    auto& tw = Make("", 2, 1);
    tw.SkipTypewriter();
    EXPECT_EQ(tw.сharIndex, 0);
    EXPECT_EQ(Steps(tw), Repeat({""}, 1, 1));
    tw.SkipTypewriter();
    EXPECT_EQ(tw.сharIndex, 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(TypewriterTest, TimeScaleZeroPausesTypingAndOneResumesIt) {
    auto& tw = Make("abc", 2, 1);
    Frames(3);
    ASSERT_EQ(label->text, "a_ ");
    engine.SetTimeScale(0);
    Frames(120);
    EXPECT_EQ(label->text, "a_ ");
    engine.SetTimeScale(1);
    EXPECT_EQ(Steps(tw), Repeat({"ab_", "abc"}, 1, 1));
}

TEST_F(TypewriterTest, WaitsRunOnScaledTime) {
    // 1/128 s frames at half speed: the 0.01 s wait ends in the fourth frame, so the second
    // string shows in the fifth; on unscaled time it would show in the fourth.
    auto& tw = Make("ab", 2, 1);
    engine.SetTimeScale(0.5);
    const double dt = 1.0 / 128;
    Frames(4, dt);
    EXPECT_EQ(label->text, "_ ");
    Frames(1, dt);
    EXPECT_EQ(label->text, "a_");
    EXPECT_EQ(tw.сharIndex, 1);
}

TEST_F(TypewriterTest, AtMostOneStepPerFrameEvenForLongFrames) {
    auto& tw = Make("abc", 2, 1);
    Frames(1, 1.0);
    EXPECT_EQ(label->text, "_  ");
    Frames(1, 1.0);
    EXPECT_EQ(label->text, "_  ");
    Frames(1, 1.0);
    EXPECT_EQ(label->text, "a_ ");
    EXPECT_EQ(tw.сharIndex, 1);
}

TEST_F(TypewriterTest, StartTypewriterAfterTheEndTypesAgain) {
    auto& tw = Make("ab", 3, 1);
    Steps(tw);
    ASSERT_EQ(label->text, "ab");
    tw.StartTypewriter();
    EXPECT_EQ(Steps(tw), Repeat({"| ", "a|", "ab"}, 1, 1));
}

TEST_F(TypewriterTest, StartTypewriterWhileTypingRestartsAtTheSamePace) {
    auto& tw = Make("abcd", 2, 1);
    Frames(5);
    ASSERT_EQ(label->text, "ab_ ");
    ASSERT_FALSE(tw.start);  // a step is waiting
    tw.StartTypewriter();
    // The waiting step ends first; only then does the restarted typing show, two frames a
    // string as before rather than a second chain of steps doubling the pace.
    Frames(1);
    EXPECT_EQ(label->text, "ab_ ");
    Frames(1);
    EXPECT_EQ(label->text, "_   ");
    Frames(2);
    EXPECT_EQ(label->text, "a_  ");
    EXPECT_EQ(Steps(tw), Repeat({"ab_ ", "abc_", "abcd"}, 1, 1));
}

// A different text set while typing is typed on from the same index; one shorter than what
// was typed already shows whole at once, never the old half-typed text.
TEST_F(TypewriterTest, TextSetWhileTypingIsTheOneThatEndsOnScreen) {
    struct Case {
        std::string text;
        std::vector<Shown> steps;
    };
    const std::vector<Case> cases{
        {"ab", {}}, {"abc", {}}, {"abcd", Repeat({"abcd"}, 1, 1)}, {"vwxyz", Repeat({"vwxy_", "vwxyz"}, 1, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto& tw = Make("abcdefgh", 2, 1);
        while (tw.сharIndex < 4) Frames(1);
        tw.ORIGINAL_TEXT = c.text;
        EXPECT_EQ(Steps(tw), c.steps);
        EXPECT_EQ(label->text, c.text);
        EXPECT_FALSE(tw.start);
        engine.Destroy(tw.gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace quill::presentation_test
