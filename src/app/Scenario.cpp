/*
 * Turns scenario text into a Script of typed commands, or into a SourceError naming the first line
 * that fails. ParseScenarioFile loads the text for ParseScenarioText, which cuts it into lines,
 * checks their UTF-8 and gives them one by one to a fresh LineParser. The parser reads a verb,
 * looks up its Parse method in a table, and that method builds the payload from the Read helpers.
 * They share one cursor, pos, that runs left to right; the At helpers look ahead and move it over
 * blanks at most. A LineFault thrown by a helper abandons the line and carries the message up.
 */
#include "app/Scenario.h"

#include "platform/core/SourceFile.h"

#include <array>
#include <charconv>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <regex>
#include <system_error>
#include <utility>

namespace quill::scenario {

// The reverse of the table in ReadOp: the two must agree, because CheckOperands puts this spelling
// into its messages as the operator the scenario line used.
std::string_view ToString(CompareOp op) {
    switch (op) {
        case CompareOp::Equal: return "==";
        case CompareOp::NotEqual: return "!=";
        case CompareOp::Less: return "<";
        case CompareOp::LessEqual: return "<=";
        case CompareOp::Greater: return ">";
        case CompareOp::GreaterEqual: return ">=";
        case CompareOp::Near: return "~=";
    }
    // Reached only when op holds none of the values listed above. The switch has no default, so a
    // compiler can warn when a new operator is added without a spelling.
    return "==";
}

namespace {

// Thrown inside one line and turned into a SourceError at its line number; it never leaves this file.
struct LineFault {
    std::string message;
};

// Only space and tab separate words. A carriage return at the end of a line is removed before
// parsing, so it never has to count as a blank there.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Any byte of a multi-byte UTF-8 character counts, so non-ASCII letters work in identifiers
// (field names of the game are not all ASCII).
bool IsIdentifierChar(char c) {
    // Plain char may be signed, in which case the byte 0xC3 would be negative and fail the test
    // against 0x80. The cast makes the comparison the same on either kind of platform.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_';
}

// Where a number, a text or a word value may end: values inside `(x, y, z)` and `@T.M(ARG)` end at
// the punctuation, everything else at a blank.
bool IsValueEnd(char c) { return IsBlank(c) || c == ',' || c == ')'; }

// Walks the text one character at a time: the lead byte fixes how many continuation bytes follow
// and narrows the range of the first one. That narrowing is what rejects overlong forms,
// surrogates and code points above U+10FFFF. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // The bytes 0x80 to 0xC1 and 0xF5 to 0xFF match none of the ranges below and end in the
        // last else: they are stray continuation bytes, leads of overlong two-byte forms, or leads
        // beyond Unicode.
        const auto lead = static_cast<unsigned char>(text[i]);
        int continuation = 0;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the first continuation byte
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            continuation = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuation = 2;
            // After 0xE0 a second byte below 0xA0 would encode a code point under U+0800, which
            // already has a shorter form.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            continuation = 3;
            // The same rule for four bytes: after 0xF0 anything below 0x90 would be a code point
            // under U+10000. The next line caps 0xF4 at 0x8F, which ends the range at U+10FFFF.
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // The last byte needed is at i + continuation, so that index must exist before the loop
        // reads it. With the two bytes E2 82, i is 0 and continuation is 2; 2 >= 2 holds and the
        // cut-off character is refused.
        if (i + static_cast<std::size_t>(continuation) >= text.size()) return false;
        for (int k = 1; k <= continuation; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            const unsigned char min = k == 1 ? low : 0x80;
            const unsigned char max = k == 1 ? high : 0xBF;
            if (byte < min || byte > max) return false;
        }
        i += continuation + 1;
    }
    return true;
}

// The month must be 1 to 12, since it indexes the table directly; ParseDateTime checks that before
// it calls. Century years are leap only when divisible by 400, so February has 29 days in 2000 and
// 28 in 1900.
int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// One number as ReadNumber found it. value is filled for whichever form was written, while integer
// means something only when integral is true. source keeps the exact spelling so that a caller can
// quote it when it refuses the number.
struct NumberToken {
    double value = 0;
    bool integral = false;
    std::int64_t integer = 0;
    std::string source;
};

// These fragments complete the phrase "expected ..., found ..." and take no closing punctuation.
// Callers turn them into a std::string first when they add words around them.
constexpr std::string_view kValueForms = "a value (a number, true, false, none, \"text\", (x, y, z) or an address)";
constexpr std::string_view kExpressionForms =
    "an expression (ADDR OP VALUE, ADDR matches \"REGEX\", prefs KEY OP VALUE, prefs KEY absent or scene == NAME)";
constexpr std::string_view kAddressForms = "an address (/Name, #Type, @Type.Method, $Tag or Type::field)";

// Parses one line; each Read* either consumes what it names or throws a LineFault that says what
// was expected and what was found instead.
class LineParser {
public:
    // Keeps only a view, so the text behind it must outlive the parser. What Parse returns holds
    // its own copy of the source text.
    explicit LineParser(std::string_view line) : line(line) {}

    // Returns nothing for a line that is blank or holds only a comment. Otherwise the whole line
    // has to be used up by one command; leftovers are an error rather than being dropped.
    std::optional<Command> Parse() {
        if (AtCommentOrEnd()) return std::nullopt;
        const std::size_t start = pos;
        if (line[pos] == '"') Fail("expected a command, found " + Found());
        Command command;
        command.verb = std::string(ReadWord("a command"));
        // Kept as a member because the Parse methods take no arguments, yet ParseVerb and
        // RequireTrailingMember need the verb for lookup and for messages.
        verb = command.verb;
        command.payload = ParseVerb();
        if (!AtCommentOrEnd()) Fail("unexpected " + Found() + " after the '" + verb + "' command");
        // AtCommentOrEnd has already moved pos over the blanks before a comment, so they are cut
        // off again here. From "start  # go" the recorded source is "start".
        std::size_t end = pos;
        while (end > start && IsBlank(line[end - 1])) --end;
        command.source = std::string(line.substr(start, end - start));
        return command;
    }

private:
    using Parser = CommandPayload (LineParser::*)();

