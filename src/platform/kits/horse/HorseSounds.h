#pragma once
// The sounds of a horse of the kit, from the motion of its object and the locomotion beside
// it: hooves that keep the rhythm of the gait its legs show (four even beats at a walk, three
// and a pause at a canter, four quick ones and a pause at a gallop) once per stride, on grass,
// road or water by the terrain under it; wing beats (quicker climbing, few gliding down) and
// wind while it flies; a thud when it lands, a splash when it lands in or wades into water.
// A horse far from the follow camera (a rival left behind) sounds further off.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/kits/horse/FollowCamera.h"
#include "platform/media/MeshKinds.h"
#include "platform/media/Terrain.h"

namespace quill {

class HorseSounds : public Component {
public:
    std::string grassSound = "hoof_grass";
    std::string roadSound = "hoof_road";
    std::string waterSound = "hoof_water";
    std::string wingSound = "wing";
    std::string windSound = "wind";
    std::string landSound = "land";
    std::string splashSound = "splash";
    float volume = 1;

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    // What the hooves meet now: "grass", "road" or "water".
    std::string surface() const;
    static void Declare(TypeBuilder<HorseSounds>& d);

    // The moments in one stride (0-1) when a hoof strikes, for a gait of the mesh kinds.
    static const std::vector<float>& Beats(Gait gait);
    // How loud a horse this far from the follow camera sounds, 0.15 to 1.
    static float Nearness(float distance);

private:
    void Hooves(float moved, float speed, GroundSurface ground);
    void Flight(float dt, float climb);

    Ref<Terrain> terrain_;
    Ref<FollowCamera> camera_;
    float loud_ = 1;  // `volume`, as near as the horse is this frame
    bool started_ = false;
    glm::vec3 last_{0};
    float speed_ = 0;  // smoothed, metres a second over the ground
    float cycle_ = 0;  // where in its stride the gait is
    bool wasGrounded_ = true, wasFlying_ = false, wasInWater_ = false, windOn_ = false;
    float airTime_ = 0, sinceWing_ = 0;
    GroundSurface ground_ = GroundSurface::Grass;
};

}  // namespace quill
