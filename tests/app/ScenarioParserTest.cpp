/*
 * Checks the scenario-script parser by feeding it text and comparing the result with expected
 * values. A family of Shape overloads turns a parsed literal, address, expression or command
 * payload into one canonical string, and the table-driven tests compare that string with the one
 * written beside the input. ParseOne carries single-line inputs through ParseScenarioText and
 * unwraps the sole command. Another table puts a malformed line between two good ones and checks
 * the reported file, line and message. The plain tests at the end cover details the shapes leave
 * out, such as line numbers, kept source text and reading from disk.
 */
#include "app/Scenario.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace quill::scenario {
namespace {

// A compact, unambiguous rendering of the parse tree, so a table row can state the whole shape
// of a line in one string.
std::string Shape(const Address& address);

// Literals and addresses nest: a literal can hold an address, and a binding step of an address can
// hold a literal argument. That is why the Address overload is declared ahead of this one.
// Numbers, text and vectors carry a prefix, so the text "3" and the number 3 come out as text:<3>
// and int:3.
std::string Shape(const Literal& literal) {
    std::ostringstream out;
    switch (literal.kind) {
        case Literal::Kind::None: return "none";
        case Literal::Kind::Bool: return literal.boolean ? "true" : "false";
        case Literal::Kind::Number:
            // The prefix records how the number was written, not its value: 1 is expected as
            // int:1, while 0.5e1 is expected as num:5 although its value is whole.
            if (literal.integral) {
                out << "int:" << literal.integer;
            } else {
                // Default stream formatting keeps six significant digits and drops trailing zeros,
                // so expected strings read num:2.5 and not num:2.500000. Two numbers that differ
                // only past the sixth digit render alike.
                out << "num:" << literal.number;
            }
            return out.str();
        case Literal::Kind::Text: return "text:<" + literal.text + ">";
        case Literal::Kind::Vector:
            // The components use the same stream formatting and no blanks after the commas, so the
            // input (1, -2.5, 3e1) is expected as vec:(1,-2.5,30).
            out << "vec:(" << literal.vector.x << "," << literal.vector.y << "," << literal.vector.z << ")";
            return out.str();
        // Reached when an address stands where a value is allowed, as /Car does in "expect
        // #A.target == /Car". The braces added by the address overload keep {root:Car} distinct
        // from text.
        case Literal::Kind::Address: return Shape(literal.address);
    }
    // Reached only if kind holds a value outside the cases above; the question mark then shows up
    // in the failed comparison.
    return "?";
}

// Steps are rendered in path order, one tag per step. For /Stops/Stop[1] the loop emits
// root:Stops, child:Stop and index:1, so an index is a step of its own that follows the name it
// was written after.
std::string Shape(const Address& address) {
    std::string out = "{";
    for (const AddressStep& step : address.steps) {
        // The opening brace is already in the string, so a size above 1 means that a step has been
        // written and a separator is due. An address without steps stays {}.
        if (out.size() > 1) out += " ";
        switch (step.kind) {
            case AddressStep::Kind::RootName: out += "root:" + step.name; break;
            case AddressStep::Kind::ChildName: out += "child:" + step.name; break;
            case AddressStep::Kind::FirstOfType: out += "type:" + step.name; break;
            case AddressStep::Kind::ButtonBinding:
                out += "binding:" + step.bindingType + "." + step.bindingMethod;
                // The argument is optional and must be tested before it is dereferenced.
                // @Menu.Open gives binding:Menu.Open with no parentheses, while @Menu.Open("Shop
                // Panel") adds (text:<Shop Panel>).
                if (step.bindingArg) out += "(" + Shape(*step.bindingArg) + ")";
                break;
            case AddressStep::Kind::Index: out += "index:" + std::to_string(step.index); break;
            case AddressStep::Kind::SubtreeType: out += "subtree:" + step.name; break;
            case AddressStep::Kind::Member: out += "member:" + step.name; break;
            case AddressStep::Kind::Tag: out += "tag:" + step.name; break;
            // A static step keeps the type left of the double colon in bindingType and the field
            // in name. Both are printed, otherwise fields of the same name on two types would look
            // equal.
            case AddressStep::Kind::Static: out += "static:" + step.bindingType + "::" + step.name; break;
        }
    }
    return out + "}";
}

// Goes through a Literal so that a bare point prints exactly like a vector value, and the
// vec:(x,y,z) format is written in one place.
std::string Shape(const glm::vec3& point) {
    Literal literal;
    literal.kind = Literal::Kind::Vector;
    literal.vector = point;
    return Shape(literal);
}

// The lambda chooses an overload by the alternative held, so each alternative of Destination needs
// a matching Shape overload declared above. "#Finish" comes out as {type:Finish} and "(1, 2, 3)"
// as vec:(1,2,3).
std::string Shape(const Destination& destination) {
    return std::visit([](const auto& where) { return Shape(where); }, destination);
}

// Regexes, keys and scene names go in angle brackets, which make stray blanks at either end
// visible and keep a key apart from the operator after it. Only the fields that belong to the kind
// are read: PrefsCompare uses key, op and rhs, but not lhs.
std::string Shape(const Expression& expression) {
    std::ostringstream out;
    switch (expression.kind) {
        case Expression::Kind::Compare:
            out << Shape(expression.lhs) << " " << ToString(expression.op) << " " << Shape(expression.rhs);
            break;
        case Expression::Kind::Matches: out << Shape(expression.lhs) << " matches <" << expression.regex << ">"; break;
        case Expression::Kind::PrefsCompare:
            out << "prefs <" << expression.key << "> " << ToString(expression.op) << " " << Shape(expression.rhs);
            break;
        case Expression::Kind::PrefsAbsent: out << "prefs <" << expression.key << "> absent"; break;
        // "expect scene Menu" and the form with == both end up in this kind, so the operator is
        // not part of the shape.
        case Expression::Kind::SceneIs: out << "scene <" << expression.sceneName << ">"; break;
        case Expression::Kind::PrefsMatches:
            out << "prefs <" << expression.key << "> matches <" << expression.regex << ">";
            break;
        case Expression::Kind::Volume:
            out << "volume " << ToString(expression.op) << " " << Shape(expression.rhs);
            break;
    }
    // Printed whenever a tolerance is set, whatever the kind. "expect #Car.position ~= (1, 0, 2)"
    // is expected to end in "within 0.001" although the line names no tolerance, which pins the
    // parser's default.
    if (expression.tolerance) out << " within " << *expression.tolerance;
    return out.str();
}

std::string OnOff(bool on) { return on ? "on" : "off"; }

// Printer has one call operator per command type. std::visit needs an operator that accepts each
// alternative of the payload, so adding a command type without extending Printer fails to compile.
std::string Shape(const CommandPayload& payload) {
    struct Printer {
        std::string operator()(const Start&) const { return "start"; }
        std::string operator()(const Restart&) const { return "restart"; }
        // The suffix is the only trace of the quotes: a quoted and a bare scene name with the same
        // letters would otherwise give the same string.
        std::string operator()(const Load& c) const { return "load <" + c.scene + ">" + (c.quoted ? " quoted" : ""); }
        // The name is printed before the position whatever order the line used, so "spawn Taxi at
        // (0,0,0) as Cab" becomes "spawn <Taxi> as <Cab> at vec:(0,0,0)". An absent part adds
        // nothing.
        std::string operator()(const Spawn& c) const {
            return "spawn <" + c.prefab + ">" + (c.name ? " as <" + *c.name + ">" : "") +
                   (c.position ? " at " + Shape(*c.position) : "");
        }
        std::string operator()(const Frames& c) const { return "frames " + std::to_string(c.count); }
        std::string operator()(const Wait& c) const { return "wait " + Number(c.seconds); }
        // The limit is printed even when the line has no max, so "wait until scene == Menu" is
        // expected to end in "max 60", the value the parser fills in.
        std::string operator()(const WaitUntil& c) const {
            return "wait until " + Shape(c.condition) + " max " + Number(c.maxSeconds);
        }
        std::string operator()(const Fps& c) const { return "fps " + std::to_string(c.rate); }
        std::string operator()(const TimeScale& c) const { return "timescale " + Number(c.scale); }
        std::string operator()(const Screen& c) const {
            return "screen " + std::to_string(c.width) + "x" + std::to_string(c.height);
        }
        std::string operator()(const Click& c) const { return "click " + Shape(c.target); }
        std::string operator()(const Pointer& c) const {
            // The table is indexed by the numeric value of the phase, so its order has to match
            // the enumerators: 0 down, 1 drag, 2 up. A further phase needs an entry here, or the
            // lookup runs past the array.
            static const char* phases[] = {"down", "drag", "up"};
            return std::string("pointer ") + phases[static_cast<int>(c.phase)] + " " + Number(c.x) + " " + Number(c.y);
        }
        std::string operator()(const Joystick& c) const { return "joystick " + Number(c.x) + " " + Number(c.y); }
        // As with the wait limit, the speed is printed even when it was left out; a move without
        // one is expected to show "speed 10".
        std::string operator()(const Move& c) const {
            return "move " + Shape(c.object) + " to " + Shape(c.destination) + " speed " + Number(c.speed);
        }
        std::string operator()(const Place& c) const {
            return "place " + Shape(c.object) + " at " + Shape(c.destination);
        }
        // A missing argument adds nothing, which keeps "call #Shop.Buy" distinct from "call
        // #Shop.Buy 3", whose shape ends in int:3.
        std::string operator()(const Call& c) const {
            return "call " + Shape(c.target) + (c.argument ? " " + Shape(*c.argument) : "");
        }
        std::string operator()(const Set& c) const { return "set " + Shape(c.target) + " " + Shape(c.value); }
        // The printed word comes from the alternative stored, so "prefs float Volume 1" passes
        // only if the parser stored a double although 1 is a whole number. After the two get_if
        // tests the value has to be a string; std::get throws for anything else.
        std::string operator()(const PrefsSet& c) const {
            if (auto* i = std::get_if<std::int64_t>(&c.value)) return "prefs int <" + c.key + "> " + std::to_string(*i);
            if (auto* f = std::get_if<double>(&c.value)) return "prefs float <" + c.key + "> " + Number(*f);
            return "prefs string <" + c.key + "> <" + std::get<std::string>(c.value) + ">";
        }
        std::string operator()(const PrefsDelete& c) const { return "prefs delete <" + c.key + ">"; }
        std::string operator()(const PrefsDeleteAll&) const { return "prefs delete-all"; }
        // Prints the enumerator's number, so the rows "network 0" and "network 2" hold only while
        // the enum values match the digits used in scripts.
        std::string operator()(const Network& c) const {
            return "network " + std::to_string(static_cast<int>(c.reachability));
        }
        // Zero padding rebuilds the date form used in scripts, so 2024-02-29 23:59:58 can be
        // compared digit for digit. With a four-digit year the result takes 29 characters, and
        // snprintf keeps the write within the 64-byte buffer.
        std::string operator()(const ClockSet& c) const {
            char text[64];
            std::snprintf(text, sizeof text, "clock set %04d-%02d-%02d %02d:%02d:%02d", c.time.year, c.time.month,
                          c.time.day, c.time.hour, c.time.minute, c.time.second);
            return text;
        }
        std::string operator()(const ClockAdvance& c) const { return "clock advance " + Number(c.seconds); }
        std::string operator()(const Culture& c) const { return "culture <" + c.name + ">"; }
        // A two-way test: an event other than Pause prints as resume, so a third event would need
        // its own branch to be told apart.
        std::string operator()(const App& c) const { return c.event == App::Event::Pause ? "app pause" : "app resume"; }
        std::string operator()(const Platform& c) const {
            return c.kind == Platform::Kind::Android ? "platform android" : "platform desktop";
        }
        std::string operator()(const AdsFill& c) const {
            return "ads fill " + std::string(FormatName(c.format)) + " " + OnOff(c.fills);
        }
        std::string operator()(const AdsReward&) const { return "ads reward"; }
        std::string operator()(const AdsClose&) const { return "ads close"; }
        std::string operator()(const AdsDisplayFail& c) const {
            return "ads display-fail " + std::string(FormatName(c.format));
        }
        // The revenue is optional, and an unset one prints as none, which keeps it distinct from a
        // revenue of 0.
        std::string operator()(const AdsRevenue& c) const {
            return "ads revenue " + std::string(FormatName(c.format)) + " " + (c.revenue ? Number(*c.revenue) : "none");
        }
        std::string operator()(const AnalyticsStatus& c) const {
            return "analytics status " + std::to_string(c.status);
        }
        std::string operator()(const AnalyticsHold& c) const { return "analytics hold " + OnOff(c.hold); }
        std::string operator()(const Kills& c) const { return "kills " + std::to_string(c.count); }
        std::string operator()(const Expect& c) const { return "expect " + Shape(c.condition); }
        // One type serves both "expect event" and "expect no event", so the flag must appear in
        // the string or the two would compare equal. The log and audio checks follow the same
        // pattern.
        std::string operator()(const ExpectEvent& c) const {
            return std::string(c.logged ? "expect event <" : "expect no event <") + c.name + ">";
        }
        std::string operator()(const ExpectLog& c) const {
            return std::string(c.logged ? "expect log <" : "expect no log <") + c.text + ">";
        }
        std::string operator()(const ExpectAudio& c) const {
            return std::string(c.played ? "expect audio <" : "expect no audio <") + c.clip + ">";
        }
        std::string operator()(const AdsClick& c) const { return "ads click " + std::string(FormatName(c.format)); }
        std::string operator()(const UrlFail& c) const { return "url fail " + OnOff(c.fails); }
        // Uses std::to_string and not Number, whose six digits would turn 9007199254740993 into
        // 9.0072e+15 and hide a seed that lost precision.
        std::string operator()(const RandomSeed& c) const { return "random seed " + std::to_string(c.seed); }
        std::string operator()(const ExpectUrl& c) const { return "expect url <" + c.url + ">"; }
        std::string operator()(const ExpectQuit&) const { return "expect quit"; }
        // Audio is the last branch and has no test of its own, so a value other than Events or Log
        // ends up there.
        std::string operator()(const Clear& c) const {
            return c.what == Clear::What::Events ? "clear events"
                   : c.what == Clear::What::Log  ? "clear log"
                                                 : "clear audio";
        }
        std::string operator()(const Dump& c) const { return "dump " + Shape(c.target); }
        std::string operator()(const Log& c) const { return "log <" + c.text + ">"; }

        // A stream gives 1.5 where std::to_string would give 1.500000, so the expected strings can
        // look like the script. The limit is six significant digits: 86400 prints in full, but
        // 1234567 would print as 1.23457e+06.
        static std::string Number(double value) {
            std::ostringstream out;
            out << value;
            return out.str();
        }
    };
    return std::visit(Printer{}, payload);
}

// Reports problems with ADD_FAILURE because the ASSERT macros return without a value and cannot be
// used in a function that returns one. The caller then receives a default Command and carries on,
// so one bad row can report a second mismatch as well.
Command ParseOne(const std::string& line) {
    Expected<Script> script = ParseScenarioText(line, "t.scn");
    if (!script) {
        ADD_FAILURE() << line << "\n  " << script.error().ToString();
        return {};
    }
    // A blank or comment-only input parses without error but gives no commands, and calling
    // front() on an empty vector is undefined, so the count is checked first.
    if (script->commands.size() != 1) {
        ADD_FAILURE() << line << " gave " << script->commands.size() << " commands";
        return {};
    }
    // Returned by value, because the script that owns the commands ends with this function.
    return script->commands.front();
}

// One table row: the script line to parse and the shape expected for it. Both members point at
// string literals, so copying a row leaves them valid.
struct ValidLine {
    const char* text;
    const char* shape;
};

// Test discovery turns printed parameters into test names, which must stay plain ASCII without
// quotes or backslashes; the failure messages show the exact line.
std::string Label(std::string_view text) {
    // Works byte by byte, so the length is kept and a two-byte UTF-8 letter becomes two question
    // marks. For example, spawn Taxi as "Taxi 2" turns into spawn_Taxi_as_?Taxi_2?. Different rows
    // can end up with the same label.
    std::string label;
    for (const char c : text) {
        // Explicit ranges do not depend on the locale and, unlike std::isalnum, accept the
        // negative values that bytes above 0x7F have where char is signed.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::string_view("_-./#@()<>=~!,:[]").find(c) != std::string_view::npos;
        label += plain ? c : (c == ' ' ? '_' : '?');
    }
    return label;
}

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// ValidLine. Without it the row would be printed as the raw bytes of its two pointers, which can
// change from run to run.
void PrintTo(const ValidLine& row, std::ostream* out) { *out << Label(row.text); }

// Holds no state; it fixes the parameter type and gives the test body and its table a common name.
class ScenarioValidLineTest : public testing::TestWithParam<ValidLine> {};

TEST_P(ScenarioValidLineTest, ParsesToShape) {
    // Compares the payload alone; line, verb and source are checked in a later test. The raw line
    // is streamed because the label shown for the row has lost its quotes and blanks.
    EXPECT_EQ(Shape(ParseOne(GetParam().text).payload), GetParam().shape) << GetParam().text;
}

// The rows cover both plain forms and values the parser supplies itself: a limit of 60, a speed of
// 10 and a tolerance of 0.001. Others pin the reading of a line: a tab, repeated blanks, a
// trailing comment and a carriage return leave no trace, while a # inside quotes stays text.
// Escapes in quoted text are resolved, so \" arrives as a plain quote. A new command should get a
// row here for each optional part it has.
INSTANTIATE_TEST_SUITE_P(
    Commands, ScenarioValidLineTest,
    testing::Values(
        ValidLine{"start", "start"}, ValidLine{"restart", "restart"}, ValidLine{"load Menu", "load <Menu>"},
        ValidLine{"load \"fixtures/two buttons.json\"", "load <fixtures/two buttons.json> quoted"},
        ValidLine{"spawn Taxi", "spawn <Taxi>"},
        ValidLine{"spawn Taxi as \"Taxi 2\" at (1, -2.5, 3e1)", "spawn <Taxi> as <Taxi 2> at vec:(1,-2.5,30)"},
        ValidLine{"spawn Taxi at (0,0,0) as Cab", "spawn <Taxi> as <Cab> at vec:(0,0,0)"},
        ValidLine{"frames 0", "frames 0"}, ValidLine{"frames 120", "frames 120"}, ValidLine{"wait 1.5", "wait 1.5"},
        ValidLine{"wait until scene == Menu", "wait until scene <Menu> max 60"},
        ValidLine{"wait until #Loader.progress >= 1 max 10",
                  "wait until {type:Loader member:progress} >= int:1 max 10"},
        ValidLine{"wait until prefs Coins ~= 2.5 within 0.1 max 3",
                  "wait until prefs <Coins> ~= num:2.5 within 0.1 max 3"},
        ValidLine{"fps 30", "fps 30"}, ValidLine{"timescale 0", "timescale 0"},
        ValidLine{"timescale 0.5", "timescale 0.5"}, ValidLine{"screen 1920 1080", "screen 1920x1080"},
        ValidLine{"click /Canvas/Play", "click {root:Canvas child:Play}"},
        ValidLine{"pointer down 640 360.5", "pointer down 640 360.5"},
        ValidLine{"pointer drag 0 0", "pointer drag 0 0"}, ValidLine{"pointer up -1 2", "pointer up -1 2"},
        ValidLine{"joystick 0 -1", "joystick 0 -1"},
        ValidLine{"move /Taxi to /Stops/Stop[1]", "move {root:Taxi} to {root:Stops child:Stop index:1} speed 10"},
        ValidLine{"move /Taxi to (1, 2, 3) speed 4.5", "move {root:Taxi} to vec:(1,2,3) speed 4.5"},
        ValidLine{"place /Taxi at #Finish", "place {root:Taxi} at {type:Finish}"},
        ValidLine{"call #Shop.Buy", "call {type:Shop member:Buy}"},
        ValidLine{"call #Shop.Buy 3", "call {type:Shop member:Buy} int:3"},
        ValidLine{"call /Menu>#Panel.Show \"Shop\"", "call {root:Menu subtree:Panel member:Show} text:<Shop>"},
        ValidLine{"call #Spawner.Target /Taxi", "call {type:Spawner member:Target} {root:Taxi}"},
        ValidLine{"set #Taxi.speed 2.5", "set {type:Taxi member:speed} num:2.5"},
        ValidLine{"set /Car.active false", "set {root:Car member:active} false"},
        ValidLine{"set #Target.target none", "set {type:Target member:target} none"},
        ValidLine{"set /Car.position (1, 2, 3)", "set {root:Car member:position} vec:(1,2,3)"},
        ValidLine{"prefs int Coins 100", "prefs int <Coins> 100"},
        ValidLine{"prefs float Volume 1", "prefs float <Volume> 1"},
        ValidLine{"prefs string \"Player Name\" \"Ann \\\"A\\\" \\\\ B\"",
                  "prefs string <Player Name> <Ann \"A\" \\ B>"},
        ValidLine{"prefs delete Coins", "prefs delete <Coins>"}, ValidLine{"prefs delete-all", "prefs delete-all"},
        ValidLine{"network 0", "network 0"}, ValidLine{"network 2", "network 2"},
        ValidLine{"clock set \"2024-02-29 23:59:58\"", "clock set 2024-02-29 23:59:58"},
        ValidLine{"clock advance 86400", "clock advance 86400"}, ValidLine{"culture de-DE", "culture <de-DE>"},
        ValidLine{"app pause", "app pause"}, ValidLine{"app resume", "app resume"},
        ValidLine{"platform android", "platform android"}, ValidLine{"ads fill rewarded off", "ads fill rewarded off"},
        ValidLine{"ads fill appopen on", "ads fill appopen on"}, ValidLine{"ads reward", "ads reward"},
        ValidLine{"ads close", "ads close"},
        ValidLine{"ads display-fail interstitial", "ads display-fail interstitial"},
        ValidLine{"ads revenue mrec 0.25", "ads revenue mrec 0.25"},
        ValidLine{"ads revenue banner none", "ads revenue banner none"},
        ValidLine{"analytics status 2", "analytics status 2"}, ValidLine{"analytics hold on", "analytics hold on"},
        ValidLine{"kills 3", "kills 3"},
        ValidLine{"expect /Canvas/Shop.active == true", "expect {root:Canvas child:Shop member:active} == true"},
        ValidLine{"expect #Slider.value != 0", "expect {type:Slider member:value} != int:0"},
        ValidLine{"expect #Car.position ~= (1, 0, 2)", "expect {type:Car member:position} ~= vec:(1,0,2) within 0.001"},
        ValidLine{"expect #Timer.left < 3.5", "expect {type:Timer member:left} < num:3.5"},
        ValidLine{"expect #A.b <= 1", "expect {type:A member:b} <= int:1"},
        ValidLine{"expect #A.b > -2", "expect {type:A member:b} > int:-2"},
        ValidLine{"expect #A.b >= 0.5e1", "expect {type:A member:b} >= num:5"},
        ValidLine{"expect #A.target == /Car", "expect {type:A member:target} == {root:Car}"},
        ValidLine{"expect #A.target == none", "expect {type:A member:target} == none"},
        ValidLine{"expect #Label.text matches \"Level [0-9]+\"",
                  "expect {type:Label member:text} matches <Level [0-9]+>"},
        ValidLine{"expect prefs Coins == 100", "expect prefs <Coins> == int:100"},
        ValidLine{"expect prefs \"Sound On\" != \"no\"", "expect prefs <Sound On> != text:<no>"},
        ValidLine{"expect prefs Coins absent", "expect prefs <Coins> absent"},
        ValidLine{"expect scene Menu", "expect scene <Menu>"},
        ValidLine{"expect scene == \"Level 1\"", "expect scene <Level 1>"},
        ValidLine{"expect event \"level_start\"", "expect event <level_start>"},
        ValidLine{"expect no event \"ad_shown\"", "expect no event <ad_shown>"},
        ValidLine{"expect log \"Saved.\"", "expect log <Saved.>"},
        ValidLine{"expect url \"https://example.com/a?b=1\"", "expect url <https://example.com/a?b=1>"},
        ValidLine{"expect quit", "expect quit"}, ValidLine{"clear events", "clear events"},
        ValidLine{"clear log", "clear log"}, ValidLine{"dump /Canvas", "dump {root:Canvas}"},
        ValidLine{"log \"checkpoint # one\"", "log <checkpoint # one>"},
        ValidLine{"\tclick   #Play   # blanks and a comment", "click {type:Play}"},
        ValidLine{"frames 3 # a comment right after a number", "frames 3"}, ValidLine{"frames 3\r", "frames 3"},
        ValidLine{"ads click banner", "ads click banner"}, ValidLine{"url fail on", "url fail on"},
        ValidLine{"url fail off", "url fail off"}, ValidLine{"random seed 0", "random seed 0"},
        ValidLine{"random seed 9007199254740993", "random seed 9007199254740993"},
        ValidLine{"expect audio \"tick\"", "expect audio <tick>"},
        ValidLine{"expect no audio \"step\"", "expect no audio <step>"}, ValidLine{"clear audio", "clear audio"},
        ValidLine{"expect no log \"Saved.\"", "expect no log <Saved.>"},
        ValidLine{"expect volume == 0", "expect volume == int:0"},
        ValidLine{"wait until volume ~= 0.5 within 0.01", "wait until volume ~= num:0.5 within 0.01 max 60"},
        ValidLine{"expect prefs Name matches \"A.*\"", "expect prefs <Name> matches <A.*>"},
        ValidLine{"expect InitWithDefault::IsfirebaseEnaable == true",
                  "expect {static:InitWithDefault::IsfirebaseEnaable} == true"},
        ValidLine{"set KillCounter::kills 3", "set {static:KillCounter::kills} int:3"},
        ValidLine{"set #GameManager.Level[3].isCart true",
                  "set {type:GameManager member:Level index:3 member:isCart} true"},
        ValidLine{"expect $Player.position ~= #Goal.position within 0.5",
                  "expect {tag:Player member:position} ~= {type:Goal member:position} within 0.5"},
        ValidLine{"move $Player to (0, 5, 0)", "move {tag:Player} to vec:(0,5,0) speed 10"},
        ValidLine{"expect GameManager::instance == #GameManager",
                  "expect {static:GameManager::instance} == {type:GameManager}"}));

// Here text is an address on its own; the test body adds the command in front of it.
struct AddressCase {
    const char* text;
    const char* shape;
};

void PrintTo(const AddressCase& row, std::ostream* out) { *out << Label(row.text); }

// A fixture is tied to one parameter type, so each kind of row has its own.
class ScenarioAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(ScenarioAddressTest, ParsesEveryStepKind) {
    // The address is parsed as the operand of dump, so the row exercises the same path as a real
    // script line.
    const Command command = ParseOne(std::string("dump ") + GetParam().text);
    // The pointer refers into command, which therefore has to be a named variable that outlives
    // it. It is null if the payload is another type, and the assertion below stops the test before
    // it is used.
    const Dump* dump = std::get_if<Dump>(&command.payload);
    ASSERT_NE(dump, nullptr);
    EXPECT_EQ(Shape(dump->target), GetParam().shape);
    // The address also keeps its source spelling, quotes included: for /"Main Camera"/Child the
    // text still has the quotes, while the shape shows root:Main Camera.
    EXPECT_EQ(dump->target.text, GetParam().text);
}

// The rows show where a name ends. In /"v1.2 [beta]".active the quotes keep the dot and brackets
// inside the name, and /Item#2 is one name despite the #. After #Animator, bool.Run is a single
// member, whereas position.x on #Car gives two. Non-ASCII names are written as hex escapes; such
// an escape runs on through following hex digits, so a letter from a to f right after one would be
// swallowed. It works before harIndex because h is not a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Steps, ScenarioAddressTest,
    testing::Values(
        AddressCase{"@LevelSelection.BTN_SelectLevel(3)", "{binding:LevelSelection.BTN_SelectLevel(int:3)}"},
        AddressCase{"@Menu.Open", "{binding:Menu.Open}"},
        AddressCase{"@Menu.Open(\"Shop Panel\")", "{binding:Menu.Open(text:<Shop Panel>)}"},
        AddressCase{"@Sound.Mute(true).interactable", "{binding:Sound.Mute(true) member:interactable}"},
        AddressCase{"@Level.Pick(-1.5)", "{binding:Level.Pick(num:-1.5)}"},
        AddressCase{"#Animator.bool.Run", "{type:Animator member:bool.Run}"},
        AddressCase{"/Canvas/Panel[2]>#Text.text", "{root:Canvas child:Panel index:2 subtree:Text member:text}"},
        AddressCase{"#RateUsStarManager.stars[0].alpha", "{type:RateUsStarManager member:stars index:0 member:alpha}"},
        AddressCase{"#TW_Regular.\xD1\x81harIndex", "{type:TW_Regular member:\xD1\x81harIndex}"},
        AddressCase{"/\"Main Camera\"/Child", "{root:Main Camera child:Child}"},
        AddressCase{"/\"v1.2 [beta]\".active", "{root:v1.2 [beta] member:active}"},
        AddressCase{"/Canvas/Button(Clone).interactable", "{root:Canvas child:Button(Clone) member:interactable}"},
        AddressCase{"/Item#2", "{root:Item#2}"},
        AddressCase{"/Root[0][1]/Leaf", "{root:Root index:0 index:1 child:Leaf}"},
        AddressCase{"#Car/Wheel", "{type:Car child:Wheel}"},
        AddressCase{"#Car.position.x", "{type:Car member:position member:x}"}, AddressCase{"$Player", "{tag:Player}"},
        AddressCase{"$\"Main Camera\"/Rig", "{tag:Main Camera child:Rig}"},
        AddressCase{"$Finish[0].shown", "{tag:Finish index:0 member:shown}"},
        AddressCase{"MaxSDKManager::instance.isAppState", "{static:MaxSDKManager::instance member:isAppState}"},
        AddressCase{"arrow::instance/Tip", "{static:arrow::instance child:Tip}"},
        AddressCase{"/\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E>#\xD0\xA2\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82",
                    "{root:\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E subtree:\xD0\xA2\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82}"}));

