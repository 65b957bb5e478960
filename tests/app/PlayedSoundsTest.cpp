// What a scenario's `expect audio` reads: whether a clip started since the start or the last
// `clear audio`, kept by clip name so that hours of hoof beats cost no more than a minute's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PlayedSounds.h"

namespace quill {
namespace {

TEST(PlayedSoundsTest, AClipCountsAsStartedSinceAMarkOnlyWhenOneOfItsStartsCameAfterIt) {
    PlayedSounds played;
    EXPECT_FALSE(played.StartedSince(0, "click"));
    EXPECT_TRUE(played.NamesSince(0).empty());
    for (const char* clip : {"click", "hoof", "click", "chime"}) played.Add(clip);
    const std::size_t cleared = played.count();  // a `clear audio` here
    for (const char* clip : {"hoof", "hoof"}) played.Add(clip);

    struct Case {
        std::size_t mark;
        const char* clip;
        bool started;
    };
    const Case cases[] = {
        {0, "click", true},
        {0, "chime", true},
        {0, "hoof", true},
        {0, "splash", false},
        {2, "click", true},
        {3, "click", false},
        {3, "chime", true},
        {cleared, "click", false},
        {cleared, "chime", false},
        {cleared, "hoof", true},
        {played.count(), "hoof", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(played.StartedSince(c.mark, c.clip), c.started) << c.clip << " since " << c.mark;
    EXPECT_EQ(played.NamesSince(0), (std::vector<std::string>{"click", "chime", "hoof"}));
    EXPECT_EQ(played.NamesSince(cleared), std::vector<std::string>{"hoof"});
    EXPECT_EQ(played.Starts("hoof"), 3u);
    EXPECT_EQ(played.Starts("click"), 2u);
    EXPECT_EQ(played.Starts("splash"), 0u);
}

TEST(PlayedSoundsTest, ALongPlayKeepsOneRecordAClip) {
    PlayedSounds played;
    // About an hour of a galloping horse, a click now and then, and a chime at the end.
    for (int i = 0; i < 20000; ++i) played.Add(i % 100 == 0 ? "click" : (i % 2 ? "hoof_grass" : "hoof_road"));
    const std::size_t mark = played.count();
    played.Add("chime");
    EXPECT_EQ(played.names(), 4u);
    EXPECT_EQ(played.count(), 20001u);
    EXPECT_EQ(played.Starts("hoof_grass"), 10000u);
    EXPECT_TRUE(played.StartedSince(mark, "chime"));
    EXPECT_FALSE(played.StartedSince(mark, "hoof_road"));
    EXPECT_TRUE(played.StartedSince(mark - 1, "hoof_grass"));
}

}  // namespace
}  // namespace quill
