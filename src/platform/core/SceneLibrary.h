#pragma once
// Scene files and prefabs on disk: the scene list, parsing (cached per file) and building
// object trees from them. Every fault is reported as FILE:LINE: message.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Expected.h"
#include "platform/core/JsonDocument.h"

namespace quill {

class Engine;
class GameObject;

struct LoadReport {
    std::vector<SourceError> errors;
    std::vector<GameObject*> roots;  // dormant until the engine wakes them
    // Sound clips the files name (the message holds the clip name), for `quillenmoor check`.
    std::vector<SourceError> clips;
    explicit operator bool() const { return errors.empty(); }
    std::string ToString() const;
};

class SceneLibrary {
public:
    // The folder holding scenes.json (the scene list), one NAME.json per scene and prefabs/.
    Expected<void> SetDirectory(const std::filesystem::path& dir);
    const std::filesystem::path& directory() const { return dir_; }
    const std::vector<std::string>& SceneList() const { return list_; }
    bool HasScene(const std::string& name) const;
    std::filesystem::path SceneFile(const std::string& name) const;
    // A prefab's name is its file's path under prefabs/ without ".json" ("LoadingPanel",
    // "world/Countryside"); names that could leave that folder are refused.
    static bool IsPrefabName(const std::string& name);
    std::filesystem::path PrefabFile(const std::string& name) const;

    // Builds the objects of a scene file as dormant roots; on any fault nothing is kept.
    LoadReport BuildScene(Engine& engine, const std::filesystem::path& file);
    // Builds a prefab copy as a dormant root (or child of `parent`); references with absolute
    // paths resolve against the loaded scene.
    LoadReport BuildPrefab(Engine& engine, const std::string& prefab, GameObject* parent);
    // Parses a file once; later calls reuse it. Scene loads keep only prefab files parsed.
    const Expected<JsonDocument>& Parse(const std::filesystem::path& file);

private:
    std::filesystem::path dir_;
    std::vector<std::string> list_;
    std::map<std::filesystem::path, std::unique_ptr<Expected<JsonDocument>>> cache_;
};

}  // namespace quill
