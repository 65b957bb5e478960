#pragma once
// The object world and the frame loop: object and component life cycles, time, the
// scheduler, physics, UI routing and scene loading. One engine exists per run of the app;
// restarting the app makes a new one, so everything but the device state starts over.
#include <cassert>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scheduler.h"

namespace quill {

class Platform;
class PhysicsWorld;
class UiSystem;
class SceneLibrary;

class Engine {
public:
    explicit Engine(Platform& platform);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Inline: game code asks for the running engine (its time, its scheduler) all the time.
    static Engine& Get() {
        assert(current_ && "no engine is running");
        return *current_;
    }
    static Engine* TryGet() { return current_; }

    Platform& platform() { return platform_; }
    Scheduler& scheduler() { return scheduler_; }
    PhysicsWorld& physics() { return *physics_; }
    UiSystem& ui() { return *ui_; }
    SceneLibrary& scenes() { return *scenes_; }

    // Objects. New objects are roots of the loaded scene unless given a parent.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    Component& AddComponent(GameObject& object, const ComponentType& type);
    // Copies an object and its subtree, with "(Clone)" after the name; references inside the
    // copied subtree point at the copies. The copy wakes up when it is active.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                            GameObject* parent = nullptr);
    // Destruction is deferred to the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);
    // Builds an object tree without waking it, then wakes it: the scene loader's path.
    // A dormant object and its subtree count as inactive until woken.
    GameObject& CreateDormant(std::string name, GameObject* parent);
    void Wake(GameObject& root);
    // An inactive holder for prefab templates that scenes copy from; it is never addressed.
    GameObject& TemplateRoot();
    // Copies a prefab file into the loaded scene (test fixtures and the runner's spawn).
    GameObject* SpawnPrefab(const std::string& prefab, GameObject* parent = nullptr);

    // Roots of the loaded scene, then those kept across loads.
    std::vector<GameObject*> Roots() const;
    GameObject* FindRoot(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;  // active objects only
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // Depth-first over the scene, roots in order; `visit` returns false to stop.
    void ForEachObject(const std::function<bool(GameObject&)>& visit, bool includeInactive = true) const;
    Component* FindFirstComponent(const ComponentType& type, bool includeInactive = true) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        // By C++ type, not by declared type, so that undeclared bases (Collider, Graphic) work.
        T* found = nullptr;
        ForEachObject([&](GameObject& o) { return !(found = o.GetComponent<T>()); }, includeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto* root : Roots()) root->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }

    // Time, in seconds. Scaled time stands still while the time scale is 0.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double deltaTime() const { return deltaTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double timeScale() const { return timeScale_; }
    void SetTimeScale(double scale);
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFrame() const { return inFrame_; }

    // Global listener volume, kept across loads: 0 silences everything.
    double listenerVolume = 1.0;
    // The two volumes a player sets apart (0-1): the music loops and every other sound.
    double musicVolume = 1.0;
    double effectsVolume = 1.0;
    // The picture a player picks: light leaves out shadows and grass and draws the world less far,
    // for a weak device; off is the full look.
    bool lightGraphics = false;
    // The 3D view's resolution a player picks, across (1, 0.75 or 0.5): below 1 the world is
    // drawn smaller and stretched over the screen, the UI drawn sharp on top.
    double viewScale = 1.0;
    static constexpr double kViewScales[] = {1.0, 0.75, 0.5};
    // How quickly the follow camera swings round behind its target, as a factor of its own rate.
    double cameraSensitivity = 1.0;
    static constexpr double kMinCameraSensitivity = 0.25, kMaxCameraSensitivity = 2.5;

    // One frame of `dt` seconds of real time.
    void Step(double dt);
    // Called at the start of every frame before anything else: services deliver their events.
    std::vector<std::function<void()>> frameStartHooks;

    // Scenes: a load asked for during a frame happens when the frame ends; between frames at once;
    // while another scene wakes (from Awake or OnEnable), when that load has finished.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    const std::string& activeSceneName() const { return activeScene_; }
    int activeSceneIndex() const;
    // Loads a scene file directly (test fixtures); false after logging when it cannot be read.
    bool LoadSceneFile(const std::filesystem::path& file);

    // App pause and resume reach every active component.
    void SendApplicationPause(bool paused);

    // Life-cycle plumbing for GameObject and Component.
    void OnActiveChanged(GameObject& object);
    void OnEnabledChanged(Component& component);
    GameObject& AdoptChild(GameObject& object, GameObject* parent);

private:
    void RefreshActive(GameObject& object, bool parentActive);
    void RunStarts();
    void FlushDestroys();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void Release(GameObject& object);
    // Takes a destroyed object out of its parent's children; a root leaves the roots when the
    // flush ends, in one pass for all of them (a scene's teardown would search the list once
    // for each).
    void Unlink(GameObject& object);
    void PerformSceneLoad();
    bool ReplaceScene(const std::string& name, const std::filesystem::path& file);
    void Discard(GameObject& object);
    GameObject& CloneDormant(const GameObject& original, GameObject* parent);
    GameObject& CloneTree(const GameObject& original, GameObject* parent,
                          std::vector<std::pair<const Component*, Component*>>& pairs,
                          std::vector<std::pair<ObjectId, ObjectId>>& objectMap);

    static inline Engine* current_ = nullptr;
    Platform& platform_;
    Engine* previous_ = nullptr;
    Scheduler scheduler_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<SceneLibrary> scenes_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Component>> graveyard_;
    std::vector<GameObject*> roots_;
    GameObject* templateRoot_ = nullptr;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<ComponentId> pendingStarts_;
    std::vector<ObjectId> destroyQueue_;
    std::vector<ComponentId> componentDestroyQueue_;
    bool listsDirty_ = false;
    bool rootsDirty_ = false;  // some roots were released and are still in roots_

    double time_ = 0, unscaledTime_ = 0, deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    // What the running sums of frame times lost to rounding, added back each frame (compensated
    // summation), so that 18 frames of 1/60 s are 0.3 s even an hour into the game.
    double timeCarry_ = 0, unscaledTimeCarry_ = 0;
    std::uint64_t frameCount_ = 0;
    bool inFrame_ = false;

    std::string activeScene_;
    std::string pendingScene_;
    std::filesystem::path pendingSceneFile_;
    bool hasPendingScene_ = false;
    // Set while a scene is built and woken: a load asked for then waits for the end of that load.
    bool loadingScene_ = false;
};

}  // namespace quill
