/*
 * Sounds are driven by how far the object really moved since the last frame, not by the stick or
 * the set speeds. LateUpdate works out loudness, smoothed speed, surface and whether the horse is
 * airborne, then hands over to Flight for wings and wind or to Hooves for strikes. Both rely on
 * state kept between frames, so the first frame after a start or a disable only records where the
 * horse is.
 */
#include "platform/kits/horse/HorseSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/kits/horse/HorseLocomotion.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"

namespace quill {
QUILL_COMPONENT(HorseSounds)

namespace {
// Climbing or sinking faster than this, metres a second, beats hard or glides.
constexpr float kClimbing = 0.5f;
// Shorter hops (a step down a kerb, a frame of settling) do not thud.
constexpr float kLandingAir = 0.2f;
}  // namespace

void HorseSounds::Declare(TypeBuilder<HorseSounds>& d) {
    d.Field("grassSound", &HorseSounds::grassSound)
        .NamesClip()
        .Field("roadSound", &HorseSounds::roadSound)
        .NamesClip()
        .Field("waterSound", &HorseSounds::waterSound)
        .NamesClip()
        .Field("wingSound", &HorseSounds::wingSound)
        .NamesClip()
        .Field("windSound", &HorseSounds::windSound)
        .NamesClip()
        .Field("landSound", &HorseSounds::landSound)
        .NamesClip()
        .Field("splashSound", &HorseSounds::splashSound)
        .NamesClip()
        .Field("volume", &HorseSounds::volume)
        .ReadOnly("surface", &HorseSounds::surface);
}

// Beats are fractions of one stride, and the stretch after the last one is the pause: a canter is
// silent from 0.4 to 1. Any other gait gets an empty list, so no hoof strikes.
const std::vector<float>& HorseSounds::Beats(Gait gait) {
    static const std::vector<float> none, walk{0, 0.25f, 0.5f, 0.75f}, canter{0, 0.2f, 0.4f},
        gallop{0, 0.11f, 0.26f, 0.37f};
    switch (gait) {
        case Gait::Walk: return walk;
        case Gait::Canter: return canter;
        case Gait::Gallop: return gallop;
        default: return none;
    }
}

std::string HorseSounds::surface() const {
    switch (ground_) {
        case GroundSurface::Road: return "road";
        case GroundSurface::Water: return "water";
        default: return "grass";
    }
}

float HorseSounds::Nearness(float distance) {
    // Full within the follow camera's few metres, then falling off with the distance.
    constexpr float kNear = 15;
    // Up to 15 m gives 1, 30 m gives 0.5, and from 100 m on it stays at 0.15. The inner max also
    // keeps a distance of 0 from dividing.
    return std::clamp(kNear / std::max(distance, kNear), 0.15f, 1.0f);
}

void HorseSounds::Start() {
    terrain_ = Engine::Get().FindObjectOfType<Terrain>(true);
    camera_ = Engine::Get().FindObjectOfType<FollowCamera>(true);
}

// Clearing started_ keeps ground covered while disabled from counting as a stride, and clearing
// wasFlying_ makes Flight start the wind loop again if the horse is still in the air.
void HorseSounds::OnDisable() {
    if (windOn_) AudioSource::StopOn(gameObject(), windSound);
    windOn_ = false;
    wasFlying_ = false;
    started_ = false;
}

void HorseSounds::LateUpdate() {
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    const glm::vec3 p = transform().position();
    const FollowCamera* camera = camera_.get();
    // Set before Flight and Hooves run, since both scale their clips by it; with no camera the
    // horse plays at full volume.
    loud_ = volume * (camera ? Nearness(glm::length(camera->transform().position() - p)) : 1.0f);
    const auto* loco = GetComponent<HorseLocomotion>();
    const bool flying = loco && loco->flying;
    // An object without a locomotion counts as standing on the ground, so its hooves still sound.
    const bool grounded = !flying && (!loco || loco->grounded);
    if (!started_) {
        started_ = true;
        last_ = p;
        wasGrounded_ = grounded;
        return;
    }
    const glm::vec3 step = p - last_;
    last_ = p;
    // Only travel over the ground counts, so a climb or a fall does not advance the stride.
    float moved = glm::length(glm::vec2(step.x, step.z));
    // A teleport (a respawn, a cut) is not a stride.
    if (moved > 25.0f * std::max(dt, 1.0f / 60)) moved = 0;
    // Closes about 13 % of the gap in a frame of 1/60 s; the cap at 1 keeps a frame longer than
    // 0.125 s from overshooting.
    speed_ += (moved / dt - speed_) * std::min(1.0f, dt * 8);
    const Terrain* terrain = terrain_.get();
    ground_ = terrain ? terrain->SurfaceAt(p.x, p.z) : GroundSurface::Grass;
    // False in the air, so a hop within water too short to thud still splashes as it comes down.
    const bool inWater = grounded && ground_ == GroundSurface::Water;

    if (flying)
        Flight(dt, step.y / dt);
    else if (windOn_) {
        AudioSource::StopOn(gameObject(), windSound);
        windOn_ = false;
    }
    if (!grounded) {
        airTime_ += dt;
    } else {
        if (!wasGrounded_ && airTime_ > kLandingAir)
            AudioSource::PlayOn(&gameObject(), inWater ? splashSound : landSound, 0.9f * loud_);
        else if (inWater && !wasInWater_)
            AudioSource::PlayOn(&gameObject(), splashSound, 0.6f * loud_);
        airTime_ = 0;
        Hooves(moved, speed_, ground_);
    }
    // Updated last, because the landing, wading and take-off tests above compare this frame with
    // the previous one.
    wasGrounded_ = grounded;
    wasFlying_ = flying;
    wasInWater_ = inWater;
}

void HorseSounds::Hooves(float moved, float speed, GroundSurface ground) {
    const auto* loco = GetComponent<HorseLocomotion>();
    // The locomotion's own animator is preferred, so the gait follows the state that the horse's
    // legs are playing.
    const Animator* animator = loco && loco->animator ? loco->animator.get() : GetComponent<Animator>();
    const Gait gait = GaitFor("horse", animator ? animator->state() : std::string(), speed);
    if (gait == Gait::Stand || speed < 0.3f) return;
    // The legs of the horse mesh cover one stride of this length per cycle; the hooves strike
    // at the gait's beats of that same cycle.
    const float from = cycle_;
    // May pass 1 here; the loop below needs the unwrapped value to see beats of the next stride.
    cycle_ += moved / StrideLength("horse", gait);
    const std::string& clip = ground == GroundSurface::Road    ? roadSound
                              : ground == GroundSurface::Water ? waterSound
                                                               : grassSound;
    const float loud = (gait == Gait::Walk ? 0.45f : gait == Gait::Canter ? 0.6f : 0.75f) * loud_;
    const auto& beats = Beats(gait);
    // A beat strikes when this frame's travel reaches or crosses it. Going from 0.9 to 1.1 passes
    // 1.0, which is beat 0 on the second lap; on the first lap beat 0 can never be crossed, so it
    // strikes once a stride.
    for (std::size_t i = 0; i < beats.size(); ++i)
        for (float lap : {0.0f, 1.0f})
            if (from < beats[i] + lap && cycle_ >= beats[i] + lap)
                // The leading hoof of each stride lands a little harder.
                AudioSource::PlayOn(&gameObject(), clip, i == 0 ? loud : loud * 0.8f);
    cycle_ = std::fmod(cycle_, 1.0f);
}

void HorseSounds::Flight(float dt, float climb) {
    // Wind starts once per flight, and the large wait makes the first wing beat fall in this same
    // frame.
    if (!wasFlying_) {
        AudioSource::LoopOn(gameObject(), windSound, 0.6f * loud_);
        windOn_ = true;
        sinceWing_ = 1e9f;  // the first beat lifts it off
    }
    sinceWing_ += dt;
    const bool gliding = climb < -kClimbing;
    // Seconds between wing beats: 0.3 climbing, 1.6 gliding down and 0.55 near level.
    const float period = climb > kClimbing ? 0.3f : gliding ? 1.6f : 0.55f;
    if (sinceWing_ >= period) {
        AudioSource::PlayOn(&gameObject(), wingSound, (gliding ? 0.35f : 0.6f) * loud_);
        sinceWing_ = 0;
    }
}

}  // namespace quill
