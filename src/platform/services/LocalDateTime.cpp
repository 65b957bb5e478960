/*
 * Converts civil date-times to and from a count of seconds since 0001-01-01, and to and from text.
 * Arithmetic goes through that count: AddDays calls AddSeconds, which adds to the result of
 * ToSeconds and rebuilds the fields with FromSeconds. Formatting and parsing of culture text walk
 * the same pattern string token by token, which keeps the two in step. Both parsers finish with
 * IsValid, while ToSeconds takes fields outside their range and carries them over.
 */
#include "platform/services/LocalDateTime.h"

#include <array>
#include <cstdio>

namespace quill {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Rounds down where plain division rounds toward zero: -1 / 86400 is 0, but this gives -1, which
// puts a moment before the epoch in the previous day. The divisor must not be zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil), valid for
// any year, negative ones included.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month. May is
    // month 2: 308 / 5 = 61, the 31 days of March plus the 30 of April.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};

// Inverse of DaysFromCivil, working on the same March-based years.
CivilDate CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. The last term matters only on the final day
    // of a 400-year era: for 146096 the sum is 145999, giving year 399, where without it 146000 /
    // 365 would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Months 10 and 11 of the March-based year are January and February, which is why the return
    // adds one to the year for them.
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

// Equals -719162, as DaysFromCivil counts from 1970. Subtracting it makes 0001-01-01 day zero.
const std::int64_t kEpochDays = DaysFromCivil(1, 1, 1);

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A culture's general date-time pattern in the device's own pattern notation.
struct Culture {
    std::string_view name;
    std::string_view pattern;
};

constexpr std::array kCultures = {
    Culture{"en-US", "M/d/yyyy h:mm:ss tt"}, Culture{"en-GB", "dd/MM/yyyy HH:mm:ss"},
    Culture{"de-DE", "dd.MM.yyyy HH:mm:ss"}, Culture{"fr-FR", "dd/MM/yyyy HH:mm:ss"},
    Culture{"", "MM/dd/yyyy HH:mm:ss"},
};
constexpr std::string_view kInvariantPattern = "MM/dd/yyyy HH:mm:ss";

bool SameCultureName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, so the result does not depend on the C locale.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The pointer refers to the constant table and stays valid for the whole run; null means no match.
const Culture* FindCulture(std::string_view name) {
    for (const Culture& culture : kCultures) {
        if (SameCultureName(culture.name, name)) return &culture;
    }
    return nullptr;
}

// An unknown culture is no error. Formatting and parsing both fall back here, so text written
// under an unknown name still reads back under it.
std::string_view PatternOf(std::string_view culture) {
    const Culture* found = FindCulture(culture);
    return found ? found->pattern : kInvariantPattern;
}

// The pattern letters that stand for a field, and how many of them the token holds.
bool IsFieldLetter(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'h' || c == 'H' || c == 'm' || c == 's' || c == 't';
}

// Counts the run of equal characters from `at`, which must lie inside the pattern: in "dd/MM/yyyy"
// it is 2 at index 0 and 4 at index 6.
std::size_t TokenLength(std::string_view pattern, std::size_t at) {
    std::size_t length = 1;
    while (at + length < pattern.size() && pattern[at + length] == pattern[at]) ++length;
    return length;
}

// Hours 0 and 12 both show as 12, and 13 shows as 1.
int Hour12(int hour) { return hour % 12 == 0 ? 12 : hour % 12; }

// Pads with zeros but never cuts: 5 with two digits gives "05", 12 with one digit gives "12".
void AppendNumber(std::string& out, long long value, int minimumDigits) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%0*lld", minimumDigits, value);
    out += buffer;
}

// Reads a number of exactly `digits` digits, or with `digits` == 0 the one- or two-digit form
// that a single pattern letter writes (no leading zero).
bool ReadNumber(std::string_view text, std::size_t& at, int digits, int& value) {
    std::size_t count = 0;
    value = 0;
    const std::size_t limit = digits == 0 ? 2 : static_cast<std::size_t>(digits);
    while (count < limit && at + count < text.size() && text[at + count] >= '0' && text[at + count] <= '9') {
        value = value * 10 + (text[at + count] - '0');
        ++count;
    }
    // In the one- or two-digit form "7" and "12" pass but "07" fails, because the writer adds no
    // leading zero there. A lone "0" passes and is left to the caller's range checks. The position
    // moves only on success.
    if (digits == 0 ? (count == 0 || (count == 2 && text[at] == '0')) : count != limit) return false;
    at += count;
    return true;
}

}  // namespace

// Returns 0 for a month outside 1 to 12, so no day can fit in it.
int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

bool IsValid(const LocalDateTime& time) {
    return time.year >= 1 && time.year <= 9999 && time.month >= 1 && time.month <= 12 && time.day >= 1 &&
           time.day <= DaysInMonth(time.year, time.month) && time.hour >= 0 && time.hour <= 23 && time.minute >= 0 &&
           time.minute <= 59 && time.second >= 0 && time.second <= 59;
}