    // Looks the verb up as a whole word, case included, and calls the matching method with the
    // cursor just behind the verb.
    CommandPayload ParseVerb() {
        // The size is written out and has to grow with a new entry, or the initializer no longer
        // compiles. The order carries no meaning because names are compared in full: "start" does
        // not match "restart".
        static const std::array<std::pair<std::string_view, Parser>, 31> verbs{{
            {"start", &LineParser::ParseStart},
            {"restart", &LineParser::ParseRestart},
            {"load", &LineParser::ParseLoad},
            {"spawn", &LineParser::ParseSpawn},
            {"frames", &LineParser::ParseFrames},
            {"wait", &LineParser::ParseWait},
            {"fps", &LineParser::ParseFps},
            {"screen", &LineParser::ParseScreen},
            {"click", &LineParser::ParseClick},
            {"pointer", &LineParser::ParsePointer},
            {"joystick", &LineParser::ParseJoystick},
            {"move", &LineParser::ParseMove},
            {"place", &LineParser::ParsePlace},
            {"call", &LineParser::ParseCall},
            {"set", &LineParser::ParseSet},
            {"prefs", &LineParser::ParsePrefs},
            {"network", &LineParser::ParseNetwork},
            {"clock", &LineParser::ParseClock},
            {"culture", &LineParser::ParseCulture},
            {"app", &LineParser::ParseApp},
            {"platform", &LineParser::ParsePlatform},
            {"ads", &LineParser::ParseAds},
            {"analytics", &LineParser::ParseAnalytics},
            {"kills", &LineParser::ParseKills},
            {"expect", &LineParser::ParseExpect},
            {"clear", &LineParser::ParseClear},
            {"dump", &LineParser::ParseDump},
            {"log", &LineParser::ParseLog},
            {"timescale", &LineParser::ParseTimeScale},
            {"url", &LineParser::ParseUrl},
            {"random", &LineParser::ParseRandom},
        }};
        // A linear search is enough for a table this short that is consulted once per command
        // line.
        for (const auto& [name, parser] : verbs) {
            if (name == verb) return (this->*parser)();
        }
        Fail("unknown command '" + verb + "'");
    }

    // ---- commands ----

    CommandPayload ParseStart() { return Start{}; }
    CommandPayload ParseRestart() { return Restart{}; }

    // Whether the name was quoted decides between a scene name and a file path, and ReadName
    // returns the same string for both. The check therefore has to come before the name is read.
    CommandPayload ParseLoad() {
        Load load;
        load.quoted = AtText();
        load.scene = ReadName("a scene name or a \"scene file path\"");
        return load;
    }

    CommandPayload ParseSpawn() {
        Spawn spawn;
        spawn.prefab = ReadName("a prefab name");
        // The two clauses may come in either order, each at most once: "spawn Enemy at (0, 1, 0)
        // as Boss" equals the form with "as" first. The loop stops at the first other word, and
        // Parse then reports it as unexpected.
        while (true) {
            if (TakeWord("as")) {
                if (spawn.name) Fail("'as' given twice");
                spawn.name = ReadName("the new object's name after 'as'");
            } else if (TakeWord("at")) {
                if (spawn.position) Fail("'at' given twice");
                spawn.position = ReadVector("a position (X, Y, Z) after 'at'");
            } else {
                break;
            }
        }
        return spawn;
    }

    CommandPayload ParseFrames() {
        // The upper limit is that of int, so the narrowing inside ReadInt cannot lose digits.
        return Frames{ReadInt("a frame count (a whole number, 0 or more)", 0, std::numeric_limits<int>::max())};
    }

    // Two commands share this verb. "until" is tried first, and without it the line must give a
    // plain number of seconds. When "max" is absent, maxSeconds keeps the default of WaitUntil.
    CommandPayload ParseWait() {
        if (TakeWord("until")) {
            WaitUntil wait;
            wait.condition = ReadExpression(std::string(kExpressionForms));
            if (TakeWord("max"))
                wait.maxSeconds = ReadPositive("the longest wait in seconds after 'max' (more than 0)");
            return wait;
        }
        return Wait{ReadNonNegative("seconds to wait (0 or more) or 'until'")};
    }

    CommandPayload ParseTimeScale() { return TimeScale{ReadNonNegative("a time scale (0 or more)")}; }
    CommandPayload ParseFps() { return Fps{ReadInt("a frame rate (a whole number, 1 or more)", 1, 100000)}; }

    CommandPayload ParseScreen() {
        Screen screen;
        screen.width = ReadInt("a screen width in pixels (a whole number, 1 or more)", 1, 100000);
        screen.height = ReadInt("a screen height in pixels (a whole number, 1 or more)", 1, 100000);
        return screen;
    }

    CommandPayload ParseClick() { return Click{ReadAddress(std::string(kAddressForms) + " to click")}; }

    CommandPayload ParsePointer() {
        Pointer pointer;
        pointer.phase = ReadChoice<Pointer::Phase>(
            "'down', 'drag' or 'up'",
            {{"down", Pointer::Phase::Down}, {"drag", Pointer::Phase::Drag}, {"up", Pointer::Phase::Up}});
        pointer.x = ReadNumber("a screen position X in pixels").value;
        pointer.y = ReadNumber("a screen position Y in pixels").value;
        return pointer;
    }

    CommandPayload ParseJoystick() {
        Joystick joystick;
        joystick.x = ReadNumber("the joystick's X axis").value;
        joystick.y = ReadNumber("the joystick's Y axis").value;
        return joystick;
    }

    // An address ends at a blank, so the word "to" is never taken as part of the object. Without
    // "speed" the field keeps its default; a speed of 0 is refused.
    CommandPayload ParseMove() {
        Move move;
        move.object = ReadAddress("the object to move: " + std::string(kAddressForms));
        if (!TakeWord("to")) FailExpecting("'to'");
        move.destination = ReadDestination("where to move it: an address or (X, Y, Z)");
        if (TakeWord("speed")) move.speed = ReadPositive("a speed in units a second after 'speed' (more than 0)");
        return move;
    }

    CommandPayload ParsePlace() {
        Place place;
        place.object = ReadAddress("the object to place: " + std::string(kAddressForms));
        if (!TakeWord("at")) FailExpecting("'at'");
        place.destination = ReadDestination("where to place it: an address or (X, Y, Z)");
        return place;
    }

