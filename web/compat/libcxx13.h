#pragma once
// Stand-ins for the C++20 pieces that the page's standard library (libc++ 13, with clang 14)
// lacks: std::source_location, the <coroutine> names, std::bit_cast and std::from_chars for
// double. Only the page's build sees this file: it is included ahead of every
// source there, and include/coroutine and source-location/source_location stand in for those headers.
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

// Reads what std::from_chars reads in its general format: an optional '-', then digits with an
// optional fraction and exponent, or "inf"/"nan"; no leading spaces or '+', no hexadecimal.
namespace quill_compat {
inline from_chars_result ParseFloating(const char* first, const char* last, double& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || !(*p == '.' || (*p >= '0' && *p <= '9') || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N'))
        return {first, errc::invalid_argument};
    // A "0x" would be taken by strtod as hexadecimal; from_chars stops after the 0.
    const bool hexPrefix = p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    const string text(first, hexPrefix ? p + 1 : last);
    char* end = nullptr;
    errno = 0;
    const double parsed = strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* at = first + (end - text.c_str());
    if (errno == ERANGE) return {at, errc::result_out_of_range};
    value = parsed;
    return {at, errc()};
}
}  // namespace quill_compat

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return quill_compat::ParseFloating(first, last, value);
}

}  // namespace std

#endif
