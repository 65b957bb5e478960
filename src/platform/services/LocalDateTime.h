#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

// A civil local time as the device's clock shows it, with no zone and no daylight saving: the
// game only ever compares such times with each other and adds whole days to them.
// Text forms cover the years 1 to 9999, the range the device's date-time text can express.
struct LocalDateTime {
    int year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    // Seconds since 0001-01-01 00:00:00 in the proleptic Gregorian calendar. Fields out of their
    // range carry over, so {2026, 1, 32} counts as February 1st.
    std::int64_t ToSeconds() const;
    static LocalDateTime FromSeconds(std::int64_t seconds);
    LocalDateTime AddSeconds(std::int64_t seconds) const;
    LocalDateTime AddDays(int days) const;
    auto operator<=>(const LocalDateTime&) const = default;

    // "YYYY-MM-DD HH:MM:SS", the form scenarios and logs use.
    std::string ToIso() const;
    static std::optional<LocalDateTime> ParseIso(std::string_view text);
};

bool IsValid(const LocalDateTime& time);
int DaysInMonth(int year, int month);

// Culture names compare case-insensitively, as the device's do. "en-US", "en-GB", "de-DE" and
// "fr-FR" are known, and so is "" for the invariant culture.
bool IsKnownCulture(std::string_view culture);

// The culture's "general date, long time" text, e.g. "12/24/2026 9:05:07 AM" in en-US and
// "24.12.2026 09:05:07" in de-DE. A culture that is not known writes the invariant culture's
// "MM/dd/yyyy HH:mm:ss".
std::string FormatGeneralDateTime(const LocalDateTime& time, std::string_view culture);

// Accepts exactly the texts FormatGeneralDateTime writes for that culture and a valid date and
// time; anything else, such as another culture's text or a 13th month, is nullopt, so a reader
// can tell text it cannot trust from a real time.
std::optional<LocalDateTime> ParseGeneralDateTime(std::string_view text, std::string_view culture);

}  // namespace quill
