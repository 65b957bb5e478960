/*
 * Reads the arguments into one set of variables, settles the scene and data folders, and hands
 * them to the subcommand that was chosen. Preferences and the scene check are carried out here,
 * while headless scenarios, the demo and the player window go on to their own functions. The
 * folders are settled only after parsing, because an empty path is how an option that was not
 * given is told from one that was. Problems go to standard error, and the return value becomes the
 * exit code: 0 for success, 1 or 2 for failure.
 */
#include "app/CommandLine.h"

#include <unistd.h>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "app/Demo.h"
#include "app/Runner.h"
#include "app/Session.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/PrintableText.h"
#include "platform/core/SceneLibrary.h"
#include "platform/media/SoundLibrary.h"
#include "platform/services/PreferencesStore.h"
#if defined(QUILL_HAS_PLAYER) && __has_include("app/player/Player.h")
#include "app/player/Player.h"
// Needs both the build flag and the header; if either is absent, `play` has no window branch and
// goes straight to the terminal demo.
#define QUILL_WITH_PLAYER 1
#endif

namespace quill {
namespace {

// The smallest window `play --window` opens; below it the menus no longer fit.
constexpr int kMinWindowWidth = 320, kMinWindowHeight = 240;

// The first variable that is set and not empty wins: XDG_DATA_HOME=/x gives /x/quillenmoor. With
// neither, the store depends on the folder the program was started from.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "quillenmoor";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "quillenmoor";
    return std::filesystem::current_path() / "quillenmoor-data";
}

std::filesystem::path DefaultScenesDir() {
    // Installed: <prefix>/bin/quillenmoor beside <prefix>/share/quillenmoor/scenes.
    std::error_code ec;
    // The link leads to the real binary however the program was called. Two steps up from
    // /usr/bin/quillenmoor is /usr, which gives /usr/share/quillenmoor/scenes.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = exe.parent_path().parent_path() / "share" / "quillenmoor" / "scenes";
        // A folder the user may not look into (a build under another user's private folder) is
        // simply not an installed one.
        if (std::filesystem::exists(installed / "scenes.json", ec)) return installed;
    }
    // The folder fixed at build time serves when the link cannot be read or no installed scene
    // list is found.
    return QUILL_SOURCE_SCENES;
}