    CommandPayload ParseCall() {
        Call call;
        call.target = ReadAddress("ADDR.Method to call");
        RequireTrailingMember(call.target, "ADDR.Method");
        // The argument is optional, and AtValue tells it from a trailing comment. In "call
        // /Door.Open # slow" nothing is passed, while "call /Door.Open #Key" passes the address
        // #Key, because no blank follows the '#'.
        if (AtValue()) call.argument = ReadValue("an argument: " + std::string(kValueForms));
        return call;
    }

    CommandPayload ParseSet() {
        Set set;
        set.target = ReadAddress("ADDR.field to set");
        // Unlike a call, a set may also target a lone static field, hence the extra true.
        RequireTrailingMember(set.target, "ADDR.field or Type::field", true);
        set.value = ReadValue(std::string(kValueForms) + " to set");
        return set;
    }

    CommandPayload ParsePrefs() {
        enum class Form { Int, Float, String, Delete, DeleteAll };
        const Form form =
            ReadChoice<Form>("'int', 'float', 'string', 'delete' or 'delete-all'", {{"int", Form::Int},
                                                                                    {"float", Form::Float},
                                                                                    {"string", Form::String},
                                                                                    {"delete", Form::Delete},
                                                                                    {"delete-all", Form::DeleteAll}});
        // Returns before the key is read, since this form takes none; a key written after it would
        // be reported by Parse as unexpected.
        if (form == Form::DeleteAll) return PrefsDeleteAll{};
        std::string key = ReadName("a preference key");
        switch (form) {
            // The form picks the type handed on, not the spelling of the number. "prefs int lives
            // 3" passes the 64-bit integer 3, "prefs float lives 3" passes the double 3.0, and
            // "prefs int lives 3.0" is refused because a decimal point makes a number
            // non-integral.
            case Form::Int: {
                const NumberToken number = ReadNumber("a whole number to store");
                if (!number.integral) Fail("expected a whole number to store, found '" + number.source + "'");
                return PrefsSet{std::move(key), number.integer};
            }
            case Form::Float: return PrefsSet{std::move(key), ReadNumber("a number to store").value};
            case Form::String: return PrefsSet{std::move(key), ReadText("a \"text\" to store")};
            default: return PrefsDelete{std::move(key)};
        }
    }

    CommandPayload ParseNetwork() {
        // The number is cast straight to the enum, so the enumerators of Reachability must keep
        // the values 0, 1 and 2 in the order this text gives.
        const int level = ReadInt("0, 1 or 2 (none, carrier data, local network)", 0, 2);
        return Network{static_cast<Network::Reachability>(level)};
    }

    CommandPayload ParseClock() {
        // Any number is accepted here, negative ones included, as only ReadNumber checks it.
        if (TakeWord("advance")) return ClockAdvance{ReadNumber("seconds to advance the clock by").value};
        if (!TakeWord("set")) FailExpecting("'set' or 'advance'");
        const std::string what = "a date-time \"YYYY-MM-DD HH:MM:SS\"";
        const std::string text = ReadText(what);
        DateTime time;
        // The text has been unquoted by now, so the quotes are put back for the message.
        if (!ParseDateTime(text, time)) Fail("expected " + what + ", found \"" + text + "\"");
        return ClockSet{time};
    }

    CommandPayload ParseCulture() { return Culture{ReadName("a culture name such as en-US")}; }

    CommandPayload ParseApp() {
        return App{ReadChoice<App::Event>("'pause' or 'resume'",
                                          {{"pause", App::Event::Pause}, {"resume", App::Event::Resume}})};
    }

    CommandPayload ParsePlatform() {
        return Platform{ReadChoice<Platform::Kind>(
            "'android' or 'desktop'", {{"android", Platform::Kind::Android}, {"desktop", Platform::Kind::Desktop}})};
    }

    CommandPayload ParseAds() {
        enum class Form { Fill, Reward, Close, DisplayFail, Revenue, Click };
        const Form form = ReadChoice<Form>("'fill', 'reward', 'close', 'click', 'display-fail' or 'revenue'",
                                           {{"fill", Form::Fill},
                                            {"reward", Form::Reward},
                                            {"close", Form::Close},
                                            {"click", Form::Click},
                                            {"display-fail", Form::DisplayFail},
                                            {"revenue", Form::Revenue}});
        // Most forms are followed by an ad format; "reward" and "close" stand alone. "fill" needs
        // an on or off after the format, and the reads must stay in that order because they
        // advance the same cursor.
        switch (form) {
            case Form::Reward: return AdsReward{};
            case Form::Close: return AdsClose{};
            case Form::Click: return AdsClick{ReadAdFormat()};
            case Form::Fill: {
                AdsFill fill;
                fill.format = ReadAdFormat();
                fill.fills = ReadOnOff();
                return fill;
            }
            case Form::DisplayFail: return AdsDisplayFail{ReadAdFormat()};
            case Form::Revenue: {
                AdsRevenue revenue;
                revenue.format = ReadAdFormat();
                // "none" is tried first because it is not a number. It leaves the revenue field as
                // AdsRevenue initializes it.
                if (!TakeWord("none")) revenue.revenue = ReadNumber("a revenue or 'none'").value;
                return revenue;
            }
        }
        // Each form above returns from its own case; this only gives the function a value on the
        // path the compiler sees after the switch.
        return AdsReward{};
    }

    CommandPayload ParseAnalytics() {
        if (TakeWord("status")) {
            return AnalyticsStatus{ReadInt("a status code (a whole number)", std::numeric_limits<int>::min(),
                                           std::numeric_limits<int>::max())};
        }
        if (!TakeWord("hold")) FailExpecting("'status' or 'hold'");
        return AnalyticsHold{ReadOnOff()};
    }

    CommandPayload ParseUrl() {
        if (!TakeWord("fail")) FailExpecting("'fail' after 'url'");
        return UrlFail{ReadOnOff()};
    }

    CommandPayload ParseRandom() {
        if (!TakeWord("seed")) FailExpecting("'seed' after 'random'");
        const std::string what = "a seed (a whole number, 0 or more)";
        const NumberToken number = ReadNumber(what);
        // ReadNumber stores whole numbers as signed 64-bit, so although the seed is unsigned, the
        // largest one that can be written is 9223372036854775807. The sign test makes the cast
        // below exact.
        if (!number.integral || number.integer < 0) Fail("expected " + what + ", found '" + number.source + "'");
        return RandomSeed{static_cast<std::uint64_t>(number.integer)};
    }

