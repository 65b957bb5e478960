#pragma once
// A headless care scene built in code: the controller with its panels and four horse slots,
// the attack controller, and helpers to make trigger volumes and step in sixtieths of a second.
#include <string>
#include <vector>

#include "care/GameManagerSurvivalCare.h"
#include "care/Horse_Attack.h"
#include "platform/EngineFixture.h"
#include "platform/kits/action/KillCounter.h"
#include "platform/media/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/services/PlayerPrefs.h"

namespace quill::test {

class CareTest : public EngineTest {
protected:
    static constexpr double kFrame = 1.0 / 60;

    CareTest() { KillCounter::Reset(); }

    void Run(double seconds) {
        const int frames = int(seconds / kFrame + 0.5);
        Frames(frames, kFrame);
    }

    GameObject& Object(const std::string& name, bool active = true, GameObject* parent = nullptr) {
        GameObject& o = engine.CreateObject(name, parent);
        o.SetActive(active);
        return o;
    }

    // A horse slot: tagged Player, a collider and rigid body on the root, an animator with the
    // care states, and nine children (child 8 the end sweep's place, child 2 its attack point).
    GameObject& Horse(int slot) {
        GameObject& h = engine.CreateDormant("Horse" + std::to_string(slot), nullptr);
        h.SetTag("Player");
        h.AddComponent<Rigidbody>();
        h.AddComponent<BoxCollider>().SetSize({1.2f, 2, 2.6f});
        auto& animator = h.AddComponent<Animator>();
        for (const char* s : {"H_Idle", "H_Walk", "H_Drink", "H_Eat", "H_Attack_Front_Legs"})
            animator.states.push_back({s, 1, true, {}});
        animator.defaultState = "H_Idle";
        for (int i = 0; i < 9; ++i) {
            GameObject& child = engine.CreateDormant("Child" + std::to_string(i), &h);
            if (i == 8) child.SetActive(false);
        }
        h.GetChild(2)->transform().SetLocalPosition({0, 0, 2});
        engine.CreateDormant("Saddle", h.GetChild(0));
        engine.CreateDormant("Number", h.GetChild(0)).SetActive(false);
        h.SetActive(false);
        engine.Wake(h);
        return h;
    }

    GameObject& Trigger(const std::string& name, glm::vec3 at, glm::vec3 size = {2, 2, 2}) {
        GameObject& o = engine.CreateDormant(name, nullptr);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetTrigger(true);
        box.SetSize(size);
        return o;
    }

    // The controller with its panels and the four horse slots; `build` fills in more before it wakes.
    GameManagerSurvivalCare& Controller(int levels = 6) {
        for (int s = 0; s < 4; ++s) horses.push_back(&Horse(s));
        GameObject& o = engine.CreateDormant("GameManager", nullptr);
        auto& gm = o.AddComponent<GameManagerSurvivalCare>();
        for (GameObject* h : horses) gm.horsePlayer.push_back(h);
        auto panel = [&](const char* name) {
            GameObject& p = engine.CreateDormant(name, nullptr);
            p.SetActive(false);
            engine.Wake(p);
            return ObjectRef(&p);
        };
        gm.pnlLevelComplete = panel("pnlLevelComplete");
        gm.pnlLevelFail = panel("pnlLevelFail");
        gm.pnlInstruction = panel("pnlInstruction");
        gm.controlCanves = panel("ControlCanvas");
        gm.timeractive = panel("Timer");
        gm.PlayerHealth = panel("PlayerHealth");
        gm.PlayerHealth->SetActive(true);
        gm.RoadTraffic = panel("RoadTraffic");
        for (int i = 0; i < levels; ++i) {
            GameManagerSurvivalCare::levelsClass record;
            record.levelObjects = panel(("Setup" + std::to_string(i)).c_str());
            record.playerStartPosition = &Object("Start" + std::to_string(i));
            record.playerStartPosition->transform().SetPosition({float(i) * 10, 0, 5});
            gm.Level.push_back(record);
            gm.GameLevels.push_back(panel(("Tasks" + std::to_string(i)).c_str()));
        }
        engine.Wake(o);
        return gm;
    }

    std::vector<GameObject*> horses;
};

}  // namespace quill::test
