#pragma once

// The play-test scenario language (`*.scn`) as a typed command list. Parsing checks everything
// that can be checked without a scene (syntax, numbers, ranges, regular expressions, date-times);
// whether an address names something that exists is the runner's business.
//
// How a line is read, in the details that docs/scenarios.md does not spell out:
// - Blanks are spaces and tabs; a trailing carriage return and a leading byte-order mark are ignored.
// - `#` at the start of a word starts a comment, except where a value or an address may stand and
//   the `#` is directly followed by an identifier character: there it is `#Type`. So
//   `click #Play # why` is a click on #Play with a comment, `call #A.M #B` passes the address #B,
//   and `frames 3#x` is an error rather than a guess.
// - Text is in double quotes with the escapes `\"` and `\\` only.
// - Identifiers (types, methods, fields) are UTF-8 letters, digits and `_`; any non-ASCII
//   character counts as a letter. Object names in a path run up to `/`, `[`, `.`, `>` or a blank,
//   and may be quoted to hold any of those: `/"Main Camera"/Child`, `/"v1.2"`.
// - Numbers are `-?D+(.D+)?([eE][+-]?D+)?`.
// - Where a name is asked for (scene, prefab, spawn name, culture, preference key), a bare word
//   or quoted text is accepted.
// - A line that is not valid UTF-8 is an error.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Expected.h"
#include "platform/standins/AdFormat.h"

namespace quill::scenario {

struct AddressStep;

// A path to an object, a component or a value, as written: `#RateUsStarManager.stars[0].alpha`
// is FirstOfType "RateUsStarManager", Member "stars", Index 0, Member "alpha".
struct Address {
    std::vector<AddressStep> steps;  // never empty; the first is RootName, FirstOfType, ButtonBinding, Tag or Static
    std::string text;                // as written, for messages and traces
};

// A value on the right of a comparison, an argument, or a value to `set`.
struct Literal {
    enum class Kind { None, Bool, Number, Text, Vector, Address };
    Kind kind = Kind::None;     // None is the word `none`: a missing or destroyed reference
    bool boolean = false;       // Bool
    double number = 0;          // Number, always set
    bool integral = false;      // Number written without '.' or exponent; then `integer` holds it
    std::int64_t integer = 0;   // Number, when integral
    std::string text;           // Text, unescaped
    glm::vec3 vector{0.0f};     // Vector
    scenario::Address address;  // Address
    std::string source;         // as written
};

struct AddressStep {
    enum class Kind {
        RootName,       // "/Name" first: a root object of the loaded scene or of the objects kept across loads
        ChildName,      // "/Name" later: the child of that name (on a component: of its object)
        FirstOfType,    // "#Type" first: the first component of that type in scene order, active or not
        ButtonBinding,  // "@Type.Method" or "@Type.Method(ARG)" first: the first button bound so
        Tag,            // "$Tag" first: the first active object carrying the tag, as find-by-tag sees it
        Static,         // "Type::field" first: a static field of a component type
        Index,          // "[i]": entry i of a list field, or child i of an object
        SubtreeType,    // ">#Type": the first component of that type in the object's subtree
        Member          // ".name": a field or built-in property; `.bool.NAME` is one step named "bool.NAME"
    };
    Kind kind = Kind::RootName;
    std::string name;                   // RootName, ChildName, FirstOfType, SubtreeType, Member, Tag;
                                        // Static: the field, with the type in bindingType
    int index = 0;                      // Index
    std::string bindingType;            // ButtonBinding, Static
    std::string bindingMethod;          // ButtonBinding
    std::optional<Literal> bindingArg;  // ButtonBinding; a Number, Text or Bool when given
};

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Near };
std::string_view ToString(CompareOp op);  // "==", "!=", "<", "<=", ">", ">=", "~="

// Default tolerance of `~=` when no `within` is given.
inline constexpr double kDefaultTolerance = 0.001;

struct Expression {
    enum class Kind {
        Compare,       // lhs op rhs
        Matches,       // lhs matches "regex" (ECMAScript, the whole text must match)
        PrefsCompare,  // prefs key op rhs; rhs is a Number (read as int when integral, else float) or Text
        PrefsAbsent,   // prefs key absent
        PrefsMatches,  // prefs key matches "regex": the stored text (the store's default when absent)
        Volume,        // volume op rhs: the global listener volume; rhs is a Number
        SceneIs        // scene == sceneName (also written `scene sceneName`)
    };
    Kind kind = Kind::Compare;
    Address lhs;                      // Compare, Matches
    CompareOp op = CompareOp::Equal;  // Compare, PrefsCompare, Volume
    Literal rhs;                      // Compare, PrefsCompare, Volume
    std::optional<double> tolerance;  // set exactly when op is Near: kDefaultTolerance unless `within`
    std::string regex;                // Matches, PrefsMatches; already checked to compile with std::regex
    std::string key;                  // PrefsCompare, PrefsAbsent, PrefsMatches
    std::string sceneName;            // SceneIs
    std::string text;                 // as written
};

// Where `move` and `place` send an object: a point, or wherever an addressed object is.
using Destination = std::variant<glm::vec3, Address>;

struct DateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;  // validated as a calendar date
};

// The ad formats by their names in the engine's table: `ads fill rewarded off`.
using quill::AdFormat;