    CommandPayload ParseKills() {
        return Kills{ReadInt("a kill count (a whole number, 0 or more)", 0, std::numeric_limits<int>::max())};
    }

    // The keyword forms are tried before a general expression. TakeWord compares up to the next
    // blank, so an address such as log::count is not mistaken for the keyword "log". The trailing
    // bool is true when the thing must have happened and false for the "no" forms.
    CommandPayload ParseExpect() {
        if (TakeWord("event")) return ExpectEvent{ReadText("an event \"NAME\""), true};
        if (TakeWord("no")) {
            if (TakeWord("log")) return ExpectLog{ReadText("the log line as \"TEXT\""), false};
            if (TakeWord("audio")) return ExpectAudio{ReadText("a sound clip as \"CLIP\""), false};
            if (!TakeWord("event")) FailExpecting("'event', 'log' or 'audio' after 'expect no'");
            return ExpectEvent{ReadText("an event \"NAME\""), false};
        }
        if (TakeWord("log")) return ExpectLog{ReadText("the log line as \"TEXT\""), true};
        if (TakeWord("audio")) return ExpectAudio{ReadText("a sound clip as \"CLIP\""), true};
        if (TakeWord("url")) return ExpectUrl{ReadText("the URL as \"TEXT\"")};
        if (TakeWord("quit")) return ExpectQuit{};
        return Expect{ReadExpression(
            "an expression (ADDR OP VALUE, ADDR matches \"REGEX\", prefs KEY OP VALUE, prefs KEY matches \"REGEX\", "
            "prefs KEY absent, scene == NAME, volume OP VALUE) or event, no event, log, no log, audio, no audio, url "
            "or "
            "quit")};
    }

    CommandPayload ParseClear() {
        return Clear{ReadChoice<Clear::What>(
            "'events', 'log' or 'audio'",
            {{"events", Clear::What::Events}, {"log", Clear::What::Log}, {"audio", Clear::What::Audio}})};
    }

    CommandPayload ParseDump() { return Dump{ReadAddress(std::string(kAddressForms) + " to dump")}; }
    CommandPayload ParseLog() { return Log{ReadText("the note as \"TEXT\"")}; }

    // ---- expressions ----

    Expression ReadExpression(const std::string& what) {
        // Blanks go first so that start, and with it the recorded text, begins at the expression
        // itself.
        SkipBlanks();
        const std::size_t start = pos;
        Expression expression;
        // The keywords are tried before AtAddress. This hides no address, because a static field
        // such as scene::current is one word and differs from "scene".
        if (TakeWord("scene")) {
            expression.kind = Expression::Kind::SceneIs;
            // The result is ignored on purpose of the grammar: "scene Main" and "scene == Main"
            // give the same expression.
            TakeWord("==");
            expression.sceneName = ReadName("a scene name");
        } else if (TakeWord("prefs")) {
            expression.key = ReadName("a preference key");
            if (TakeWord("absent")) {
                expression.kind = Expression::Kind::PrefsAbsent;
            } else if (TakeWord("matches")) {
                expression.kind = Expression::Kind::PrefsMatches;
                expression.regex = ReadRegex();
            } else {
                expression.kind = Expression::Kind::PrefsCompare;
                expression.op = ReadOp("a comparison ('==', '!=', '<', '<=', '>', '>=', '~='), 'matches' or 'absent'");
                expression.rhs = ReadValue("a number or \"text\" to compare the preference with");
                // A preference is compared only with a number or a text. ReadValue accepts more
                // than that, so vectors, addresses, booleans and none are turned away here, after
                // which CheckOperands still refuses an ordering such as < against a text.
                if (expression.rhs.kind != Literal::Kind::Number && expression.rhs.kind != Literal::Kind::Text) {
                    Fail("expected a number or \"text\" to compare the preference with, found '" +
                         expression.rhs.source + "'");
                }
                CheckOperands(expression);
                ReadTolerance(expression);
            }
        } else if (TakeWord("volume")) {
            expression.kind = Expression::Kind::Volume;
            expression.op = ReadOp("a comparison ('==', '!=', '<', '<=', '>', '>=', '~=') after 'volume'");
            expression.rhs = ReadValue("a volume (a number) to compare with");
            // With the right side known to be a number, all the operators apply, so CheckOperands
            // is not needed on this branch.
            if (expression.rhs.kind != Literal::Kind::Number)
                Fail("expected a volume (a number) to compare with, found '" + expression.rhs.source + "'");
            ReadTolerance(expression);
        } else if (AtAddress()) {
            expression.lhs = ReadAddress(what);
            if (TakeWord("matches")) {
                expression.kind = Expression::Kind::Matches;
                expression.regex = ReadRegex();
            } else {
                expression.kind = Expression::Kind::Compare;
                expression.op = ReadOp("a comparison ('==', '!=', '<', '<=', '>', '>=', '~=') or 'matches'");
                expression.rhs = ReadValue(std::string(kValueForms));
                CheckOperands(expression);
                // Has to come after the right-hand value, since "within" is written behind it, as
                // in "/Player.x ~= 3 within 0.5".
                ReadTolerance(expression);
            }
        } else {
            FailExpecting(what);
        }
        expression.text = std::string(line.substr(start, pos - start));
        return expression;
    }

    // Compiles the pattern once just to reject a bad one while the line is known, then returns the
    // text. Backslashes pass through the escapes of ReadQuoted first, so a scenario writes "\\d+"
    // to get the pattern \d+.
    std::string ReadRegex() {
        std::string regex = ReadText("a \"REGEX\" after 'matches'");
        try {
            std::regex check(regex, std::regex::ECMAScript);
        } catch (const std::regex_error& error) {
            Fail("invalid regular expression \"" + regex + "\": " + error.what());
        }
        return regex;
    }

    // The operator must be a whole word, with blanks on both sides: in "/A.x <5" the word read is
    // "<5", which is no operator.
    CompareOp ReadOp(const std::string& what) {
        return ReadChoice<CompareOp>(what, {{"==", CompareOp::Equal},
                                            {"!=", CompareOp::NotEqual},
                                            {"<", CompareOp::Less},
                                            {"<=", CompareOp::LessEqual},
                                            {">", CompareOp::Greater},
                                            {">=", CompareOp::GreaterEqual},
                                            {"~=", CompareOp::Near}});
    }

