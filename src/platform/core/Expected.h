#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace quill {

// Why something failed. For a fault in a text the game reads (a scene, a scenario, a list file) it
// names the file and line, and every loader carries it up unchanged, so the person fixing the file
// sees exactly one `FILE:LINE: message`; a fault outside any file (a program that does not start,
// a shader the driver refuses) has the message alone.
struct SourceError {
    std::string file;
    int line = 0;  // 1-based; 0 when the fault is not on any line, such as a file that cannot be read
    std::string message;

    // "file:line: message", "file: message" when there is no line to point at, or the message
    // alone when there is no file.
    std::string ToString() const {
        if (file.empty()) return message;
        if (line <= 0) return file + ": " + message;
        return file + ":" + std::to_string(line) + ": " + message;
    }
};

// Either a value or the SourceError that prevented it. Parsers and other fallible helpers return
// this instead of throwing or filling in an error string, so a bad file never unwinds through game
// code. Reading value() of an error (or error() of a
// value) is a programming mistake and throws std::bad_variant_access.
template <class T>
class Expected {
public:
    Expected(T value) : state(std::in_place_index<0>, std::move(value)) {}
    Expected(SourceError error) : state(std::in_place_index<1>, std::move(error)) {}

    bool has_value() const { return state.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & { return std::get<0>(state); }
    const T& value() const& { return std::get<0>(state); }
    T&& value() && { return std::get<0>(std::move(state)); }

    const SourceError& error() const { return std::get<1>(state); }

    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

private:
    std::variant<T, SourceError> state;
};

// Success carries nothing; used by loaders that fill in an existing object.
template <>
class Expected<void> {
public:
    Expected() = default;
    Expected(SourceError error) : fault(std::move(error)) {}

    bool has_value() const { return !fault.has_value(); }
    explicit operator bool() const { return has_value(); }

    // Exists so generic code can call value() on any Expected; it checks like the other forms do.
    void value() const {
        if (fault) throw std::bad_variant_access();
    }
    const SourceError& error() const {
        if (!fault) throw std::bad_variant_access();
        return *fault;
    }

private:
    std::optional<SourceError> fault;
};

template <class T>
using ParseResult = Expected<T>;

}  // namespace quill