// One struct per command; fields not listed take the defaults of the language.
struct Start {};
struct Restart {};
struct Load {
    std::string scene;    // a scene name, or (quoted) a scene file path, which the runner resolves
    bool quoted = false;  // written in quotes: the way a file path is given
};
struct Spawn {
    std::string prefab;
    std::optional<std::string> name;    // `as NAME`
    std::optional<glm::vec3> position;  // `at (X, Y, Z)`
};
struct Frames {
    int count = 0;
};  // >= 0
struct Wait {
    double seconds = 0;
};  // >= 0
struct WaitUntil {
    Expression condition;
    double maxSeconds = 60;  // > 0
};
struct Fps {
    int rate = 60;
};  // >= 1
struct TimeScale {
    double scale = 1;
};  // >= 0; what a pause panel does to the game
struct Screen {
    int width = 1280, height = 720;
};  // >= 1 each
struct Click {
    Address target;
};
struct Pointer {
    enum class Phase { Down, Drag, Up };
    Phase phase = Phase::Down;
    double x = 0, y = 0;  // pixels, origin bottom-left
};
struct Joystick {
    double x = 0, y = 0;
};
struct Move {
    Address object;
    Destination destination;
    double speed = 10;  // units a second, > 0
};
struct Place {
    Address object;
    Destination destination;
};
struct Call {
    Address target;  // its last step is the Member naming the method
    std::optional<Literal> argument;
};
struct Set {
    Address target;  // its last step is the Member naming the field
    Literal value;
};
struct PrefsSet {
    std::string key;
    std::variant<std::int64_t, double, std::string> value;  // `prefs int`, `prefs float`, `prefs string`
};
struct PrefsDelete {
    std::string key;
};  // `prefs delete KEY`, as the command line has it
struct PrefsDeleteAll {};
struct Network {
    enum class Reachability { NotReachable = 0, CarrierData = 1, LocalNetwork = 2 };
    Reachability reachability = Reachability::LocalNetwork;
};
struct ClockSet {
    DateTime time;
};
struct ClockAdvance {
    double seconds = 0;
};  // may be negative
struct Culture {
    std::string name;
};
struct App {
    enum class Event { Pause, Resume };
    Event event = Event::Pause;
};
struct Platform {
    enum class Kind { Android, Desktop };
    Kind kind = Kind::Desktop;
};
struct AdsFill {
    AdFormat format = AdFormat::Interstitial;
    bool fills = true;  // `on`
};
struct AdsReward {};
struct AdsClick {
    AdFormat format = AdFormat::Interstitial;
};  // the ad of that format on screen is clicked
struct AdsClose {};
struct AdsDisplayFail {
    AdFormat format = AdFormat::Interstitial;
};
struct AdsRevenue {
    AdFormat format = AdFormat::Interstitial;
    std::optional<double> revenue;  // nullopt for `none`: an event without an ad record
};
struct UrlFail {
    bool fails = false;  // `on`: opening a URL fails from now on
};
struct RandomSeed {
    std::uint64_t seed = 0;
};
struct AnalyticsStatus {
    int status = 0;
};
struct AnalyticsHold {
    bool hold = false;
};
struct Kills {
    int count = 0;
};  // >= 0
struct Expect {
    Expression condition;
};  // also `expect scene NAME`, `expect prefs ...`
struct ExpectEvent {
    std::string name;
    bool logged = true;  // false for `expect no event`
};
struct ExpectLog {
    std::string text;
    bool logged = true;  // false for `expect no log`
};
struct ExpectAudio {
    std::string clip;
    bool played = true;  // false for `expect no audio`
};
struct ExpectUrl {
    std::string url;
};
struct ExpectQuit {};
struct Clear {
    enum class What { Events, Log, Audio };
    What what = What::Events;
};
struct Dump {
    Address target;
};
struct Log {
    std::string text;
};  // a note for standard output and the trace

using CommandPayload =
    std::variant<Start, Restart, Load, Spawn, Frames, Wait, WaitUntil, Fps, Screen, Click, Pointer, Joystick, Move,
                 Place, Call, Set, PrefsSet, PrefsDelete, PrefsDeleteAll, Network, ClockSet, ClockAdvance, Culture, App,
                 Platform, AdsFill, AdsReward, AdsClose, AdsDisplayFail, AdsRevenue, AnalyticsStatus, AnalyticsHold,
                 Kills, Expect, ExpectEvent, ExpectLog, ExpectUrl, ExpectQuit, Clear, Dump, Log, TimeScale, AdsClick,
                 UrlFail, RandomSeed, ExpectAudio>;

struct Command {
    int line = 0;        // 1-based line in Script::file
    std::string verb;    // the first word: "click", "ads", "expect", …
    std::string source;  // the command as written, without blanks around it or its comment
    CommandPayload payload;
};

struct Script {
    std::string file;
    std::vector<Command> commands;  // in file order; blank and comment lines leave no entry
};

// Parses a whole scenario; the first malformed line is the error, naming what was expected there.
Expected<Script> ParseScenarioText(std::string_view text, std::string fileName);
// As ParseScenarioText; a file that cannot be read is an error on line 0.
Expected<Script> ParseScenarioFile(const std::filesystem::path& file);

}  // namespace quill::scenario