    // Catches comparisons that could never be evaluated, while the line number is still at hand.
    void CheckOperands(const Expression& expression) {
        const Literal::Kind kind = expression.rhs.kind;
        const std::string op(ToString(expression.op));
        switch (expression.op) {
            case CompareOp::Equal:
            case CompareOp::NotEqual: return;
            case CompareOp::Near:
                // An address is let through because the value behind it is not known while
                // parsing. A literal's kind is known, so "/A.x ~= true" already fails here.
                if (kind == Literal::Kind::Number || kind == Literal::Kind::Vector || kind == Literal::Kind::Address)
                    return;
                Fail("expected a number, a vector or an address after '~=', found '" + expression.rhs.source + "'");
            default:
                // The ordering operators accept no vector or text, so "/A.x < \"b\"" is refused,
                // while equality with the same text is fine.
                if (kind == Literal::Kind::Number || kind == Literal::Kind::Address) return;
                Fail("expected a number or an address after '" + op + "', found '" + expression.rhs.source + "'");
        }
    }

    // Expects expression.op to be set. "~=" without "within" gets the default tolerance, and
    // "within" after any other operator is an error instead of being silently ignored.
    void ReadTolerance(Expression& expression) {
        const bool near = expression.op == CompareOp::Near;
        if (TakeWord("within")) {
            if (!near) Fail("'within' may only follow '~= VALUE'");
            expression.tolerance = ReadNonNegative("a tolerance after 'within' (0 or more)");
        } else if (near) {
            expression.tolerance = kDefaultTolerance;
        }
    }

    // ---- values ----

    Literal ReadValue(const std::string& what) {
        // Skipping blanks first makes start the first byte of the value, so literal.source holds
        // just its spelling.
        SkipBlanks();
        const std::size_t start = pos;
        Literal literal;
        if (AtText()) {
            literal.kind = Literal::Kind::Text;
            literal.text = ReadText(what);
        } else if (AtVector()) {
            literal.kind = Literal::Kind::Vector;
            // The tests go by the first characters, and bare words come last. An address is tried
            // before them so that a static field whose type is called none, as in none::x, is read
            // as an address and not as the word.
            literal.vector = ReadVector(what);
        } else if (AtAddress()) {
            literal.kind = Literal::Kind::Address;
            literal.address = ReadAddress(what);
        } else if (AtNumber()) {
            const NumberToken number = ReadNumber(what);
            literal.kind = Literal::Kind::Number;
            literal.number = number.value;
            literal.integral = number.integral;
            literal.integer = number.integer;
        } else {
            // Stops at ',' or ')' as well as a blank, unlike PeekWord, so that in
            // @Menu.Toggle(true) the word is "true" without the parenthesis. The cursor moves only
            // after a match, which lets the error show the full word.
            std::size_t end = pos;
            while (end < line.size() && !IsValueEnd(line[end])) ++end;
            const std::string_view word = line.substr(pos, end - pos);
            if (word == "true" || word == "false") {
                literal.kind = Literal::Kind::Bool;
                literal.boolean = word == "true";
            } else if (word == "none") {
                literal.kind = Literal::Kind::None;
            } else {
                FailExpecting(what);
            }
            pos = end;
        }
        literal.source = std::string(line.substr(start, pos - start));
        return literal;
    }

    Destination ReadDestination(const std::string& what) {
        if (AtVector()) return ReadVector(what);
        if (AtAddress()) return ReadAddress(what);
        FailExpecting(what);
    }

    // Finds the end of the number by hand, then converts exactly that range. An optional '-',
    // digits, a fraction and an exponent are allowed; a leading '+' or '.' is not. "-12.50" scans
    // "12", then ".50", and comes out as -12.5, not integral. pos stays at the start until
    // success, so errors quote the whole token.
    NumberToken ReadNumber(const std::string& what) {
        if (!AtNumber()) FailExpecting(what);
        const std::size_t start = pos;
        std::size_t end = pos;
        auto digits = [&] {
            const std::size_t first = end;
            while (end < line.size() && IsDigit(line[end])) ++end;
            // Reports whether at least one digit was read, which the fraction and exponent parts
            // require: "1." and "2e" are errors.
            return end > first;
        };
        if (line[end] == '-') ++end;
        digits();
        bool integral = true;
        if (end < line.size() && line[end] == '.') {
            ++end;
            if (!digits()) FailExpecting(what);
            integral = false;
        }
        if (end < line.size() && (line[end] == 'e' || line[end] == 'E')) {
            ++end;
            if (end < line.size() && (line[end] == '+' || line[end] == '-')) ++end;
            if (!digits()) FailExpecting(what);
            // An exponent makes the number non-integral even if its value is whole, so "frames
            // 1e3" is refused while "frames 1000" works.
            integral = false;
        }
        // Without this "12abc" would be read as 12 and leave "abc" behind.
        if (end < line.size() && !IsValueEnd(line[end])) FailExpecting(what);

        NumberToken number;
        number.source = std::string(line.substr(start, end - start));
        const char* first = line.data() + start;
        const char* last = line.data() + end;
        // from_chars does not depend on the locale, so the decimal separator is '.' on any
        // machine. A value beyond double, such as 1e999, is an error.
        if (std::from_chars(first, last, number.value).ec != std::errc()) Fail("number out of range: " + number.source);
        if (integral) {
            // A whole number must also fit 64 bits, even where the caller wants only the double:
            // 9223372036854775808 is refused, although 9223372036854775808.0 is accepted.
            if (std::from_chars(first, last, number.integer).ec != std::errc()) {
                Fail("whole number out of range: " + number.source);
            }
            number.integral = true;
        }
        pos = end;
        return number;
    }

    int ReadInt(const std::string& what, int min, int max) {
        const NumberToken number = ReadNumber(what);
        // The comparison is made on the 64-bit value, before the cast, so a number too large for
        // int is refused and cannot wrap into the allowed range.
        if (!number.integral || number.integer < min || number.integer > max) {
            Fail("expected " + what + ", found '" + number.source + "'");
        }
        return static_cast<int>(number.integer);
    }

    double ReadNonNegative(const std::string& what) {
        const NumberToken number = ReadNumber(what);
        if (number.value < 0) Fail("expected " + what + ", found '" + number.source + "'");
        return number.value;
    }

