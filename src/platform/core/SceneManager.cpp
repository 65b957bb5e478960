/*
 * Each call goes straight to the one running engine; nothing is stored here, so the answers follow
 * the engine's current scene.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"

namespace quill {
void SceneManager::LoadScene(std::string_view name) { Engine::Get().LoadScene(name); }
void SceneManager::LoadScene(int buildIndex) { Engine::Get().LoadScene(buildIndex); }
std::string SceneManager::activeSceneName() { return Engine::Get().activeSceneName(); }
int SceneManager::activeSceneBuildIndex() { return Engine::Get().activeSceneIndex(); }
}  // namespace quill
