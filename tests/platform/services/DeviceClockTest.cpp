/*
 * Checks the calendar arithmetic, the date text of each culture and the clock that hands out local
 * times. The text tests run the formatter and the parser against each other: what a culture writes
 * must parse back to the same second, and text it would not write must be refused. The calendar
 * tests go through a count of seconds since the start of year one, on which adding seconds and
 * days is judged. The clock tests then use those times to tell a simulated clock, which moves only
 * when told, from the machine's, which runs by itself and carries an offset.
 */
#include "platform/services/DeviceClock.h"
#include "platform/services/LocalDateTime.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

namespace quill {

// Lets failures print a time as text instead of bytes; internal so no other test file's
// printer can collide with it.
static void PrintTo(const LocalDateTime& time, std::ostream* out) { *out << time.ToIso(); }

namespace {

// One row serves both directions: the time must format to the text, and the text must parse back
// to the time.
struct FormatCase {
    LocalDateTime time;
    const char* culture;
    const char* text;
};

// The en-US rows pin the twelve-hour clock: hour 0 is written 12 AM, hour 12 is 12 PM and hour 13
// is 1 PM, with month, day and hour unpadded. The empty culture puts the month first too, but pads
// and counts to 24.
const std::vector<FormatCase> kFormatCases = {
    {{2026, 12, 24, 9, 5, 7}, "en-US", "12/24/2026 9:05:07 AM"},
    {{2026, 12, 24, 9, 5, 7}, "de-DE", "24.12.2026 09:05:07"},
    {{2026, 12, 24, 9, 5, 7}, "en-GB", "24/12/2026 09:05:07"},
    {{2026, 12, 24, 9, 5, 7}, "fr-FR", "24/12/2026 09:05:07"},
    {{2026, 12, 24, 9, 5, 7}, "", "12/24/2026 09:05:07"},
    {{2026, 1, 1, 0, 0, 0}, "en-US", "1/1/2026 12:00:00 AM"},
    {{2026, 1, 1, 0, 0, 0}, "de-DE", "01.01.2026 00:00:00"},
    {{2026, 3, 5, 12, 0, 0}, "en-US", "3/5/2026 12:00:00 PM"},
    {{2026, 3, 5, 0, 30, 0}, "en-US", "3/5/2026 12:30:00 AM"},
    {{2026, 3, 5, 13, 0, 1}, "en-US", "3/5/2026 1:00:01 PM"},
    {{2026, 7, 4, 23, 59, 59}, "en-US", "7/4/2026 11:59:59 PM"},
    {{2026, 7, 4, 23, 59, 59}, "de-DE", "04.07.2026 23:59:59"},
    {{2026, 10, 11, 11, 59, 59}, "en-US", "10/11/2026 11:59:59 AM"},
    {{1, 1, 1, 0, 0, 0}, "de-DE", "01.01.0001 00:00:00"},
    {{9999, 12, 31, 23, 59, 59}, "en-US", "12/31/9999 11:59:59 PM"},
    // Culture names ignore case, as the device's do; an unknown one writes the invariant form.
    {{2026, 12, 24, 9, 5, 7}, "DE-de", "24.12.2026 09:05:07"},
    {{2026, 2, 3, 4, 5, 6}, "xx-XX", "02/03/2026 04:05:06"},
};

TEST(GeneralDateTime, FormatsAndParsesTheCultureForm) {
    for (const auto& c : kFormatCases) {
        SCOPED_TRACE(std::string(c.culture) + " " + c.text);
        EXPECT_EQ(FormatGeneralDateTime(c.time, c.culture), c.text);
        EXPECT_EQ(ParseGeneralDateTime(c.text, c.culture), c.time);
    }
}

TEST(GeneralDateTime, RoundTripsInEveryCulture) {
    // The fixed seed makes a failing time come back on the next run.
    std::mt19937_64 random(2026);
    // Both ends are included, and they are the first and last second that a four-digit year from
    // 0001 can express.
    std::uniform_int_distribution<std::int64_t> anySecond(LocalDateTime{1, 1, 1}.ToSeconds(),
                                                          LocalDateTime{9999, 12, 31, 23, 59, 59}.ToSeconds());
    std::vector<LocalDateTime> times;
    // Every hour and many minutes of a few days around a year end and a leap day, then anywhere.
    for (LocalDateTime t{2027, 12, 30}; t < LocalDateTime{2028, 1, 2}; t = t.AddSeconds(437)) times.push_back(t);
    // A step of 1201 s is 20 minutes and 1 second, so the seconds field shifts as well; the three
    // days from 28 February to 1 March give 216 times.
    for (LocalDateTime t{2028, 2, 28}; t < LocalDateTime{2028, 3, 2}; t = t.AddSeconds(1201)) times.push_back(t);
    for (int i = 0; i < 5000; ++i) times.push_back(LocalDateTime::FromSeconds(anySecond(random)));

    for (const char* culture : {"en-US", "de-DE", "en-GB", "fr-FR", ""}) {
        for (const auto& time : times) {
            const std::string text = FormatGeneralDateTime(time, culture);
            // An assertion that ends the test at the first mismatch, since one broken rule could
            // otherwise report thousands of times.
            ASSERT_EQ(ParseGeneralDateTime(text, culture), time) << culture << ": " << text;
        }
    }
}

struct Rejection {
    const char* text;
    const char* culture;
};

// Many rows name a real moment and are refused for their form alone: 01/12/2026 pads a month that
// en-US leaves bare. Others have the right form but no such date: 2100 is divisible by 100 and not
// by 400, so it has no 29 February.
const std::vector<Rejection> kRejections = {
    {"12/24/2026 9:05:07 AM", "de-DE"},  // another culture's text
    {"24.12.2026 09:05:07", "en-US"},
    {"24/12/2026 09:05:07", "en-US"},
    {"12/24/2026 9:05:07 AM", "en-GB"},
    {"2026-12-24 09:05:07", "en-US"},
    {"13/45/2026 9:05:07 AM", "en-US"},  // no such date or time
    {"2/30/2026 9:05:07 AM", "en-US"},
    {"2/29/2025 9:05:07 AM", "en-US"},
    {"2/29/2100 9:05:07 AM", "en-US"},
    {"0/1/2026 9:05:07 AM", "en-US"},
    {"1/1/0000 9:05:07 AM", "en-US"},
    {"1/1/2026 0:05:07 AM", "en-US"},
    {"1/1/2026 13:05:07 PM", "en-US"},
    {"1/1/2026 9:60:07 AM", "en-US"},
    {"1/1/2026 9:05:60 AM", "en-US"},
    {"31.04.2026 10:00:00", "de-DE"},
    {"24.12.2026 24:00:00", "de-DE"},
    {"00.12.2026 10:00:00", "de-DE"},
    {"01/12/2026 9:05:07 AM", "en-US"},  // not the form the culture writes
    {"1/1/2026 09:05:07 AM", "en-US"},
    {"1/1/26 9:05:07 AM", "en-US"},
    {"1/1/02026 9:05:07 AM", "en-US"},
    {"1/1/2026 9:5:07 AM", "en-US"},
    {"1/1/2026 9:05:07", "en-US"},
    {"1/1/2026 9:05:07 am", "en-US"},
    {"1/1/2026 9:05:07 XM", "en-US"},
    {"1/1/2026  9:05:07 AM", "en-US"},
    {" 1/1/2026 9:05:07 AM", "en-US"},
    {"1/1/2026 9:05:07 AM ", "en-US"},
    {"1/1/2026 9:05:07 A", "en-US"},
    {"24.12.2026 9:05:07", "de-DE"},
    {"24.12.2026 09:05", "de-DE"},
    {"24.12.2026", "de-DE"},
    {"4.12.2026 09:05:07", "de-DE"},
    {"+4.12.2026 09:05:07", "de-DE"},
    {"", "en-US"},  // not a time at all
    {"", "de-DE"},
    {"garbage", "en-US"},
    {"tomorrow 9:05:07 AM", "en-US"},
};

TEST(GeneralDateTime, RejectsWhatTheCultureWouldNotWrite) {
    for (const auto& r : kRejections) {
        EXPECT_EQ(ParseGeneralDateTime(r.text, r.culture), std::nullopt) << r.culture << ": \"" << r.text << "\"";
    }
}

// The empty name counts as known, being the invariant culture. An unknown name still formats in
// that same form, so only this check tells the two apart; a trailing space is not trimmed.
TEST(GeneralDateTime, KnowsItsCultures) {
    for (const char* known : {"en-US", "de-DE", "en-GB", "fr-FR", "en-us", ""})
        EXPECT_TRUE(IsKnownCulture(known)) << known;
    for (const char* unknown : {"en", "en_US", "xx-XX", "de-DE "}) EXPECT_FALSE(IsKnownCulture(unknown)) << unknown;
}

// 1970 begins 719162 days after the start of year one, and 719162 * 86400 is the 62135596800
// expected below.
TEST(LocalDateTime, CountsSecondsFromYearOne) {
    EXPECT_EQ((LocalDateTime{1, 1, 1, 0, 0, 0}.ToSeconds()), 0);
    // The Unix epoch, as the device's own calendar counts it from year one.
    EXPECT_EQ((LocalDateTime{1970, 1, 1, 0, 0, 0}.ToSeconds()), 62135596800);
    EXPECT_EQ(LocalDateTime::FromSeconds(62135596800 + 86399), (LocalDateTime{1970, 1, 1, 23, 59, 59}));
    // Counts before year one must round down to the earlier day. Rounding toward zero would put -1
    // on day 0 with a negative time of day.
    EXPECT_EQ(LocalDateTime::FromSeconds(-1), (LocalDateTime{0, 12, 31, 23, 59, 59}));
    // Fields past their range carry over rather than being refused.
    EXPECT_EQ(LocalDateTime::FromSeconds(LocalDateTime{2026, 13, 1}.ToSeconds()), (LocalDateTime{2027, 1, 1}));
    EXPECT_EQ(LocalDateTime::FromSeconds(LocalDateTime{2026, 1, 32}.ToSeconds()), (LocalDateTime{2026, 2, 1}));
    // Month 0 is the month before January, so the year has to drop by one as well.
    EXPECT_EQ(LocalDateTime::FromSeconds(LocalDateTime{2026, 0, 1}.ToSeconds()), (LocalDateTime{2025, 12, 1}));
}

TEST(LocalDateTime, AddDaysCrossesMonthYearAndLeapDayEnds) {
    struct Case {
        LocalDateTime from;
        int days;
        LocalDateTime to;
    };
    // The time of day must come through unchanged. 2000 is a leap year and 2100 is not, and 365
    // days from 1 January 2024 reach only 31 December because that year has 366.
    const std::vector<Case> cases = {
        {{2026, 1, 31, 10, 0, 0}, 1, {2026, 2, 1, 10, 0, 0}},
        {{2026, 4, 30, 0, 0, 0}, 1, {2026, 5, 1, 0, 0, 0}},
        {{2026, 2, 28, 8, 30, 0}, 1, {2026, 3, 1, 8, 30, 0}},
        {{2028, 2, 28, 8, 30, 0}, 1, {2028, 2, 29, 8, 30, 0}},
        {{2028, 2, 29, 8, 30, 0}, 1, {2028, 3, 1, 8, 30, 0}},
        {{2000, 2, 28, 0, 0, 0}, 1, {2000, 2, 29, 0, 0, 0}},
        {{2100, 2, 28, 0, 0, 0}, 1, {2100, 3, 1, 0, 0, 0}},
        {{2026, 12, 31, 23, 59, 59}, 1, {2027, 1, 1, 23, 59, 59}},
        {{2027, 1, 1, 0, 0, 0}, -1, {2026, 12, 31, 0, 0, 0}},
        {{2028, 3, 1, 12, 0, 0}, -1, {2028, 2, 29, 12, 0, 0}},
        {{2024, 1, 1, 0, 0, 0}, 365, {2024, 12, 31, 0, 0, 0}},
        {{2026, 6, 15, 6, 7, 8}, 0, {2026, 6, 15, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.from.AddDays(c.days), c.to) << c.from.ToIso() << " + " << c.days;
    }
    EXPECT_EQ((LocalDateTime{2026, 12, 31, 23, 59, 59}.AddSeconds(1)), (LocalDateTime{2027, 1, 1, 0, 0, 0}));
}

TEST(LocalDateTime, IsoTextIsStrict) {
    EXPECT_EQ((LocalDateTime{2026, 3, 5, 7, 8, 9}.ToIso()), "2026-03-05 07:08:09");
    EXPECT_EQ(LocalDateTime::ParseIso("2028-02-29 23:59:59"), (LocalDateTime{2028, 2, 29, 23, 59, 59}));
    // Each text breaks one rule of the form or the calendar, such as a missing leading zero, a T
    // for the space, hour 24 or year 0; the last has the right shape but letters for digits.
    for (const char* bad : {"2026-02-29 00:00:00", "2026-13-01 00:00:00", "2026-01-01 24:00:00", "2026-1-01 00:00:00",
                            "2026-01-01T00:00:00", "2026-01-01 00:00", "2026-01-01 00:00:00 ", "0000-01-01 00:00:00",
                            "", "yyyy-mm-dd hh:mm:ss"}) {
        EXPECT_EQ(LocalDateTime::ParseIso(bad), std::nullopt) << bad;
    }
}

TEST(DeviceClock, SimulatedMovesOnlyWhenTold) {
    DeviceClock clock = DeviceClock::Simulated({2026, 12, 31, 23, 59, 58});
    EXPECT_TRUE(clock.IsSimulated());
    EXPECT_EQ(clock.Now(), (LocalDateTime{2026, 12, 31, 23, 59, 58}));
    clock.Advance(0.4);
    clock.Advance(0.4);
    EXPECT_EQ(clock.Now(), (LocalDateTime{2026, 12, 31, 23, 59, 58})) << "0.8 s is not a second yet";
    // The third step brings the sum to 1.2 s: one second is shown and 0.2 s is kept, which the 0.8
    // s below completes to the next second.
    clock.Advance(0.4);
    EXPECT_EQ(clock.Now(), (LocalDateTime{2026, 12, 31, 23, 59, 59}));
    clock.Advance(0.8);
    EXPECT_EQ(clock.Now(), (LocalDateTime{2027, 1, 1, 0, 0, 0}));
    clock.Advance(-1.0);
    EXPECT_EQ(clock.Now(), (LocalDateTime{2026, 12, 31, 23, 59, 59}));
    // A day and a half is 129600 s, so one call has to carry over many seconds, here from 23:59:59
    // past the year end to 11:59:59 two dates later.
    clock.Advance(86400.0 * 1.5);
    EXPECT_EQ(clock.Now(), (LocalDateTime{2027, 1, 2, 11, 59, 59}));
}

// 1/60 and the other frame times have no exact binary form, so 600 of them may add up to a hair
// under 10 s. The clock must still show the tenth second.
TEST(DeviceClock, FrameTimesAddUpToWholeSeconds) {
    for (int fps : {60, 30, 24, 144}) {
        DeviceClock clock = DeviceClock::Simulated({2026, 1, 1});
        for (int frame = 0; frame < fps * 10; ++frame) clock.Advance(1.0 / fps);
        EXPECT_EQ(clock.Now(), (LocalDateTime{2026, 1, 1, 0, 0, 10})) << fps << " fps";
    }
}

TEST(DeviceClock, SetDropsTheFractionSoFar) {
    DeviceClock clock = DeviceClock::Simulated({2026, 1, 1});
    clock.Advance(0.9);
    clock.Set({2026, 5, 6, 7, 8, 9});
    // Had the 0.9 s survived the Set, this would make 1.4 s and the clock would show :10 already.
    clock.Advance(0.5);
    EXPECT_EQ(clock.Now(), (LocalDateTime{2026, 5, 6, 7, 8, 9}));
    // A NaN must be ignored: any sum with it is NaN, so adding it would spoil the fraction for
    // good. The 0.5 s from before and the 0.5 s after still make one second.
    clock.Advance(std::numeric_limits<double>::quiet_NaN());
    clock.Advance(0.5);
    EXPECT_EQ(clock.Now(), (LocalDateTime{2026, 5, 6, 7, 8, 10}));
}

TEST(DeviceClock, CultureDefaultsToUnitedStates) {
    DeviceClock clock = DeviceClock::Simulated({});
    EXPECT_EQ(clock.Culture(), "en-US");
    clock.SetCulture("de-DE");
    EXPECT_EQ(clock.Culture(), "de-DE");
    // The date shows what an empty time stands for here: midnight on 1 January 2026.
    EXPECT_EQ(FormatGeneralDateTime(clock.Now(), clock.Culture()), "01.01.2026 00:00:00");
}

// The engine hands every frame's time to the clock: a simulated one moves by it, the machine's has
// moved by itself already and would run ahead twice as fast.
TEST(DeviceClock, FramesMoveOnlyTheSimulatedClock) {
    DeviceClock simulated = DeviceClock::Simulated({2026, 1, 1});
    simulated.FramePassed(3600.0);
    EXPECT_EQ(simulated.Now(), (LocalDateTime{2026, 1, 1, 1, 0, 0}));
    DeviceClock system = DeviceClock::System();
    const LocalDateTime before = system.Now();
    system.FramePassed(86400.0);
    // Had the frame been added, the clock would be a whole day ahead; 120 s leaves room for a slow
    // run.
    EXPECT_LE(system.Now(), before.AddSeconds(120));
}

TEST(DeviceClock, SystemClockKeepsTheOffsetItIsGiven) {
    DeviceClock clock = DeviceClock::System();
    EXPECT_FALSE(clock.IsSimulated());
    const LocalDateTime target{2030, 6, 1, 12, 0, 0};
    clock.Set(target);
    // On the machine's clock Advance shifts the offset that Set established, so the hour comes on
    // top of the target and of the time that really passes.
    clock.Advance(3600.0);
    // The machine's clock goes on running, so only a window can be expected.
    const LocalDateTime now = clock.Now();
    EXPECT_GE(now, target.AddSeconds(3600));
    EXPECT_LE(now, target.AddSeconds(3600 + 120));
}

}  // namespace
}  // namespace quill