    double ReadPositive(const std::string& what) {
        const NumberToken number = ReadNumber(what);
        if (number.value <= 0) Fail("expected " + what + ", found '" + number.source + "'");
        return number.value;
    }

    // Blanks are allowed around the numbers, as in "(1, 2.5 , -3)": ReadNumber skips those before
    // a number, SkipBlanks those after it. Components are narrowed from double to float.
    glm::vec3 ReadVector(const std::string& what) {
        if (!AtVector()) FailExpecting(what);
        ++pos;
        glm::vec3 vector{0.0f};
        for (int axis = 0; axis < 3; ++axis) {
            vector[axis] = static_cast<float>(ReadNumber("a number in (X, Y, Z)").value);
            SkipBlanks();
            // The third number is followed by ')' instead of ',', so the same step that consumes a
            // separator also consumes the closing parenthesis.
            const char separator = axis < 2 ? ',' : ')';
            if (pos >= line.size() || line[pos] != separator) {
                FailExpecting(axis < 2 ? "',' between the numbers of (X, Y, Z)"
                                       : "')' after the third number of (X, Y, Z)");
            }
            ++pos;
        }
        RequireValueEnd("(X, Y, Z)");
        return vector;
    }

    // For a text that stands as a value of its own. Unlike a quoted name inside an address, it
    // must be followed by a value end, so "ab"cd is an error.
    std::string ReadText(const std::string& what) {
        if (!AtText()) FailExpecting(what);
        std::string text = ReadQuoted();
        RequireValueEnd("the closing '\"'");
        return text;
    }

