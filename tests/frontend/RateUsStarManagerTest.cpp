// The rate-us dialog: which button a rating shows, the stars' alphas, the demonstration's
// timing in scaled time, and the two links.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/RateUsStarManager.h"
#include "platform/EngineFixture.h"
#include "platform/ui/Ui.h"

namespace quill::test {
namespace {

// Builds the rate-us dialog under a dormant root: five star images, two buttons and a manager
// whose fields are filled in before the root wakes, so that its creation code sees finished data.
// Each test then clicks stars, runs the demonstration or opens the links, and reads the outcome
// back as two short strings, one for the stars and one for the buttons. The fixture remembers the
// objects of the latest dialog, and its star list only grows, so a test that builds a second
// dialog must clear that list first.
class RateUsStarManagerTest : public EngineTest {
protected:
    // Five stars whose first one the scene gives alpha 0.5, so that the creation rule shows.
    RateUsStarManager& Dialog(float threshold = 2.5f) {
        GameObject& root = engine.CreateDormant("RateUs", nullptr);
        for (int i = 0; i < 5; ++i) {
            GameObject& star = engine.CreateDormant("Star" + std::to_string(i + 1), &root);
            star.AddComponent<Image>().color = {1, 0.8f, 0.2f, i == 0 ? 0.5f : 1.0f};
            stars.push_back(&star);
        }
        rate = &engine.CreateDormant("RateUs", &root);
        write = &engine.CreateDormant("WriteUs", &root);
        auto& m = root.AddComponent<RateUsStarManager>();
        m.numberOfStarsToAcceptReview = threshold;
        // Copies the whole fixture list, so stars left over from an earlier dialog would end up in
        // this manager too.
        for (auto* s : stars) m.stars.push_back(s);
        m.buttonRateUs = rate;
        m.buttonWriteUs = write;
        m.mailto = "help@example.org";
        m.subject = "Hi there & more";
        m.body = "Line one?=x";
        engine.Wake(root);
        return m;
    }
    // One character a star: '*' for alpha exactly 1, '.' for exactly 0 and '~' for anything else,
    // so the scene's 0.5 reads '~'. Exact comparison works because 0 and 1 have exact float
    // values.
    std::string Alphas() const {
        std::string out;
        for (auto* s : stars)
            out += s->GetComponent<Image>()->color.a == 1.0f   ? '*'
                   : s->GetComponent<Image>()->color.a == 0.0f ? '.'
                                                               : '~';
        return out;
    }
    // Both buttons active would read "ratewrite" and neither would read "", so equality with one
    // word proves that exactly one shows.
    std::string Buttons() const {
        return std::string(rate->activeSelf() ? "rate" : "") + (write->activeSelf() ? "write" : "");
    }

    std::vector<GameObject*> stars;
    GameObject* rate = nullptr;
    GameObject* write = nullptr;
};

TEST_F(RateUsStarManagerTest, CreationDarkensAllButTheFirstStarAndHidesWriteUs) {
    Dialog();
    EXPECT_EQ(Alphas(), "~....");
    EXPECT_EQ(Buttons(), "rate");
    EXPECT_EQ(stars[1]->GetComponent<Image>()->color, glm::vec4(1, 0.8f, 0.2f, 0)) << "colour channels stay";
}

TEST_F(RateUsStarManagerTest, RatingShowsExactlyOneButtonByThreshold) {
    struct Case {
        float threshold;
        int num;
        std::string stars, buttons;
    };
    // Star numbers count from zero, so star 1 lights two stars. Three lit stars pass a threshold
    // of 3.0, which shows that reaching the threshold is enough; two fall short of 2.5.
    const std::vector<Case> cases{
        {2.5f, 0, "*....", "write"}, {2.5f, 1, "**...", "write"}, {2.5f, 2, "***..", "rate"},
        {2.5f, 4, "*****", "rate"},  {3.0f, 1, "**...", "write"}, {3.0f, 2, "***..", "rate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << " star " << c.num);
        stars.clear();
        auto& m = Dialog(c.threshold);
        // Lighting all five first makes the second click prove that stars above the chosen one go
        // dark again.
        m.OnClicked(4);
        m.OnClicked(c.num);
        EXPECT_EQ(Alphas(), c.stars);
        EXPECT_EQ(Buttons(), c.buttons);
    }
}

TEST_F(RateUsStarManagerTest, DemonstrationLightsInStepsThenDarkensTheFifthAndHoldsAtTimeScaleZero) {
    auto& m = Dialog();
    engine.Step(0.1);
    m.test();
    // The first star lights inside the call, before a frame has run.
    EXPECT_EQ(Alphas(), "*....");
    // 0.1 s frames; the steps fall at 0.3 s intervals from the start and the fifth star goes
    // dark 2.5 s after it; each sample is taken between two steps.
    const std::vector<std::pair<int, std::string>> samples{{2, "*.... write"}, {5, "**... write"}, {8, "***.. rate"},
                                                           {11, "****. rate"}, {14, "***** rate"}, {24, "***** rate"},
                                                           {26, "****. rate"}, {40, "****. rate"}};
    int frame = 0;
    // At frame 8, 0.8 s have passed: stars came on at 0, 0.3 and 0.6 s and the next is due at 0.9
    // s, hence three.
    for (auto& [at, expected] : samples) {
        while (frame < at) engine.Step(0.1), ++frame;
        EXPECT_EQ(Alphas() + " " + Buttons(), expected) << "at " << at * 0.1 << " s";
    }

    stars.clear();
    auto& paused = Dialog();
    engine.SetTimeScale(0);
    paused.test();
    // Two seconds of real frames pass here, enough for all the steps if they ignored the time
    // scale.
    for (int i = 0; i < 20; ++i) engine.Step(0.1);
    EXPECT_EQ(Alphas(), "*....");
    engine.SetTimeScale(1);
    for (int i = 0; i < 4; ++i) engine.Step(0.1);
    EXPECT_EQ(Alphas(), "**...");
}

// At 60 frames a second the steps fall on whole frames: a star every 18 frames, the fifth dark
// on frame 150 (2.5 s), not a frame or more later.
TEST_F(RateUsStarManagerTest, DemonstrationStepsLandOnTheirFramesAtSixtyFramesASecond) {
    auto& m = Dialog();
    m.test();
    // The fifth star is due at 4 x 18 = frame 72. Sums of 1/60 carry rounding error, and a sum
    // just short of the due time must not push the step to the next frame.
    const std::vector<std::pair<int, std::string>> edges{{17, "*...."}, {18, "**..."},  {71, "****."},
                                                         {72, "*****"}, {149, "*****"}, {150, "****."}};
    int frame = 0;
    for (auto& [at, expected] : edges) {
        while (frame < at) engine.Step(1.0 / 60), ++frame;
        EXPECT_EQ(Alphas(), expected) << "after frame " << at;
    }
}

TEST_F(RateUsStarManagerTest, LinksOpenAsConfigured) {
    auto& m = Dialog();
    m.Rateus();
    EXPECT_EQ(platform.lastUrl, "market://details?id=com.veldaris.quillenmoor");
    m.SendEmail();
    const std::string mail = "mailto:help@example.org?subject=Hi there & more&body=Line one?=x";
    EXPECT_EQ(platform.lastUrl, mail);
    // The whole log is compared, so opening the rating link must have written nothing to it.
    EXPECT_EQ(log, (std::vector<std::string>{"url to open : " + mail}));
}

}  // namespace
}  // namespace quill::test
