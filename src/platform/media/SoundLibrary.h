#pragma once
// The game's sound files by clip name: assets/sounds/NAME.wav. The engine only needs to know
// which clips exist and how long each one plays; the desktop player mixes them.
#include <filesystem>
#include <string>

namespace quill {

class SoundLibrary {
public:
    // The sound folder; by default the source tree's assets/sounds.
    static void SetDirectory(std::filesystem::path dir);
    static const std::filesystem::path& Directory();
    // The file a clip name plays ("tick" is sounds/tick.wav), empty when there is none.
    static std::filesystem::path FileOf(const std::string& clip);
    static bool Has(const std::string& clip) { return !FileOf(clip).empty(); }
    // How long the clip plays, in seconds, from its WAV header; negative when unknown.
    static double Length(const std::string& clip);
};

}  // namespace quill