    // At an opening quote: the unescaped text up to the closing one.
    std::string ReadQuoted() {
        // Steps over the opening quote, which the caller has already seen. Afterwards pos is just
        // behind the closing quote, and whatever follows is for the caller to check.
        ++pos;
        std::string text;
        while (true) {
            if (pos >= line.size()) Fail("unterminated text: no closing '\"' on this line");
            const char c = line[pos++];
            if (c == '"') return text;
            if (c != '\\') {
                text += c;
                continue;
            }
            // A backslash as the last byte of the line has nothing to escape, so it counts as
            // unterminated text.
            if (pos >= line.size()) Fail("unterminated text: no closing '\"' on this line");
            const char escaped = line[pos];
            if (escaped != '"' && escaped != '\\') {
                // Takes in the continuation bytes (10xxxxxx) of a multi-byte character, so the
                // message quotes the whole character and stays valid UTF-8.
                std::size_t end = pos + 1;
                while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) ++end;
                Fail("unknown escape '\\" + std::string(line.substr(pos, end - pos)) +
                     "' in text (only \\\" and \\\\ are escapes)");
            }
            text += escaped;
            ++pos;
        }
    }

    std::string ReadName(const std::string& what) {
        // A quoted name may hold blanks or '#' or be empty; a bare one runs to the next blank and
        // cannot be empty.
        if (AtText()) return ReadText(what);
        return std::string(ReadWord(what));
    }

    AdFormat ReadAdFormat() {
        // Only peeks: if the word is no known format, the cursor still stands on it and the error
        // can show it.
        const std::string_view word = PeekWord();
        if (const auto format = ParseAdFormat(word)) {
            pos += word.size();
            return *format;
        }
        // "an ad format ('interstitial', 'rewarded', … or 'appopen')", from the engine's table.
        std::string names;
        for (std::size_t i = 0; i < kAdFormatNames.size(); ++i)
            names += (i == 0                           ? "'"
                      : i + 1 == kAdFormatNames.size() ? " or '"
                                                       : ", '") +
                     std::string(kAdFormatNames[i].second) + "'";
        FailExpecting("an ad format (" + names + ")");
    }

    bool ReadOnOff() { return ReadChoice<bool>("'on' or 'off'", {{"on", true}, {"off", false}}); }

    // Checks the text against the shape first, so the fields can be cut out at fixed offsets and
    // hold digits only. time is written even when the result is false, so it may be used only
    // after a true return.
    static bool ParseDateTime(std::string_view text, DateTime& time) {
        static constexpr std::string_view shape = "dddd-dd-dd dd:dd:dd";
        if (text.size() != shape.size()) return false;
        for (std::size_t i = 0; i < shape.size(); ++i) {
            if (shape[i] == 'd' ? !IsDigit(text[i]) : text[i] != shape[i]) return false;
        }
        auto field = [&](std::size_t at, std::size_t length) {
            int value = 0;
            std::from_chars(text.data() + at, text.data() + at + length, value);
            return value;
        };
        time = DateTime{field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2), field(17, 2)};
        // The month is tested before DaysInMonth is called, which relies on it; && stops at the
        // first failure. "2023-02-29 10:00:00" fits the shape but fails here, as 29 is more than
        // 28.
        return time.year >= 1 && time.month >= 1 && time.month <= 12 && time.day >= 1 &&
               time.day <= DaysInMonth(time.year, time.month) && time.hour <= 23 && time.minute <= 59 &&
               time.second <= 59;
    }

    // ---- addresses ----

    Address ReadAddress(const std::string& what) {
        if (!AtAddress()) FailExpecting(what);
        const std::size_t start = pos;
        Address address;
        // The first character picks the starting step, and the loop below appends further ones
        // until a blank. "/Canvas/Panel[2]>#Text.text" becomes RootName Canvas, ChildName Panel,
        // Index 2, SubtreeType Text and Member text. Resolving the steps is not done here, only
        // their syntax is checked.
        const char first = line[pos];
        if (first == '/') {
            ++pos;
            address.steps.push_back(
                NamedStep(AddressStep::Kind::RootName, ReadSegmentName("an object name after '/'")));
        } else if (first == '#') {
            ++pos;
            address.steps.push_back(NamedStep(AddressStep::Kind::FirstOfType, ReadIdentifier("a type name after '#'")));
        } else if (first == '$') {
            ++pos;
            address.steps.push_back(NamedStep(AddressStep::Kind::Tag, ReadSegmentName("a tag after '$'")));
        } else if (first == '@') {
            ++pos;
            address.steps.push_back(ReadBinding());
        } else {
            AddressStep step;
            step.kind = AddressStep::Kind::Static;
            step.bindingType = ReadIdentifier("a component type before '::'");
            pos += 2;  // AtAddress saw the "::"
            step.name = ReadIdentifier("a static field name after '" + step.bindingType + "::'");
            address.steps.push_back(std::move(step));
        }
        // No blanks are skipped between steps, because a blank is what ends an address.
        while (pos < line.size() && !IsBlank(line[pos])) {
            const char c = line[pos];
            if (c == '/') {
                ++pos;
                address.steps.push_back(
                    NamedStep(AddressStep::Kind::ChildName, ReadSegmentName("an object name after '/'")));
            } else if (c == '[') {
                ++pos;
                address.steps.push_back(ReadIndex());
            } else if (c == '>') {
                ++pos;
                if (pos >= line.size() || line[pos] != '#') FailExpecting("'#Type' after '>'");
                ++pos;
                address.steps.push_back(
                    NamedStep(AddressStep::Kind::SubtreeType, ReadIdentifier("a type name after '>#'")));
            } else if (c == '.') {
                ++pos;
                std::string name = ReadIdentifier("a field or property name after '.'");
                // Animator parameters are a family of properties, so `.bool.Run` reads as one step.
                if (name == "bool" && pos < line.size() && line[pos] == '.') {
                    ++pos;
                    name += "." + ReadIdentifier("an animator parameter name after '.bool.'");
                }
                address.steps.push_back(NamedStep(AddressStep::Kind::Member, std::move(name)));
            } else {
                Fail("unexpected '" + std::string(1, c) + "' in the address '" +
                     std::string(line.substr(start, pos - start)) + "' (expected /Name, [i], >#Type or .name)");
            }
        }
        address.text = std::string(line.substr(start, pos - start));
        return address;
    }

    static AddressStep NamedStep(AddressStep::Kind kind, std::string name) {
        AddressStep step;
        step.kind = kind;
        step.name = std::move(name);
        return step;
    }

    // After '/' or '$': a quoted name, or a bare one up to the next separator.
    std::string ReadSegmentName(const std::string& what) {
        std::string name;
        // The text after a quoted name is not checked here, since more steps may follow directly:
        // /"Big Boss"/Head.
        if (pos < line.size() && line[pos] == '"') {
            name = ReadQuoted();
        } else {
            const std::size_t start = pos;
            // Characters such as '#', ')' and ',' are taken as part of a bare name. A name that
            // contains a blank or one of the separators tested here has to be quoted, for example
            // /"Level 1.2".
            while (pos < line.size() && !IsBlank(line[pos]) && line[pos] != '/' && line[pos] != '[' &&
                   line[pos] != '.' && line[pos] != '>') {
                if (line[pos] == '"') Fail("unexpected '\"' inside an object name (quote the whole name: /\"A name\")");
                ++pos;
            }
            name = std::string(line.substr(start, pos - start));
        }
        // Covers both the quoted "" and a separator with no name behind it, as in
        // "/Canvas//Panel".
        if (name.empty()) FailExpecting(what);
        return name;
    }

    // Skips no blanks, so the identifier must start right at the cursor.
    std::string ReadIdentifier(const std::string& what) {
        const std::size_t start = pos;
        while (pos < line.size() && IsIdentifierChar(line[pos])) ++pos;
        if (pos == start) FailExpecting(what);
        return std::string(line.substr(start, pos - start));
    }

    // After '@': Type.Method with an optional (ARG).
    AddressStep ReadBinding() {
        AddressStep step;
        step.kind = AddressStep::Kind::ButtonBinding;
        step.bindingType = ReadIdentifier("a component type after '@'");
        if (pos >= line.size() || line[pos] != '.') FailExpecting("'.Method' after '@" + step.bindingType + "'");
        ++pos;
        step.bindingMethod = ReadIdentifier("a method name after '@" + step.bindingType + ".'");
        // The readable form of the step, without the argument.
        step.name = step.bindingType + "." + step.bindingMethod;
        if (pos < line.size() && line[pos] == '(') {
            ++pos;
            const std::string what = "a binding argument (a number, \"text\", true or false)";
            SkipBlanks();
            // An address is ruled out because its bare names run on through ')': in
            // @Menu.Open(/Door) the name would swallow the closing parenthesis. The test has to
            // come before ReadValue, which would accept both forms.
            if (AtAddress() || AtVector()) FailExpecting(what);
            Literal argument = ReadValue(what);
            if (argument.kind == Literal::Kind::None) FailExpecting(what);
            SkipBlanks();
            if (pos >= line.size() || line[pos] != ')') FailExpecting("')' after the binding argument");
            ++pos;
            step.bindingArg = std::move(argument);
        }
        return step;
    }

    // After '[': a non-negative index and ']'.
    AddressStep ReadIndex() {
        const std::size_t start = pos;
        while (pos < line.size() && IsDigit(line[pos])) ++pos;
        AddressStep step;
        step.kind = AddressStep::Kind::Index;
        // Tests for "no digits", "no closing bracket" and "too large for the index type" in one
        // go. The cursor is put back before failing, so "[12x]" reports '12x]' and not just the
        // part after the digits.
        if (pos == start || pos >= line.size() || line[pos] != ']' ||
            std::from_chars(line.data() + start, line.data() + pos, step.index).ec != std::errc()) {
            pos = start;
            FailExpecting("an index (a whole number, 0 or more) and ']' after '['");
        }
        ++pos;
        return step;
    }

    // `Type::field` alone names a field, so it may stand where ADDR.field is asked for when
    // staticField allows it.
    void RequireTrailingMember(const Address& address, std::string_view form, bool staticField = false) {
        // Applies only when the static field is the entire address. With more steps, as in
        // Type::field.x, the ordinary rule below decides, and it accepts a trailing member.
        if (staticField && address.steps.size() == 1 && address.steps.front().kind == AddressStep::Kind::Static) return;
        if (address.steps.size() < 2 || address.steps.back().kind != AddressStep::Kind::Member) {
            Fail("expected " + std::string(form) + " after '" + verb + "', found '" + address.text + "'");
        }
    }

    // ---- lexical helpers ----

    void SkipBlanks() {
        while (pos < line.size() && IsBlank(line[pos])) ++pos;
    }

    // Where no value can stand, any '#' begins the comment.
    bool AtCommentOrEnd() {
        // Callers rely on the blanks being skipped: Parse takes pos right after this as the start
        // of the command.
        SkipBlanks();
        return pos >= line.size() || line[pos] == '#';
    }

    bool AtText() {
        SkipBlanks();
        return pos < line.size() && line[pos] == '"';
    }

    bool AtVector() {
        SkipBlanks();
        return pos < line.size() && line[pos] == '(';
    }

    bool AtNumber() {
        SkipBlanks();
        if (pos >= line.size()) return false;
        if (IsDigit(line[pos])) return true;
        // A '-' counts only with a digit behind it, so a lone dash is not taken for a number.
        return line[pos] == '-' && pos + 1 < line.size() && IsDigit(line[pos + 1]);
    }

    bool AtAddress() {
        SkipBlanks();
        if (pos >= line.size()) return false;
        const char c = line[pos];
        const bool more = pos + 1 < line.size();
        // The character after '#' separates "#Enemy", an address, from "# note", a comment. '/'
        // and '@' are accepted without a look at what follows, which leaves it to ReadAddress to
        // say what is missing.
        if (c == '/' || c == '@' || (c == '#' && more && IsIdentifierChar(line[pos + 1])) ||
            (c == '$' && more && !IsBlank(line[pos + 1])))
            return true;
        // Type::field: an identifier, "::" and the start of another.
        if (!IsIdentifierChar(c) || IsDigit(c)) return false;
        std::size_t end = pos;
        while (end < line.size() && IsIdentifierChar(line[end])) ++end;
        return line.substr(end, 2) == "::" && end + 2 < line.size() && IsIdentifierChar(line[end + 2]);
    }

    // Something other than the end or a comment follows, so an optional value was given.
    bool AtValue() {
        SkipBlanks();
        return pos < line.size() && (line[pos] != '#' || AtAddress());
    }

    // The next blank-separated word, empty at the end, at a comment or at text.
    std::string_view PeekWord() {
        // Moves the cursor to the start of the word, which is why callers can step over it by
        // adding word.size(). Any '#' ends the words here, even one that could start an address.
        SkipBlanks();
        if (pos >= line.size() || line[pos] == '#' || line[pos] == '"') return {};
        std::size_t end = pos;
        while (end < line.size() && !IsBlank(line[end])) ++end;
        return line.substr(pos, end - pos);
    }

    // Consumes the next word only on an exact match, so callers can try several keywords in turn
    // from the same place.
    bool TakeWord(std::string_view word) {
        if (PeekWord() != word) return false;
        pos += word.size();
        return true;
    }

    std::string_view ReadWord(const std::string& what) {
        const std::string_view word = PeekWord();
        if (word.empty()) FailExpecting(what);
        pos += word.size();
        return word;
    }

    template <class T>
    T ReadChoice(const std::string& what, std::initializer_list<std::pair<std::string_view, T>> choices) {
        // The cursor stays put when no choice fits, so the error names the word that was found.
        const std::string_view word = PeekWord();
        for (const auto& [name, value] : choices) {
            if (word == name) {
                pos += word.size();
                return value;
            }
        }
        FailExpecting(what);
    }

    void RequireValueEnd(std::string_view after) {
        // A ',' or ')' is accepted too, because the same values appear inside vectors and binding
        // arguments.
        if (pos < line.size() && !IsValueEnd(line[pos])) {
            std::size_t end = pos;
            while (end < line.size() && !IsBlank(line[end])) ++end;
            Fail("expected a blank after " + std::string(after) + ", found '" +
                 std::string(line.substr(pos, end - pos)) + "'");
        }
    }

    // Describes what stands at the cursor, for "expected X, found Y".
    std::string Found() {
        SkipBlanks();
        // A comment reads as the end of the line, but '#' with an identifier behind it is shown,
        // since it may be an address written where none is allowed.
        if (pos >= line.size() || (line[pos] == '#' && !AtAddress())) return "the end of the line";
        std::size_t end = pos;
        while (end < line.size() && !IsBlank(line[end])) ++end;
        return "'" + std::string(line.substr(pos, end - pos)) + "'";
    }

    // Being noreturn lets functions with a result end in a failure without a dummy return value.
    [[noreturn]] void FailExpecting(const std::string& what) { Fail("expected " + what + ", found " + Found()); }
    [[noreturn]] static void Fail(std::string message) { throw LineFault{std::move(message)}; }

    // The line being parsed, without its line break; the caller owns the text.
    std::string_view line;
    // Byte offset of the next unread character. The offset may equal line.size(), so it has to be
    // checked before line[pos] is read.
    std::size_t pos = 0;
    std::string verb;
};

}  // namespace