struct BadLine {
    const char* text;  // the second line of a script whose first line is valid
    // A part of the message that must appear in it; the test does not require the full wording.
    const char* fragment;
};

// Prints the malformed line only, since the label is meant to identify the row and not its
// expected message.
void PrintTo(const BadLine& row, std::ostream* out) { *out << Label(row.text); }

class ScenarioMalformedLineTest : public testing::TestWithParam<BadLine> {};

TEST_P(ScenarioMalformedLineTest, ReportsLineAndWhatWasExpected) {
    // The valid line in front makes 2 the right answer, so a parser that reported a constant 1 or
    // counted from 0 would fail. The line after it checks that an open quote ends with its own
    // line and does not take in the next one.
    const std::string text = std::string("start # fine\n") + GetParam().text + "\nframes 1\n";
    Expected<Script> script = ParseScenarioText(text, "bad.scn");
    // Has to be an assertion that stops the test, because the error read below exists only when
    // parsing failed.
    ASSERT_FALSE(script) << GetParam().text;
    EXPECT_EQ(script.error().file, "bad.scn");
    EXPECT_EQ(script.error().line, 2) << script.error().ToString();
    // Searching for a fragment lets the message gain words around it without breaking the row.
    EXPECT_NE(script.error().message.find(GetParam().fragment), std::string::npos)
        << GetParam().text << "\n  " << script.error().message;
}

