#pragma once
// The game's sounds by clip name: the clips our code makes (SoundBank), then any sound file
// assets/sounds/NAME.wav. The engine only needs to know which clips exist and how long each
// one plays; the player's mixer renders and mixes them.
#include <filesystem>
#include <string>

namespace quill {

class SoundLibrary {
public:
    // The sound folder; by default the source tree's assets/sounds.
    static void SetDirectory(std::filesystem::path dir);
    static const std::filesystem::path& Directory();
    // The file a clip name plays ("bark" is sounds/bark.wav), empty when there is none.
    static std::filesystem::path FileOf(const std::string& clip);
    static bool Has(const std::string& clip);
    // How long the clip plays, in seconds (a file's from its WAV header); negative when unknown.
    static double Length(const std::string& clip);
};

}  // namespace quill