// Stops at the first bad line and returns only that error; commands parsed before it are
// discarded. Empty text gives an empty script.
Expected<Script> ParseScenarioText(std::string_view text, std::string fileName) {
    Script script;
    script.file = fileName;
    // Drops a UTF-8 byte order mark. Its bytes are valid UTF-8 and not blanks, so they would
    // otherwise become part of the first verb.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int lineNumber = 0;
    std::size_t start = 0;
    // The bound is <= so that the text after the last line break is handled as well. For
    // "start\n", size 6, the second pass has start 6 and an empty line, which yields no command;
    // then start is 7 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        // Handles files with Windows line endings; otherwise the '\r' would stick to the last word
        // of the line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Done before parsing, because the parser takes bytes from 0x80 up as parts of whole
        // characters and copies them into names and messages.
        if (!IsValidUtf8(line)) return SourceError{fileName, lineNumber, "the line is not valid UTF-8"};
        try {
            if (std::optional<Command> command = LineParser(line).Parse()) {
                // The parser sees a single line and cannot know its number, so it is filled in
                // here. Blank and comment lines are counted too, which keeps numbers in step with
                // an editor.
                command->line = lineNumber;
                script.commands.push_back(std::move(*command));
            }
        } catch (const LineFault& fault) {
            return SourceError{fileName, lineNumber, fault.message};
        }
        start = end + 1;
    }
    return script;
}

Expected<Script> ParseScenarioFile(const std::filesystem::path& file) {
    auto text = ReadSourceFile(file);
    // A failed read is passed on as it is, so callers deal with the same error type for reading
    // and for parsing.
    if (!text) return text.error();
    return ParseScenarioText(*text, file.string());
}

}  // namespace quill::scenario
