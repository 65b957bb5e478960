#pragma once
#include <string>
#include <string_view>
namespace quill {
// Scene changes for game code; a load replaces the whole scene before the next frame.
class SceneManager {
public:
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static std::string activeSceneName();
    static int activeSceneBuildIndex();
};
}  // namespace quill
