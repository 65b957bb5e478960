// Expectations: conditions on addresses, preferences, the volume and the scene, and the events,
// log lines, sounds, links and quit requests seen since the last `clear`. A failed expectation
// names its line and what was found, and the scenario goes on.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <regex>

#include <fmt/format.h>

#include "app/RunnerTarget.h"

namespace quill {

using namespace scenario;

namespace {

// The limit itself counts as near. Two equal infinities do not, because their difference is not a
// number.
bool Near(double a, double b, double tol) { return std::abs(a - b) <= tol; }

// Used for the volume and for preferences. Only `~=` looks at the tolerance; the other operators
// compare exactly.
bool CompareNumbers(double have, CompareOp op, double want, double tolerance) {
    switch (op) {
        case CompareOp::Equal: return have == want;
        case CompareOp::NotEqual: return have != want;
        case CompareOp::Less: return have < want;
        case CompareOp::LessEqual: return have <= want;
        case CompareOp::Greater: return have > want;
        case CompareOp::GreaterEqual: return have >= want;
        case CompareOp::Near: return Near(have, want, tolerance);
    }
    return false;
}

// Widens a vector of two to four components to four, filling with zeros, and gives the true length
// in `n` so that the filling is not compared. For any other value it returns false and leaves both
// outputs alone.
bool VectorOf(const quill::Value& v, glm::vec4& out, int& n) {
    if (auto* a = v.As<glm::vec2>()) return out = glm::vec4(*a, 0, 0), n = 2, true;
    if (auto* a = v.As<glm::vec3>()) return out = glm::vec4(*a, 0), n = 3, true;
    if (auto* a = v.As<glm::vec4>()) return out = *a, n = 4, true;
    return false;
}

// Whether `seen` holds `wanted` from index `mark` on.
bool SeenSince(const std::vector<std::string>& seen, std::size_t mark, const std::string& wanted) {
    // The mark is compared with the size first, because an iterator moved past the end would be
    // undefined. Entries match only as whole strings.
    return mark < seen.size() && std::find(seen.begin() + std::ptrdiff_t(mark), seen.end(), wanted) != seen.end();
}

}  // namespace

// Passed and failed expectations both go to the trace, and only a failure is also reported through
// Fail. Outside a command the line is given as 0.
void Runner::Expectation(bool ok, const std::string& what, const std::string& found) {
    const int line = current_ ? current_->line : 0;
    session_.platform().Trace("expect",
                              {{"line", line}, {"ok", ok}, {"detail", ok ? what : what + ", found " + found}});
    if (!ok) Fail(line, fmt::format("expected {}, found {}", what, found));
}

// Puts what was found into `found` before giving the verdict, so that the caller can quote it on
// failure. A comparison that makes no sense is raised as an error, not returned as false.
bool Runner::Evaluate(const Expression& e, std::string& found) {
    switch (e.kind) {
        case Expression::Kind::SceneIs:
            RequireApp();
            found = "scene " + session_.engine().activeSceneName();
            return session_.engine().activeSceneName() == e.sceneName;
        case Expression::Kind::PrefsAbsent: {
            // Reads the session's store, so unlike the scene and the volume it needs no running
            // app.
            const bool absent = !session_.store().HasKey(e.key);
            found = absent ? "absent" : fmt::format("a value for \"{}\"", e.key);
            return absent;
        }
        case Expression::Kind::PrefsMatches: {
            const std::string s = session_.store().GetString(e.key);
            found = Quoted(s);
            // The pattern has to cover the whole text: `ab` does not match the pattern `a`, but
            // does match `a.*`.
            return std::regex_match(s, std::regex(e.regex, std::regex::ECMAScript));
        }
        case Expression::Kind::Volume: {
            RequireApp();
            const double have = session_.engine().listenerVolume;
            found = fmt::format("volume {}", have);
            return CompareNumbers(have, e.op, e.rhs.number, e.tolerance.value_or(kDefaultTolerance));
        }
        case Expression::Kind::PrefsCompare: {
            auto& store = session_.store();
            // The kind of the literal decides how the preference is read: as text, as an integer
            // or as a float. For numbers the comparison uses `rhs.number`, so that must be filled
            // for integral literals too.
            if (e.rhs.kind == Literal::Kind::Text) {
                const std::string s = store.GetString(e.key);
                found = Quoted(s);
                if (e.op == CompareOp::Equal) return s == e.rhs.text;
                if (e.op == CompareOp::NotEqual) return s != e.rhs.text;
                Error("texts compare with == or != only");
            }
            const double have = e.rhs.integral ? double(store.GetInt(e.key)) : double(store.GetFloat(e.key));
            found = fmt::format("{}", have);
            return CompareNumbers(have, e.op, e.rhs.number, e.tolerance.value_or(kDefaultTolerance));
        }
        case Expression::Kind::Matches: {
            Target t = Resolve(e.lhs);
            found = t.Display();
            auto* s = t.value.As<std::string>();
            // Something that is not text fails the expectation instead of stopping the scenario,
            // and `found` already shows what it was.
            if (!s) return false;
            return std::regex_match(*s, std::regex(e.regex, std::regex::ECMAScript));
        }
        case Expression::Kind::Compare: break;
    }
    return Compare(e, found);
}

// `lhs op rhs`: two values compare by value (`#A.position ~= #B.position`); anything else, an
// object, a component or none, by identity.
bool Runner::Compare(const Expression& e, std::string& found) {
    Target lhs = Resolve(e.lhs);
    found = lhs.Display();
    using K = Target::Kind;
    Target rhsAt;
    // Resolved here once, since the kind of the right side is needed to choose between comparing
    // values and comparing identity.
    if (e.rhs.kind == Literal::Kind::Address) rhsAt = Resolve(e.rhs.address);
    // Both sides must be values: `#A.childCount == 3` compares numbers, while `#A.parent == none`
    // goes on to the identity test below.
    const bool byValue =
        lhs.kind == K::Value &&
        (e.rhs.kind == Literal::Kind::Address ? rhsAt.kind == K::Value : e.rhs.kind != Literal::Kind::None);
    if (byValue)
        return CompareValues(lhs.value, e, e.rhs.kind == Literal::Kind::Address ? rhsAt.value : ToValue(e.rhs));
    Target rhs = rhsAt;
    if (e.rhs.kind != Literal::Kind::Address && e.rhs.kind != Literal::Kind::None) rhs = Target::Val(ToValue(e.rhs));
    bool same;
    if (lhs.kind == K::Value && rhs.kind == K::Value) {
        same = ToDisplayString(lhs.value) == ToDisplayString(rhs.value) ||
               (lhs.value.IsNumber() && rhs.value.IsNumber() && lhs.value.Number() == rhs.value.Number());
    } else if (lhs.kind == K::None || rhs.kind == K::None) {
        // None equals only none, so a value, even an empty one, differs from it.
        same = lhs.kind == rhs.kind;
    } else {
        // An object and a component on it are not the same thing; compare like with like.
        same =
            lhs.kind == rhs.kind && (lhs.kind == K::Object ? lhs.object == rhs.object : lhs.component == rhs.component);
    }
    if (e.op == CompareOp::Equal) return same;
    if (e.op == CompareOp::NotEqual) return !same;
    if (lhs.kind == K::Value && rhs.kind == K::Value && lhs.value.IsNumber() && rhs.value.IsNumber()) {
        const double a = lhs.value.Number(), b = rhs.value.Number();
        switch (e.op) {
            case CompareOp::Less: return a < b;
            case CompareOp::LessEqual: return a <= b;
            case CompareOp::Greater: return a > b;
            case CompareOp::GreaterEqual: return a >= b;
            case CompareOp::Near: return Near(a, b, e.tolerance.value_or(kDefaultTolerance));
            default: break;
        }
    }
    // Objects, components and none have no order, so `<` or `~=` on them is a mistake in the
    // script and raises an error.
    Error(fmt::format("cannot compare {} {} {}", found, ToString(e.op), rhs.Display()));
}

bool Runner::CompareValues(const quill::Value& have, const Expression& e, const quill::Value& want) {
    // A tolerance given in the script comes first. Otherwise `~=` takes the default and the other
    // operators 1e-6, which vectors use even for `==` to absorb rounding in transforms.
    const double tol = e.tolerance.value_or(e.op == CompareOp::Near ? kDefaultTolerance : 1e-6);
    glm::vec4 va, vb;
    int na = 0, nb = 0;
    if (VectorOf(have, va, na) && VectorOf(want, vb, nb)) {
        // Only the components both sides have are compared, so (1, 2) equals (1, 2, 5).
        const int n = std::min(na, nb);
        bool same = true;
        for (int i = 0; i < n; ++i) same = same && Near(va[i], vb[i], tol);
        if (e.op == CompareOp::Equal || e.op == CompareOp::Near) return same;
        if (e.op == CompareOp::NotEqual) return !same;
        Error("vectors compare with ==, != or ~=");
    }
    if (have.IsNumber() && want.IsNumber()) {
        const double a = have.Number(), b = want.Number();
        switch (e.op) {
            // The margin grows with the wanted number: 1e-9 up to a size of 1, and 0.002 for
            // 2000000. The exact test after it is for infinities, whose difference is not a
            // number.
            case CompareOp::Equal: return Near(a, b, 1e-9 * std::max(1.0, std::abs(b))) || a == b;
            case CompareOp::NotEqual: return !(a == b);
            case CompareOp::Less: return a < b;
            case CompareOp::LessEqual: return a <= b;
            case CompareOp::Greater: return a > b;
            case CompareOp::GreaterEqual: return a >= b;
            case CompareOp::Near: return Near(a, b, tol);
        }
    }
    // Only equality is decided here and for texts below; an ordering falls through to the error at
    // the end.
    if (have.Is<bool>() && want.Is<bool>()) {
        if (e.op == CompareOp::Equal) return *have.As<bool>() == *want.As<bool>();
        if (e.op == CompareOp::NotEqual) return *have.As<bool>() != *want.As<bool>();
    }
    if (have.Is<std::string>() && want.Is<std::string>()) {
        if (e.op == CompareOp::Equal) return *have.As<std::string>() == *want.As<std::string>();
        if (e.op == CompareOp::NotEqual) return *have.As<std::string>() != *want.As<std::string>();
    }
    // Values of different kinds, such as the number 1 and the text "1", are simply unequal, with
    // no conversion tried.
    if (e.op == CompareOp::NotEqual) return true;
    if (e.op == CompareOp::Equal) return false;
    Error(fmt::format("cannot compare a {} with {} {}", have.KindName(), ToString(e.op), e.rhs.source));
}

// Words the answer for a clip that was not heard, so that it reads on after "found": either that
// nothing played or the quoted names of what did.
std::string Runner::PlayedSince(std::size_t mark) const {
    const std::vector<std::string> names = session_.audioClips.NamesSince(mark);
    if (names.empty()) return "no sound played";
    std::string clips;
    for (const std::string& name : names) clips += (clips.empty() ? "" : ", ") + Quoted(name);
    return "only " + clips;
}

void Runner::Do(const WaitUntil& c) {
    RequireApp();
    // `c` by reference: it lies in the script, which never changes and outlives the runner.
    ongoing_ = [this, &c, waited = 0.0]() mutable {
        std::string found;
        // Tested before the first frame, so a condition that already holds costs no time.
        if (Evaluate(c.condition, found)) return false;
        // Comes after the test, so the condition gets a last chance at the limit: 0.1 s in frames
        // of 0.05 s means three tests and two frames. The small margin makes up for rounding in
        // the summed frame times.
        if (waited >= c.maxSeconds - 1e-9) {
            // Running out of time is recorded as a failed expectation, after which the job ends in
            // the normal way.
            Expectation(false, fmt::format("{} within {} s", c.condition.text, c.maxSeconds), found);
            return false;
        }
        Frame();
        waited += frameTime;
        return true;
    };
}

void Runner::Do(const Expect& c) {
    std::string found;
    const bool ok = Evaluate(c.condition, found);
    Expectation(ok, c.condition.text, found);
}

void Runner::Do(const ExpectEvent& c) {
    // One comparison with `c.logged` serves both forms: `seen` must be true for "event" and false
    // for "no event".
    const bool seen = SeenSince(session_.events, eventsMark_, c.name);
    Expectation(seen == c.logged, fmt::format("{}event \"{}\"", c.logged ? "" : "no ", c.name),
                seen ? "it was logged" : "none");
}

void Runner::Do(const ExpectLog& c) {
    const bool seen = SeenSince(session_.logLines, logMark_, c.text);
    // When the line is missing, the newest line since the mark is quoted as a hint; with nothing
    // logged since then, older lines are not shown.
    const std::string last =
        logMark_ < session_.logLines.size() ? Quoted(session_.logLines.back()) + " last" : std::string("no log lines");
    Expectation(seen == c.logged, fmt::format("{}log line {}", c.logged ? "" : "no ", Quoted(c.text)),
                seen && !c.logged ? std::string("it was written") : last);
}

void Runner::Do(const ExpectAudio& c) {
    // Counted from the audio mark, as is the list of other clips given on failure.
    const bool seen = session_.audioClips.StartedSince(audioMark_, c.clip);
    Expectation(seen == c.played, fmt::format("{}audio \"{}\"", c.played ? "" : "no ", c.clip),
                seen ? std::string("it was played") : PlayedSince(audioMark_));
}

void Runner::Do(const ExpectUrl& c) {
    // Only the latest link is compared, so one that was followed by another no longer matches.
    const std::string& opened = session_.platform().lastUrl;
    Expectation(opened == c.url, fmt::format("url \"{}\"", c.url),
                opened.empty() ? "none opened" : "\"" + opened + "\"");
}

void Runner::Do(const ExpectQuit&) {
    // The last text is used only on failure, when no quit was requested.
    Expectation(session_.platform().quitRequested, "the app to quit", "still running");
}

// Nothing is deleted: the mark moves to the present end of the list, and later expectations look
// only beyond it. Each kind has its own mark, so clearing the log leaves events and sounds
// countable.
void Runner::Do(const Clear& c) {
    switch (c.what) {
        case Clear::What::Events: eventsMark_ = session_.events.size(); break;
        case Clear::What::Log: logMark_ = session_.logLines.size(); break;
        case Clear::What::Audio: audioMark_ = session_.audioClips.count(); break;
    }
}

}  // namespace quill
