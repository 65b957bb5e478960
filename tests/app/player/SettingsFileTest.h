#pragma once
// A fresh temporary folder for a test of one of the player's settings files (window.json,
// settings.json): the file's place in its data folder, and a way to put text there by hand.
#ifdef QUILL_HAS_PLAYER

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace quill {

template <typename Settings>
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quill-settings-file-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path File() const { return Settings::FileIn(dir_ / "data"); }
    void Write(const std::string& text) {
        std::filesystem::create_directories(File().parent_path());
        std::ofstream(File()) << text;
    }
    std::filesystem::path dir_;
};

}  // namespace quill

#endif