// Returns 0 when done, 1 when nothing was saved or the key is not there, and 2 for wrong usage or
// a value that does not parse.
int Prefs(const std::filesystem::path& dataDir, const std::vector<std::string>& args) {
    // The store's own notes (a damaged file moved aside, say) are shown unless an edit failed:
    // then one line says that nothing was saved, and why.
    std::vector<std::string> notes;
    // The notes are collected instead of printed because it is not yet known whether the command
    // will succeed. The callback refers to `notes`, which is declared first and so outlives the
    // store.
    auto store =
        PreferencesStore::Open(dataDir / "prefs.sqlite", [&notes](std::string_view line) { notes.emplace_back(line); });
    auto showNotes = [&notes] {
        for (auto& note : notes) std::cerr << Printable(note) << "\n";
        notes.clear();
    };
    auto notSaved = [&store] {
        std::cerr << Printable("prefs: nothing was saved to '" + store->File().string() + "': " + store->LastProblem())
                  << "\n";
        return 1;
    };
    // The edit runs while the argument is evaluated, so notes it adds itself are shown here along
    // with those from opening.
    auto saved = [&](bool ok) {
        if (!ok) return notSaved();
        showNotes();
        return 0;
    };
    auto usage = [] {
        std::cerr
            << "usage: quillenmoor prefs [--data DIR] list | get KEY | set int|float|string KEY VALUE | delete KEY | "
               "delete-all\n";
        return 2;
    };
    if (args.empty()) return usage();
    const std::string& verb = args[0];
    const bool edits = verb == "set" || verb == "delete" || verb == "delete-all";
    // An edit to a store that does not persist would be lost on exit, so it is refused before its
    // arguments are looked at. Reading from such a store is still allowed.
    if (edits && !store->IsPersistent()) return notSaved();
    if (!edits) showNotes();
    // Strings are printed as JSON, quoted and escaped, so a value with a line break stays on one
    // line and an empty one shows as "".
    auto show = [](const PrefEntry& e) {
        return std::visit(
            [&](auto&& v) -> std::string {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>)
                    // Bytes that are not UTF-8 (written by an older build or by hand) show as U+FFFD.
                    return nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                else
                    return fmt::format("{}", v);
            },
            e.value);
    };
    if (verb == "list" && args.size() == 1) {
        for (auto& e : store->List())
            std::cout << Printable(e.key) << " " << PrefTypeName(e.type) << " " << show(e) << "\n";
        return 0;
    }
    if (verb == "get" && args.size() == 2) {
        // Searches the same listing as `list`, because the entry carries the type that is printed
        // before the value.
        for (auto& e : store->List())
            if (e.key == args[1]) {
                std::cout << PrefTypeName(e.type) << " " << show(e) << "\n";
                return 0;
            }
        std::cerr << "no key '" << Printable(args[1]) << "'\n";
        return 1;
    }
    if (verb == "set" && args.size() == 4) {
        auto type = ParsePrefType(args[1]);
        if (!type) return usage();
        const std::string& text = args[3];
        if (*type == PrefType::Int) {
            // A leading plus is a sign people write; from_chars takes only the minus.
            const std::string_view digits = text.starts_with('+') ? std::string_view(text).substr(1) : text;
            std::int64_t v = 0;
            // Parsed as 64 bits so that a number just beyond 32 bits is still read and can be
            // reported as out of range. from_chars skips no spaces and stops at the first
            // character that does not fit.
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
            // Every character must be used: "12x" stops at the x and is refused. This comes before
            // the range test, so a number that is both too long and malformed is called malformed.
            // A lone "+" leaves no digits and ends here too.
            if (digits.empty() || end != digits.data() + digits.size() || error == std::errc::invalid_argument) {
                std::cerr << "'" << Printable(text) << "' is not an integer\n";
                return 2;
            }
            // Two cases: more than 64 bits, which from_chars reports, and a value such as
            // 3000000000 that fits 64 bits but not 32.
            if (error == std::errc::result_out_of_range || v < INT32_MIN || v > INT32_MAX) {
                std::cerr << "'" << Printable(text) << "' is out of range for int\n";
                return 2;
            }
            return saved(store->SetInt(args[2], std::int32_t(v)));
        }
        if (*type == PrefType::Float) {
            try {
                std::size_t used = 0;
                // stof accepts a valid beginning, so `used` is compared with the length: "1.5x"
                // uses 3 of 4 characters and is refused. Text with no number at all throws
                // invalid_argument and falls through to the same message; 1e50 throws
                // out_of_range.
                const float v = std::stof(text, &used);
                if (used == text.size()) return saved(store->SetFloat(args[2], v));
            } catch (const std::out_of_range&) {
                std::cerr << "'" << Printable(text) << "' is out of range for float\n";
                return 2;
            } catch (const std::invalid_argument&) {}
            std::cerr << "'" << Printable(text) << "' is not a float\n";
            return 2;
        }
        // The remaining type takes the text as it was given, with no parsing.
        return saved(store->SetString(args[2], text));
    }
    if (verb == "delete" && args.size() == 2) return saved(store->DeleteKey(args[1]));
    if (verb == "delete-all" && args.size() == 1) return saved(store->DeleteAll());
    // Unknown verbs arrive here, and so do known ones with the wrong number of arguments, such as
    // `get` without a key.
    return usage();
}

// What `play` needs before it opens a window: a window of a size a phone's landscape screen can
// stand for, and a scene folder with a scene list naming at least one scene. Says why not in one
// line and returns false.
bool ReadyToPlay(const std::string& window, const std::filesystem::path& scenesDir, int& width, int& height) {
    // Both numbers must be read: "1280" alone yields one and is refused.
    if (std::sscanf(window.c_str(), "%dx%d", &width, &height) != 2) {
        std::cerr << "--window takes WxH, e.g. 1280x720\n";
        return false;
    }
    if (width < kMinWindowWidth || height < kMinWindowHeight) {
        std::cerr << fmt::format("--window {}: the window is at least {}x{}\n", window, kMinWindowWidth,
                                 kMinWindowHeight);
        return false;
    }
    // This library serves the test only; the caller gets back the window size and the verdict.
    SceneLibrary scenes;
    if (auto listed = scenes.SetDirectory(scenesDir); !listed) {
        std::cerr << listed.error().ToString() << "\n";
        return false;
    }
    if (scenes.SceneList().empty()) {
        std::cerr << (scenesDir / "scenes.json").string() << ":1: the scene list is empty: nothing to start\n";
        return false;
    }
    return true;
}

