#pragma once
// The ad formats and the one table of their names, which the ad stand-in's traces and the
// scenario language (`ads fill rewarded off`) both use.
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace quill {

enum class AdFormat { Interstitial, Rewarded, Banner, Mrec, AppOpen };

inline constexpr std::array<std::pair<AdFormat, std::string_view>, 5> kAdFormatNames{{
    {AdFormat::Interstitial, "interstitial"},
    {AdFormat::Rewarded, "rewarded"},
    {AdFormat::Banner, "banner"},
    {AdFormat::Mrec, "mrec"},
    {AdFormat::AppOpen, "appopen"},
}};

// The format's name in the table above.
constexpr std::string_view FormatName(AdFormat format) {
    for (const auto& [f, name] : kAdFormatNames)
        if (f == format) return name;
    return "";
}

// The format of that name in the table above, or none.
constexpr std::optional<AdFormat> ParseAdFormat(std::string_view name) {
    for (const auto& [f, n] : kAdFormatNames)
        if (n == name) return f;
    return std::nullopt;
}

}  // namespace quill
