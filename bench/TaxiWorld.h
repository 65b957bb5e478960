#pragma once
// The taxi game on its own engine, with an in-memory store and the ad and analytics stand-ins,
// ridden into a level: what the frame benchmarks time, natively here and in the page
// (web/src/PageBench.cpp).
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneLibrary.h"
#include "platform/kits/horse/RideControls.h"
#include "platform/kits/horse/RiderLocomotion.h"
#include "platform/services/Platform.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/PreferencesStore.h"
#include "platform/standins/AdService.h"
#include "platform/standins/AnalyticsService.h"
#include "taxi/GameManager.h"

namespace quill {

constexpr double kFrame = 1.0 / 60;

struct TaxiWorld {
    TaxiWorld() {
        platform.prefs = store.get();
        platform.logSink = [](const std::string&) {};
        engine.scenes().SetDirectory(QUILL_SOURCE_SCENES);
        platform.ads = std::make_shared<AdService>();
        platform.ads->Attach(engine);
        platform.analytics = std::make_shared<AnalyticsService>(platform);
        platform.analytics->Attach(engine);
    }
    // Plays into the level: instructions confirmed, the rider on the horse, galloping ahead.
    void Ride(const char* scene) {
        PlayerPrefs::SetInt("HorseBought0", 1);
        engine.LoadScene(scene);
        for (int i = 0; i < 3; ++i) engine.Step(kFrame);
        GameManager* gm = GameManager::instance.get();
        if (!gm->isFreeMode) gm->BTN_Ins_OK();
        auto* rider = engine.FindObjectOfType<RiderLocomotion>();
        rider->transform().SetPosition({1.3f, 0, 5});
        engine.Step(kFrame);
        rider->Mount();

        if (auto* controls = engine.FindObjectOfType<RideControls>()) controls->Gallop();
        platform.joystick = {0.2f, 1};
        HorseLocomotion* horse = rider->mount.get();
        const glm::vec3 before = horse ? horse->transform().position() : glm::vec3(0);
        for (int i = 0; i < 150; ++i) engine.Step(kFrame);
        riding = horse && glm::distance(before, horse->transform().position()) > 10;
    }
    // Level 11 has the longest course: five rings ahead, the minimap up, the horse galloping.
    bool RideBusiestLevel() {
        PlayerPrefs::SetInt("LevelIndex", 11);
        Ride("MainScene");
        return riding && GameManager::instance->levelIndex == 11;
    }
    bool riding = false;
    Platform platform;
    std::unique_ptr<PreferencesStore> store = PreferencesStore::OpenInMemory();
    Engine engine{platform};
};

}  // namespace quill