// Many rows sit next to a valid form in the first table and mark its limit. 2023-02-29 is rejected
// because 2023 is not a leap year, while 2024-02-29 is accepted there. In "frames 3#not a comment"
// the # has no blank before it, so it belongs to the token '3#not' and starts no comment. In
// "/A.b==3" the missing blanks make the operator part of the address. A tolerance is refused after
// == and accepted after ~=.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioMalformedLineTest,
    testing::Values(
        BadLine{"jump 3", "unknown command 'jump'"}, BadLine{"\"start\"", "expected a command"},
        BadLine{"frames", "expected a frame count (a whole number, 0 or more), found the end of the line"},
        BadLine{"frames 2.5", "found '2.5'"}, BadLine{"frames -1", "found '-1'"}, BadLine{"frames 10x", "found '10x'"},
        BadLine{"frames 99999999999999999999", "out of range"},
        BadLine{"frames 3 4", "unexpected '4' after the 'frames' command"},
        BadLine{"frames 3#not a comment", "found '3#not'"}, BadLine{"wait -1", "expected seconds to wait"},
        BadLine{"wait until", "expected an expression"}, BadLine{"wait until scene == Menu max 0", "longest wait"},
        BadLine{"fps 0", "expected a frame rate"}, BadLine{"timescale -1", "expected a time scale"},
        BadLine{"screen 1280", "expected a screen height"},
        BadLine{"click Play",
                "expected an address (/Name, #Type, @Type.Method, $Tag or Type::field) to click, found 'Play'"},
        BadLine{"click", "found the end of the line"}, BadLine{"click # only a comment", "found the end of the line"},
        BadLine{"click /", "expected an object name after '/'"},
        BadLine{"click /A//B", "expected an object name after '/'"}, BadLine{"click /A[x]", "expected an index"},
        BadLine{"click /A[-1]", "expected an index"}, BadLine{"click /A[1", "expected an index"},
        BadLine{"click /A>Text", "expected '#Type' after '>'"},
        BadLine{"click /A.", "expected a field or property name after '.'"},
        BadLine{"click /A.b-c", "unexpected '-' in the address '/A.b'"},
        BadLine{"click /A\"b\"", "quote the whole name"}, BadLine{"click /\"Main Camera", "unterminated text"},
        BadLine{"click @Menu", "expected '.Method' after '@Menu'"},
        BadLine{"click @Menu.Open(", "expected a binding argument"},
        BadLine{"click @Menu.Open(3", "expected ')' after the binding argument"},
        BadLine{"click @Menu.Open(/A)", "expected a binding argument"},
        BadLine{"click #Animator.bool.", "expected an animator parameter name"},
        BadLine{"pointer tap 1 2", "expected 'down', 'drag' or 'up', found 'tap'"},
        BadLine{"pointer down 1", "expected a screen position Y"}, BadLine{"move /Taxi (1, 2, 3)", "expected 'to'"},
        BadLine{"move /Taxi to Home", "expected where to move it"},
        BadLine{"move /Taxi to (1, 2, 3) speed 0", "expected a speed"},
        BadLine{"place /Taxi at (1, 2)", "expected ',' between the numbers of (X, Y, Z), found ')'"},
        BadLine{"place /Taxi at (1, 2, 3, 4)", "expected ')' after the third number"},
        BadLine{"place /Taxi at (1, 2, 3)x", "expected a blank after (X, Y, Z), found 'x'"},
        BadLine{"place /Taxi at (1, a, 3)", "expected a number in (X, Y, Z), found 'a,'"},
        BadLine{"call #Shop", "expected ADDR.Method after 'call', found '#Shop'"},
        BadLine{"call #Shop[0]", "expected ADDR.Method after 'call'"},
        BadLine{"call #Shop.Buy maybe", "expected an argument"}, BadLine{"set #Car.speed", "expected a value"},
        BadLine{"set /Car 3", "expected ADDR.field or Type::field after 'set'"},
        BadLine{"set #A.b truex", "found 'truex'"},
        BadLine{"prefs int Coins 1.5", "expected a whole number to store, found '1.5'"},
        BadLine{"prefs string Name Ann", "expected a \"text\" to store, found 'Ann'"},
        BadLine{"prefs bool Sound true", "expected 'int', 'float', 'string', 'delete' or 'delete-all'"},
        BadLine{"prefs int", "expected a preference key"}, BadLine{"network 3", "expected 0, 1 or 2"},
        BadLine{"clock set 2024-01-01", "expected a date-time \"YYYY-MM-DD HH:MM:SS\""},
        BadLine{"clock set \"2023-02-29 10:00:00\"", "found \"2023-02-29 10:00:00\""},
        BadLine{"clock set \"2024-01-01 24:00:00\"", "expected a date-time"},
        BadLine{"clock set \"2024-1-01 10:00:00\"", "expected a date-time"},
        BadLine{"clock rewind 3", "expected 'set' or 'advance'"}, BadLine{"app sleep", "expected 'pause' or 'resume'"},
        BadLine{"platform ios", "expected 'android' or 'desktop'"},
        BadLine{"ads fill video on", "expected an ad format"}, BadLine{"ads fill banner yes", "expected 'on' or 'off'"},
        BadLine{"ads revenue banner", "expected a revenue or 'none'"},
        BadLine{"ads skip", "expected 'fill', 'reward', 'close', 'click', 'display-fail' or 'revenue'"},
        BadLine{"ads click", "expected an ad format"}, BadLine{"url fail maybe", "expected 'on' or 'off'"},
        BadLine{"url open on", "expected 'fail' after 'url'"}, BadLine{"random 3", "expected 'seed' after 'random'"},
        BadLine{"random seed -1", "expected a seed (a whole number, 0 or more), found '-1'"},
        BadLine{"random seed 1.5", "expected a seed"},
        BadLine{"expect audio tick", "expected a sound clip as \"CLIP\""},
        BadLine{"expect no log", "expected the log line"},
        BadLine{"clear sounds", "expected 'events', 'log' or 'audio'"},
        BadLine{"expect volume", "expected a comparison"}, BadLine{"expect volume == \"loud\"", "expected a volume"},
        BadLine{"expect volume == 1 within 0.1", "'within' may only follow '~= VALUE'"},
        BadLine{"expect prefs Name matches \"(\"", "invalid regular expression"},
        BadLine{"click $", "expected an address"}, BadLine{"click Menu:Open", "expected an address"},
        BadLine{"click Menu::", "expected an address"}, BadLine{"set #A.b.c::d 1", "unexpected ':' in the address"},
        BadLine{"set Menu::open", "expected a value"}, BadLine{"call Menu::Open", "expected ADDR.Method after 'call'"},
        BadLine{"analytics hold", "expected 'on' or 'off'"}, BadLine{"analytics status 1.5", "expected a status code"},
        BadLine{"kills many", "expected a kill count"}, BadLine{"expect", "expected an expression"},
        BadLine{"expect /A.b", "expected a comparison"}, BadLine{"expect /A.b = 3", "expected a comparison"},
        BadLine{"expect /A.b==3", "unexpected '=' in the address '/A.b'"},
        BadLine{"expect /A.b == ", "expected a value"},
        BadLine{"expect /A.b < \"x\"", "expected a number or an address after '<'"},
        BadLine{"expect /A.b ~= true", "expected a number, a vector or an address after '~='"},
        BadLine{"expect /A.b == 3 within 1", "'within' may only follow '~= VALUE'"},
        BadLine{"expect /A.b ~= 3 within -1", "expected a tolerance"},
        BadLine{"expect /A.text matches \"([a-z]\"", "invalid regular expression \"([a-z]\""},
        BadLine{"expect /A.text matches Level", "expected a \"REGEX\" after 'matches'"},
        BadLine{"expect prefs Coins", "expected a comparison"},
        BadLine{"expect prefs Coins == true", "expected a number or \"text\" to compare the preference with"},
        BadLine{"expect scene", "expected a scene name"},
        BadLine{"expect no \"x\"", "expected 'event', 'log' or 'audio' after 'expect no'"},
        BadLine{"expect event level_start", "expected an event \"NAME\""},
        BadLine{"expect log", "expected the log line"},
        BadLine{"expect quit now", "unexpected 'now' after the 'expect' command"},
        BadLine{"clear all", "expected 'events', 'log' or 'audio'"}, BadLine{"dump", "expected an address"},
        BadLine{"log unquoted", "expected the note as \"TEXT\""}, BadLine{"log \"a\\nb\"", "unknown escape '\\n'"},
        BadLine{"log \"unterminated", "unterminated text"}, BadLine{"log \"ends in a backslash\\", "unterminated text"},
        BadLine{"log \"a\"\"b\"", "expected a blank after the closing '\"'"}, BadLine{"load", "expected a scene name"},
        BadLine{"spawn Taxi as A as B", "'as' given twice"},
        BadLine{"spawn Taxi at 1 2 3", "expected a position (X, Y, Z) after 'at'"},
        BadLine{"log \"\xC3\x28\"", "not valid UTF-8"}));