std::int64_t LocalDateTime::ToSeconds() const {
    // Months carry into years first, so that an out-of-range month still lands on a real one.
    const std::int64_t monthIndex = static_cast<std::int64_t>(month) - 1;
    // Month 13 of 2026 has index 12 and becomes January 2027; month 0 has index -1 and becomes
    // December 2025.
    const std::int64_t carriedYear = year + FloorDiv(monthIndex, 12);
    const int normalMonth = static_cast<int>(monthIndex - FloorDiv(monthIndex, 12) * 12) + 1;
    // The day is added as an offset from the first of the month, so day 0 is the last day of the
    // month before.
    const std::int64_t days = DaysFromCivil(carriedYear, normalMonth, 1) - kEpochDays + (day - 1);
    return days * kSecondsPerDay + static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromSeconds(std::int64_t seconds) {
    const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
    // Flooring keeps this within 0 to 86399 even for negative input: -1 second is day -1 at 86399,
    // or 23:59:59.
    const std::int64_t inDay = seconds - days * kSecondsPerDay;
    const CivilDate date = CivilFromDays(days + kEpochDays);
    return {static_cast<int>(date.year),
            date.month,
            date.day,
            static_cast<int>(inDay / 3600),
            static_cast<int>(inDay / 60 % 60),
            static_cast<int>(inDay % 60)};
}

LocalDateTime LocalDateTime::AddSeconds(std::int64_t seconds) const { return FromSeconds(ToSeconds() + seconds); }

// A day is always 86400 seconds here, so the time of day stays the same.
LocalDateTime LocalDateTime::AddDays(int days) const {
    return AddSeconds(static_cast<std::int64_t>(days) * kSecondsPerDay);
}

// Prints the fields as they stand, without carrying; ParseIso refuses the text if one is out of
// range.
std::string LocalDateTime::ToIso() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buffer;
}

std::optional<LocalDateTime> LocalDateTime::ParseIso(std::string_view text) {
    // A 'd' stands for a digit and other characters for themselves. Once the text matches, the
    // fixed offsets below can be read without further checks.
    static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const LocalDateTime time{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
    if (!IsValid(time)) return std::nullopt;
    return time;
}

bool IsKnownCulture(std::string_view culture) { return FindCulture(culture) != nullptr; }

std::string FormatGeneralDateTime(const LocalDateTime& time, std::string_view culture) {
    const std::string_view pattern = PatternOf(culture);
    std::string out;
    for (std::size_t at = 0; at < pattern.size();) {
        const char letter = pattern[at];
        if (!IsFieldLetter(letter)) {
            out += letter;
            ++at;
            continue;
        }
        const std::size_t length = TokenLength(pattern, at);
        // The token's length doubles as the minimum digit count, so "M" writes 3 and "MM" writes
        // 03.
        const int width = static_cast<int>(length);
        switch (letter) {
            case 'y': AppendNumber(out, time.year, width); break;
            case 'M': AppendNumber(out, time.month, width); break;
            case 'd': AppendNumber(out, time.day, width); break;
            case 'h': AppendNumber(out, Hour12(time.hour), width); break;
            case 'H': AppendNumber(out, time.hour, width); break;
            case 'm': AppendNumber(out, time.minute, width); break;
            case 's': AppendNumber(out, time.second, width); break;
            case 't': out += time.hour < 12 ? "AM" : "PM"; break;
        }
        at += length;
    }
    return out;
}

std::optional<LocalDateTime> ParseGeneralDateTime(std::string_view text, std::string_view culture) {
    const std::string_view pattern = PatternOf(culture);
    // Year, month and day start at zero, which IsValid refuses, so a date field that was never
    // read cannot pass as real.
    LocalDateTime time{0, 0, 0, 0, 0, 0};
    // Stays -1 when the pattern has no 'h', which leaves the 24-hour value alone.
    int hour12 = -1;
    std::optional<bool> afternoon;
    std::size_t at = 0;
    for (std::size_t p = 0; p < pattern.size();) {
        const char letter = pattern[p];
        if (!IsFieldLetter(letter)) {
            if (at >= text.size() || text[at] != letter) return std::nullopt;
            ++at;
            ++p;
            continue;
        }
        const std::size_t length = TokenLength(pattern, p);
        p += length;
        const int digits = length == 1 ? 0 : static_cast<int>(length);
        int value = 0;
        if (letter == 't') {
            // The position never passes the end of the text, so substr cannot throw; text that is
            // too short gives a shorter piece and fails the comparison.
            const std::string_view designator = text.substr(at, 2);
            if (designator != "AM" && designator != "PM") return std::nullopt;
            afternoon = designator == "PM";
            at += 2;
            continue;
        }
        if (!ReadNumber(text, at, digits, value)) return std::nullopt;
        switch (letter) {
            case 'y': time.year = value; break;
            case 'M': time.month = value; break;
            case 'd': time.day = value; break;
            case 'h': hour12 = value; break;
            case 'H': time.hour = value; break;
            case 'm': time.minute = value; break;
            case 's': time.second = value; break;
        }
    }
    // Leftover text after the last token is refused.
    if (at != text.size()) return std::nullopt;
    if (hour12 >= 0) {
        if (hour12 < 1 || hour12 > 12 || !afternoon) return std::nullopt;
        // Combined only after the loop, since the designator follows the hour in the pattern. 12
        // AM becomes 0, 12 PM becomes 12 and 3 PM becomes 15.
        time.hour = hour12 % 12 + (*afternoon ? 12 : 0);
    }
    if (!IsValid(time)) return std::nullopt;
    return time;
}

}  // namespace quill