// Builds each target in one shared engine and counts the problems instead of stopping at the
// first. Returns 0 for none and 1 otherwise.
int Check(const std::filesystem::path& scenesDir, const std::vector<std::string>& files) {
    Platform platform;
    // The store lives in memory, so building scenes leaves the player's preferences alone.
    // `platform` gets a plain pointer, so `store` must stay alive as long as the engine is used.
    auto store = PreferencesStore::OpenInMemory();
    platform.prefs = store.get();
    Engine engine(platform);
    int problems = 0;
    if (auto listed = engine.scenes().SetDirectory(scenesDir); !listed) {
        std::cerr << Printable(listed.error().ToString()) << "\n";
        return 1;
    }
    std::vector<std::filesystem::path> targets;
    if (files.empty()) {
        // The list read cleanly above; read it once more for the line of each entry.
        const auto listFile = scenesDir / "scenes.json";
        auto listed = ParseJsonFile(listFile);
        const JsonNode* entries = listed ? listed->Find("scenes") : nullptr;
        // The index pairs each name with its JSON entry, which relies on both lists having the
        // same order. The bounds test below covers a shorter JSON list.
        for (std::size_t i = 0; i < engine.scenes().SceneList().size(); ++i) {
            const std::string& name = engine.scenes().SceneList()[i];
            const int line = entries && i < entries->items.size() ? entries->items[i].line : 0;
            std::error_code ec;
            if (!engine.scenes().HasScene(name) ||
                !std::filesystem::is_regular_file(engine.scenes().SceneFile(name), ec)) {
                std::cerr << SourceError{listFile.string(), line,
                                         fmt::format("the scene list names '{}', which has no file {}", name,
                                                     engine.scenes().SceneFile(name).filename().string())}
                                 .ToString()
                          << "\n";
                ++problems;
                // An entry without a file is already counted, so it is not built and reported a
                // second time.
                continue;
            }
            targets.push_back(engine.scenes().SceneFile(name));
        }
        std::error_code ec;
        // With the error code given, a scene folder without prefabs yields an empty walk instead
        // of an exception.
        for (auto& entry : std::filesystem::recursive_directory_iterator(scenesDir / "prefabs", ec))
            if (entry.path().extension() == ".json") targets.push_back(entry.path());
    } else {
        for (auto& f : files) targets.emplace_back(f);
    }
    for (auto& file : targets) {
        // Prefabs may sit in folders under prefabs/ ("world/Countryside").
        std::string prefabName;
        // Climbs from the file's folder to the nearest one named prefabs. The loop ends at the
        // root, whose parent is itself, or at the empty path that a relative name runs out to.
        for (auto p = file.parent_path(); !p.empty() && p != p.parent_path(); p = p.parent_path())
            if (p.filename() == "prefabs") {
                // The name is the path below prefabs/ without its extension:
                // scenes/prefabs/world/Countryside.json becomes world/Countryside. It stays empty
                // for a scene file, and that selects the branch below.
                prefabName = std::filesystem::relative(file, p).replace_extension().generic_string();
                break;
            }
        const bool prefab = !prefabName.empty();
        LoadReport report = prefab ? engine.scenes().BuildPrefab(engine, prefabName, nullptr)
                                   : engine.scenes().BuildScene(engine, file);
        for (auto& e : report.errors) std::cerr << Printable(e.ToString()) << "\n";
        problems += int(report.errors.size());
        // For a clip entry, `message` holds the clip's name, and the file and line say where it is
        // used.
        for (auto& clip : report.clips)
            if (!SoundLibrary::Has(clip.message)) {
                std::cerr << clip.file << ":" << clip.line << ": no sound file for the clip \"" << clip.message
                          << "\" in " << SoundLibrary::Directory().string() << "\n";
                ++problems;
            }
        // All targets share the engine, so each one's roots are destroyed before the next is
        // built. The step passes no game time.
        for (auto* r : report.roots) engine.Destroy(*r);
        engine.Step(0);
    }
    if (problems == 0) std::cout << targets.size() << " files checked, no problems\n";
    return problems == 0 ? 0 : 1;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Quillenmoor: a horse-riding game. Plays in a window, or headless from scenarios."};
    app.set_version_flag("--version", std::string("quillenmoor ") + QUILL_VERSION);
    // Exactly one subcommand is accepted, so the subcommands can bind the same variables without
    // overwriting each other.
    app.require_subcommand(1);
    std::string data, scenes, trace, scenarioFile, screenshot, window = "1280x720";
    int fps = 60, speed = 1;
    bool fullscreen = false, stats = false;
    std::vector<std::string> files, prefsArgs;

    auto* play = app.add_subcommand("play", "play in a window (the demo in the terminal without a display)");
    play->add_option("--data", data, "where the preferences store lives");
    play->add_option("--scenes", scenes, "the scene folder");
    play->add_option("--window", window, "window size WxH");
    play->add_flag("--fullscreen", fullscreen, "start in fullscreen");
    // Kept so that --speed can require it: a speed without a scenario is a parse error.
    auto* scenarioOption = play->add_option("--scenario", scenarioFile, "play a scenario in the window");
    play->add_option("--screenshot", screenshot, "after the scenario, save the last frame as a PNG");
    play->add_option("--speed", speed, "with --scenario: game frames played for each frame drawn (default 1)")
        ->check(CLI::Range(1, 1000))
        ->needs(scenarioOption);
    play->add_flag("--stats", stats, "print frame-time percentiles on exit");

    auto* demo = app.add_subcommand("demo", "play a scripted first run headless, printing what happens");
    demo->add_option("--data", data, "the demo keeps its store in DIR/demo");
    demo->add_option("--scenes", scenes, "the scene folder");
    demo->add_option("--trace", trace, "write the trace");

    auto* run = app.add_subcommand("run", "play scenarios headless and check their expectations");
    run->add_option("--data", data, "a store to use instead of a fresh one per scenario");
    run->add_option("--scenes", scenes, "the scene folder");
    run->add_option("--trace", trace, "write the trace of all scenarios");
    run->add_option("--fps", fps, "frame rate")->check(CLI::Range(1, 1000));
    run->add_option("scenarios", files, "scenario files")->required();

    auto* prefs = app.add_subcommand("prefs", "read and edit the preferences store");
    prefs->add_option("--data", data, "where the preferences store lives");
    prefs->add_option("args", prefsArgs, "list | get KEY | set int|float|string KEY VALUE | delete KEY | delete-all");
    prefs->allow_extras(false);

    auto* check = app.add_subcommand("check", "load every scene and prefab, report each problem as FILE:LINE: message");
    check->add_option("--scenes", scenes, "the scene folder");
    check->add_option("files", files, "scene files to check instead of all");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also reports --help and --version by throwing, with exit code 0. exit() prints the
        // text, and any other code is folded into 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    const std::filesystem::path scenesDir = scenes.empty() ? DefaultScenesDir() : std::filesystem::path(scenes);
    const std::filesystem::path dataDir = data.empty() ? DefaultDataDir() : std::filesystem::path(data);

    if (*run) {
        std::vector<std::filesystem::path> paths(files.begin(), files.end());
        // Passes `data` and not `dataDir`: empty must stay empty, since that is what gives each
        // scenario a fresh store and keeps it off the player's own.
        return RunScenarioFiles(paths, data, scenesDir, trace, fps);
    }
    if (*prefs) return Prefs(dataDir, prefsArgs);
    if (*check) return Check(scenesDir, files);
    if (*demo) return RunDemo(dataDir, scenesDir, trace);
    if (*play) {
        int width = 0, height = 0;
        // Checked before the display is looked for, so a bad window size or scene folder ends with
        // 2 even where only the terminal demo would play.
        if (!ReadyToPlay(window, scenesDir, width, height)) return 2;
#ifdef QUILL_WITH_PLAYER
        if (DisplayAvailable()) {
            PlayerOptions options;
            options.dataDir = dataDir;
            options.scenesDir = scenesDir;
            options.width = width, options.height = height;
            options.fullscreen = fullscreen;
            // The option's count tells a typed 1280x720 from the identical default.
            options.placementGiven = play->get_option("--window")->count() > 0 || fullscreen;
            options.scenario = scenarioFile;
            // Left as typed, like for `run`, so that an empty value still shows that no folder was
            // given.
            options.scenarioData = data;
            options.screenshot = screenshot;
            options.stats = stats;
            options.speed = speed;
            return RunPlayer(options);
        }
#endif
        std::cout << "No display is available: playing the demo in the terminal instead.\n";
        // `play` has no --trace option, so `trace` is empty here.
        return RunDemo(dataDir, scenesDir, trace);
    }
    // Not reached in practice, since parsing already insists on a subcommand.
    return 2;
}

}  // namespace quill