// Line numbers count physical lines, including those that yield no command, so that a reported
// line matches what an editor shows.
TEST(ScenarioParserTest, KeepsLinesSourcesAndSkipsBlankAndCommentLines) {
    const char* text =
        "\xEF\xBB\xBF# a scenario\n"
        "start\r\n"
        "\n"
        "   # indented comment\n"
        "click /Canvas/\"Play Button\"   # go\n"
        "frames 2";
    Expected<Script> script = ParseScenarioText(text, "menu.scn");
    ASSERT_TRUE(script) << script.error().ToString();
    EXPECT_EQ(script->file, "menu.scn");
    // Stops the test on a wrong count, since the lines below index the first three commands.
    ASSERT_EQ(script->commands.size(), 3u);
    EXPECT_EQ(script->commands[0].line, 2);
    EXPECT_EQ(script->commands[0].verb, "start");
    EXPECT_EQ(script->commands[1].line, 5);
    EXPECT_EQ(script->commands[1].verb, "click");
    // The kept source ends before the blanks and the trailing comment, but retains the quotes.
    EXPECT_EQ(script->commands[1].source, "click /Canvas/\"Play Button\"");
    EXPECT_EQ(script->commands[2].line, 6);
}

// A number counts as integral only when it is written without a point or an exponent: 3 does,
// while 3.0 and 1e3 do not, although their values are whole.
TEST(ScenarioParserTest, NumbersRememberHowTheyWereWritten) {
    struct Case {
        const char* value;
        bool integral;
        double number;
        std::int64_t integer;
    };
    // The last row is 2^53 + 1, which a double cannot hold. The number field is expected to round
    // to 9007199254740992 while the integer field keeps the exact value, so the two must be parsed
    // separately and not derived from the double.
    for (const Case& c :
         {Case{"3", true, 3, 3}, Case{"3.0", false, 3, 0}, Case{"-2", true, -2, -2}, Case{"1e3", false, 1000, 0},
          Case{"9007199254740993", true, 9007199254740992.0, 9007199254740993}}) {
        const Command command = ParseOne(std::string("set #A.b ") + c.value);
        const Set* set = std::get_if<Set>(&command.payload);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->value.kind, Literal::Kind::Number) << c.value;
        EXPECT_EQ(set->value.integral, c.integral) << c.value;
        EXPECT_DOUBLE_EQ(set->value.number, c.number) << c.value;
        // The integer column is compared only for integral rows; for the others its 0 is not read.
        if (c.integral) {
            EXPECT_EQ(set->value.integer, c.integer) << c.value;
        }
        // The spelling is kept as well, so 3.0 and 1e3 can be shown again as they were written.
        EXPECT_EQ(set->value.source, c.value);
    }
}

