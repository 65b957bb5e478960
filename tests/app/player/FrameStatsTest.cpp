// `play --stats`: the longest frame round each scene change. Plain arithmetic, but it is built
// with the player, so it runs in the window tests' binary.
#ifdef QUILL_HAS_PLAYER

#include <gtest/gtest.h>

#include "app/player/FrameStats.h"

namespace quill {
namespace {

// 60 frames of 10 ms; the session loads a scene in frame `change` (none when negative) and
// frame `slow` takes 50 ms.
std::string ReportFor(int change, int slow) {
    FrameStats stats;
    for (int i = 0; i < 60; ++i) {
        stats.Add(i == slow ? 0.050 : 0.010, 0.005);
        stats.NoteSceneLoads(i >= change && change >= 0 ? 2 : 1);
    }
    return stats.Report();
}

TEST(FrameStatsTest, ASceneChangeIsJudgedByTheLongestFrameRoundIt) {
    const int before = FrameStats::kChangeFramesBefore, after = FrameStats::kChangeFramesAfter;
    struct Case {
        const char* what;
        int slow;
        const char* longest;
    } cases[] = {
        {"the frame of the change", 20, "50.00"},
        {"the earliest frame before it that counts", 20 - before, "50.00"},
        {"one frame earlier", 20 - before - 1, "10.00"},
        {"the last frame after it that counts", 20 + after, "50.00"},
        {"one frame later", 20 + after + 1, "10.00"},
    };
    for (const Case& c : cases) {
        const std::string report = ReportFor(20, c.slow);
        EXPECT_NE(report.find(std::string("scene changes 1, longest frame across one ") + c.longest + " ms"),
                  std::string::npos)
            << c.what << "\n"
            << report;
    }
}

TEST(FrameStatsTest, TheSceneOfTheFirstFrameIsNoChangeAndTheOtherLinesStay) {
    // A count that never grows after the first frame (the first scene of a launch) is no change.
    const std::string report = ReportFor(-1, 20);
    EXPECT_EQ(report.find("scene changes"), std::string::npos) << report;
    EXPECT_EQ(report.rfind("60 frames, ", 0), 0u) << report;
    EXPECT_NE(report.find("frame  ms  p50  10.00"), std::string::npos) << report;
    EXPECT_NE(report.find("max  50.00"), std::string::npos) << report;

    // Two changes, each with its own longest frame, the worst one first in the summary.
    FrameStats stats;
    for (int i = 0; i < 120; ++i) {
        stats.Add(i == 10 ? 0.030 : i == 80 ? 0.040 : 0.010, 0.005);
        stats.NoteSceneLoads(1 + (i >= 10) + (i >= 80));
    }
    EXPECT_NE(stats.Report().find("scene changes 2, longest frame across one 40.00 ms (each: 30.00 40.00)"),
              std::string::npos)
        << stats.Report();
}

TEST(FrameStatsTest, TheFirstFrameIsReportedWhenKnown) {
    FrameStats stats;
    EXPECT_EQ(stats.Report(), "no frames\n");
    stats.SetFirstFrame(123.45);
    EXPECT_EQ(stats.Report(), "no frames\nfirst frame 123.5 ms after the process started\n");
    stats.Add(0.010, 0.005);
    EXPECT_NE(stats.Report().find("\nfirst frame 123.5 ms after the process started\n"), std::string::npos);
}

}  // namespace
}  // namespace quill

#endif
