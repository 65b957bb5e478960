#pragma once
// The care scene's attack controller: the attack button's front-leg strike (a damage carrier
// released 2 s into it), and the switching of the horse's and rider's controls for every task.
#include <vector>

#include "platform/core/Component.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"

namespace quill {

class Horse_Attack : public Component {
public:
    static inline Ref<Horse_Attack> ins;

    ObjectRef melee;
    ObjectRef AttkPt;
    std::vector<ObjectRef> AttackPoints;
    Ref<AudioSource> attkAudio;
    ObjectRef ActiveHorse;
    std::vector<ObjectRef> Horses;

private:
    Ref<Animator> HorseAnim;

public:
    ObjectRef RiderPlayer;

    void Awake() override;
    void Start() override;

    void AttackFunc();
    void horsecontrolsdeactive();
    void horsecontrolsactive();
    // What the tasks call: the live controller's horsecontrolsdeactive, if there is one.
    static void ControlsOff();

    static void Declare(TypeBuilder<Horse_Attack>& d);

private:
    Sequence AttackStarts();
    void MeleeStarts();
    void SetLocomotion(bool on);
    // The horse stands still through a strike's wind-up, so its locomotion does not play over
    // the rearing; the controls' own switches take precedence over giving the horse back.
    void HoldStill(bool hold);

    int strikesHolding_ = 0;
    int controlsSwitches_ = 0;
    int switchesWhenHeld_ = 0;
    bool heldLocomotion_ = false;
};

}  // namespace quill