// The condition's text includes its "within" part but stops before "max", which belongs to the
// wait command, and before the comment. The left-hand address keeps its own shorter text.
TEST(ScenarioParserTest, ExpressionKeepsItsText) {
    const Command command = ParseOne("wait until #Car.speed ~= 3 within 0.5 max 4 # slow down");
    const WaitUntil* wait = std::get_if<WaitUntil>(&command.payload);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->condition.text, "#Car.speed ~= 3 within 0.5");
    EXPECT_EQ(wait->condition.lhs.text, "#Car.speed");
    EXPECT_DOUBLE_EQ(wait->maxSeconds, 4);
}

TEST(ScenarioParserTest, ReportsTheFirstBadLineOnly) {
    Expected<Script> script = ParseScenarioText("start\nframes x\njump\n", "two.scn");
    ASSERT_FALSE(script);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test: the
    // error text must open with file, line and message in that order.
    EXPECT_EQ(script.error().ToString().rfind("two.scn:2: expected a frame count", 0), 0u) << script.error().ToString();
}

TEST(ScenarioParserTest, ReadsFiles) {
    // The process id in the name keeps test processes that run at the same time from sharing one
    // file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("quill_scenario_parser_test_" + std::to_string(::getpid()) + ".scn");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the parser opens the file.
    std::ofstream(file) << "start\nexpect scene Menu\n";
    Expected<Script> script = ParseScenarioFile(file);
    ASSERT_TRUE(script) << script.error().ToString();
    EXPECT_EQ(script->file, file.string());
    EXPECT_EQ(script->commands.size(), 2u);
    // Removing the file also sets up the second half: the same path now names nothing, which gives
    // a certain open failure.
    std::filesystem::remove(file);

    Expected<Script> missing = ParseScenarioFile(file);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().line, 0);
    EXPECT_EQ(missing.error().file, file.string());
}

}  // namespace
}  // namespace quill::scenario
