/*
 * Runs a scripted ride as a small state machine: the button handlers set index, speed and fly, and
 * Update reads them each frame to carry the horse. MoveToward leaves the remaining distance in
 * dist, which Update tests right after the move to pick the next step. Index 0 and 4 have no case
 * of their own, so the horse rests there until a button handler moves the ride on.
 */
#include "frontend/onBord.h"

#include <glm/glm.hpp>

#include "ads/MaxSDKManager.h"
#include "frontend/MenuPanels.h"
#include "platform/core/Time.h"
#include "platform/kits/horse/HorseLocomotion.h"
#include "platform/media/Animator.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/SavedProgress.h"

namespace quill {

QUILL_COMPONENT(onBord)

using menu::SetShown;

namespace {
constexpr float kArrived = 0.1f;
// A rider sits 1.5 m above the horse's origin.
constexpr glm::vec3 kSaddle{0, 1.5f, 0};

void PlayState(GameObject* holder, const std::string& state) {
    if (!holder) return;
    if (auto* animator = holder->GetComponent<Animator>()) animator->Play(state);
}
}  // namespace

void onBord::Start() {
    if (auto* ads = MaxSDKManager::instance.get()) ads->HideTopBanner();
    // The ride is scripted: the horse kit's own locomotion would stand the horse idle on every
    // frame while this moves it through the air.
    if (horse)
        if (auto* locomotion = horse->GetComponent<HorseLocomotion>()) locomotion->SetEnabled(false);
}

void onBord::MoveToward(const ObjectRef& waypoint) {
    if (!horse || !waypoint) return;
    Transform& t = horse->transform();
    const glm::vec3 target = waypoint->transform().position();
    // LookAt keeps the facing when the horse already stands on the waypoint.
    t.LookAt(target);
    const glm::vec3 from = t.position();
    const glm::vec3 to = target - from;
    const float length = glm::length(to);
    const float step = speed * Time::deltaTime();
    // Lands exactly on the target when the rest of the way fits in one step; the length test also
    // keeps the division away from zero. At speed 10 and a frame of 0.02 s the step is 0.2, so a
    // horse 5 away covers 0.04 of the vector.
    t.SetPosition(length <= step || length <= 0 ? target : from + to * (step / length));
    dist = glm::length(target - t.position());
}

void onBord::FollowHorse() {
    if (cameraSimple_2 && horseBody) cameraSimple_2->transform().LookAt(horseBody->transform().position());
}

void onBord::FollowCameraOn() {
    SetShown(cameraHorseControls, false);
    SetShown(cameraSimple_2, true);
}

void onBord::Update() {
    switch (index) {
        case 1:
            // Index stays 1 until BTN_Speed changes it, so stop makes the arrival run once instead
            // of showing the button again every frame.
            if (!stop) {
                MoveToward(lootAtTarget_1);
                if (dist <= kArrived) {
                    SetShown(btnSpeed, true);
                    stop = true;
                }
            }
            break;
        case 2:
            MoveToward(lootAtTarget_2);
            if (dist <= kArrived) {
                FollowCameraOn();
                FollowHorse();
                index = 3;
                // Drops back from the 30 that BTN_Speed set for the leg before.
                speed = 10;
            }
            break;
        case 3:
            MoveToward(lootAtTarget_3);
            FollowHorse();
            if (dist <= kArrived) {
                FollowCameraOn();
                index = 4;
                // The ride waits here for the final fly button, so it is shown now.
                SetShown(btnFly_2, true);
            }
            break;
        // The ride is over: returning here also skips the fly block below.
        case 5: return;
        default: break;
    }
    // BTN_Fly_2 sets this while index is 4, which passes through the default case to here.
    if (fly) {
        MoveToward(lootAtTarget_4);
        FollowHorse();
        if (dist <= kArrived) {
            FollowCameraOn();
            index = 5;
            SetShown(pnlLoading, true);
            fly = false;
        }
    }
}

void onBord::BTN_Mount() {
    // The rider waits beside the horse until the player mounts.
    if (GameObject* rider = horse ? horse->FindChild("Rider") : nullptr) {
        // Local to the rider's parent, so the rider is carried along when the horse moves.
        rider->transform().SetLocalPosition(kSaddle);
        rider->transform().SetLocalEulerAngles({0, 0, 0});
        PlayState(rider, "R_Sit");
    }
    SetShown(cameraSimple, false);
    SetShown(cameraHorseControls, true);
    SetShown(btnMount, false);
    SetShown(btnFly, true);
}

void onBord::BTN_Fly() {
    PlayState(horse.get(), "H_Fly");
    SetShown(btnFly, false);
    SetShown(btnUp, true);
}

void onBord::BTN_Up() {
    SetShown(btnUp, false);
    index = 1;
}

void onBord::BTN_Speed() {
    SetShown(btnSpeed, false);
    index = 2;
    speed = 30;
}

void onBord::BTN_Fly_2() {
    // Stored at the press, before the last leg is flown, not on arrival.
    PlayerPrefs::SetInt(SavedProgress::FirstTime, 1);
    SetShown(btnFly_2, false);
    if (auto* ads = MaxSDKManager::instance.get()) ads->ShowTopBanner();
    fly = true;
}

}  // namespace quill
