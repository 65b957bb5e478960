// The desktop link opener: the link reaches the program as one argument exactly as given,
// whatever shell syntax it holds, and links or programs that cannot be used are refused with
// one reason, which the desktop opener writes to the platform's log and never to standard
// error. A stand-in program writes down its arguments, so no browser is ever started.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/services/Platform.h"
#include "platform/services/UrlOpener.h"

namespace quill {
namespace {

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quill-url-opener-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Each argument ends in a NUL byte, so newlines and spaces inside one are kept; the
        // rename makes the file appear complete or not at all.
        program_ = dir_ / "opener";
        std::ofstream(program_) << "#!/bin/sh\n"
                                   "out=\"$(dirname \"$0\")/args\"\n"
                                   "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out.part\"\n"
                                   "mv \"$out.part\" \"$out\"\n";
        std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The arguments the stand-in received; the opener does not wait, so this does.
    std::vector<std::string> Arguments() {
        const auto file = dir_ / "args";
        for (int i = 0; i < 1000 && !std::filesystem::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(file, std::ios::binary);
        const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> args;
        for (std::size_t at = 0, end; (end = all.find('\0', at)) != std::string::npos; at = end + 1)
            args.push_back(all.substr(at, end - at));
        std::filesystem::remove(file);
        return args;
    }

    std::filesystem::path dir_, program_;
};

TEST_F(UrlOpenerTest, TheLinkArrivesAsOneUnchangedArgument) {
    const std::string links[] = {
        "market://details?id=com.veldaris.quillenmoor",
        "mailto:help@example.com?subject=Quillenmoor feedback&body=Hi there",
        "https://example.com/a b;touch pwned;$(touch pwned2)`touch pwned3`|cat>pwned4 'single' \"double\" \\ *",
        "http://example.com/\nsecond line\t$HOME ~ && || > <",
    };
    for (const std::string& link : links) {
        ASSERT_TRUE(OpenUrlWith(program_.string(), link)) << link;
        EXPECT_EQ(Arguments(), std::vector<std::string>{link});
    }
    for (const char* planted : {"pwned", "pwned2", "pwned3", "pwned4"}) EXPECT_FALSE(std::filesystem::exists(planted));
}

TEST_F(UrlOpenerTest, RefusesWhatTheOpenerCannotTakeWithOneReason) {
    struct Case {
        const char* what;
        std::string program, url, reason;
    };
    const Case cases[] = {
        {"a program that is not there", (dir_ / "no-such-opener").string(), "https://example.com",
         "cannot open a link: " + (dir_ / "no-such-opener").string() + " did not start (No such file or directory)"},
        {"an empty link", program_.string(), "", "cannot open a link: it is empty or starts with '-'"},
        {"a link the opener would take for an option", program_.string(), "--manual",
         "cannot open a link: it is empty or starts with '-'"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        const Expected<void> opened = OpenUrlWith(c.program, c.url);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.what;
        ASSERT_FALSE(opened) << c.what;
        EXPECT_EQ(opened.error().ToString(), c.reason) << c.what;
    }
    // Refused links never reach the program, so it has written nothing.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "args"));
}

TEST_F(UrlOpenerTest, TheDesktopOpenerReportsARefusedLinkThroughTheLog) {
    Platform platform;
    std::vector<std::string> log;
    platform.logSink = [&](const std::string& line) { log.push_back(line); };
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(OpenUrlOnDesktop("--help"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(log, std::vector<std::string>{"UrlOpener: cannot open a link: it is empty or starts with '-'"});
}

// The game's open call says whether the link opened: an opener that refuses it or cannot start
// is a failure, the trace says so, and the last link opened stays the one that did.
TEST_F(UrlOpenerTest, ALinkTheOpenerDoesNotTakeIsAFailedOpen) {
    Platform platform;
    platform.logSink = [](const std::string&) {};
    std::vector<nlohmann::json> traced;
    platform.traceSink = [&](std::string_view kind, nlohmann::json fields) {
        if (kind == "url") traced.push_back(std::move(fields));
    };
    platform.urlOpener = [](const std::string&) { return true; };
    ASSERT_TRUE(platform.OpenUrl("https://example.com/one"));
    struct Case {
        const char* what;
        std::function<bool(const std::string&)> opener;
        const char* url;
    };
    const Case cases[] = {
        {"an opener that does not start",
         [&](const std::string& url) { return bool(OpenUrlWith((dir_ / "none").string(), url)); },
         "https://example.com/two"},
        {"a link the desktop opener refuses", OpenUrlOnDesktop, "-x"},
        {"an opener that refuses the link", [](const std::string&) { return false; }, "market://details?id=x"},
    };
    for (const Case& c : cases) {
        platform.urlOpener = c.opener;
        traced.clear();
        EXPECT_FALSE(platform.OpenUrl(c.url)) << c.what;
        EXPECT_EQ(platform.lastUrl, "https://example.com/one") << c.what;
        ASSERT_EQ(traced.size(), 1u) << c.what;
        EXPECT_EQ(traced[0].value("failed", false), true) << c.what;
    }
}

}  // namespace
}  // namespace quill
