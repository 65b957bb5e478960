"""The horse controls' prefabs: a horse, the rider on foot and the control canvas.

Written with the taxi scenes (taxi_scenes.py runs it); python3 scenes/gen/kit_prefabs.py [--out DIR]
writes them alone.
"""
from common import *

SCRIPT = "kit_prefabs.py"


def seat_figures():
    # Seated figures by passenger index: 0 a person, 1 a load of goods, 2 a small animal.
    kinds = [("Passenger0", "passenger", [0.85, 0.7, 0.5, 1], [0.8, 0.8, 0.8]),
             ("Passenger1", "box", [0.6, 0.45, 0.25, 1], [0.8, 0.6, 0.8]),
             ("Passenger2", "stag", [0.7, 0.55, 0.35, 1], [0.4, 0.4, 0.4])]
    return [obj(n, [comp("MeshRenderer", shape=s, color=c), animator(RIDER_STATES, "R_Sit"),
                    comp("Rider", animator="."), comp("PassengerPosition", p="..")],
                active=False, scale=sc)
            for n, s, c, sc in kinds]


def horse():
    return obj("Horse", [
        comp("MeshRenderer", shape="horse", color=HORSE_COLOURS[0]),
        comp("Rigidbody"),
        animator(HORSE_STATES, "H_Idle"),
        comp("HorseLocomotion", animator=".", seat="Seat", blockMask=PROPS_MASK),
        comp("InputEventListener"),
        comp("HorseSounds"),
        comp("PassengerDetails", passengers=["Seats/Passenger0", "Seats/Passenger1", "Seats/Passenger2"]),
    ], [
        obj("HorseCollider", [comp("BoxCollider", size=[1.2, 2, 2.6], center=[0, 1, 0])], tag="Horse"),
        obj("MountPoint", [comp("SphereCollider", isTrigger=True, radius=0.6, center=[0, 1, 0])],
            tag="Animal", position=[1.3, 0, 0]),
        obj("Seat", position=[0, 1.6, 0]),
        obj("Seats", children=seat_figures(), position=[0, 1.6, -0.7]),
    ])


def rider():
    return obj("Rider", [
        comp("MeshRenderer", shape="rider", color=[0.25, 0.35, 0.6, 1]),
        comp("Rigidbody"),
        comp("BoxCollider", size=[0.6, 1.8, 0.6], center=[0, 0.9, 0]),
        animator(RIDER_STATES, "R_Idle"),
        comp("RiderLocomotion", animator=".", blockMask=PROPS_MASK),
        comp("InputEventListener"),
    ], tag="Rider")


def control_canvas():
    ride = "~"
    br = (1, 0)
    return obj("ControlCanvas", [comp("Canvas", sortingOrder=5), stretch(), comp("RideControls")], [
        # The skin's stick: a round base with its four direction marks and a knob that rides on it.
        obj("Joystick", [rect((190, 190), (260, 260), (0, 0)),
                         comp("Image", sprite="joystick", color=[1, 1, 1, 0.75]),
                         comp("MobileJoystick", radius=90)],
            [obj("Knob", [rect((0, 0), (120, 120)),
                          comp("Image", sprite="joystick_knob", color=[1, 1, 1, 0.95], raycastTarget=False)])]),
        button("BtnJump", "Jump", [(ride, "RideControls.Jump")], (-110, 110), (150, 150), (0.85, 0.6, 0.2, 0.85), br),
        button("BtnGallop", "Gallop", [(ride, "RideControls.Gallop")], (-280, 100), (150, 110),
               (0.8, 0.3, 0.25, 0.85), br),
        button("BtnFly", "Fly", [(ride, "RideControls.Fly")], (-110, 290), (150, 110), (0.3, 0.55, 0.85, 0.85), br),
        button("BtnUp", "Up", [(ride, "RideControls.Up")], (-280, 330), (120, 90), (0.35, 0.6, 0.8, 0.85), br),
        button("BtnDown", "Down", [(ride, "RideControls.Down")], (-280, 225), (120, 90), (0.35, 0.6, 0.8, 0.85), br),
        # The label lights with the button: the rider switches every graphic of it.
        obj("BtnMount", [rect((-110, 440), (170, 110), br), comp("Image", color=[0.3, 0.7, 0.35, 0.9], enabled=False),
                         comp("Button", onClick=[{"target": ride, "call": "RideControls.Mount"}])],
            [obj("Label", [stretch(), comp("Text", text="Mount", fontSize=28, enabled=False)])]),
    ])


def write_all():
    prefab("Horse", """A rideable horse of the horse controls: kinematic, kept on the ground by a ray cast on
layer 8. The trigger-side collider is tagged Horse, the mount point Animal; PassengerDetails
lists its seated figures (hidden until a pick-up shows one).""", horse(), SCRIPT)
    prefab("Rider", """The rider on foot (tag Rider): walks with the stick and mounts a horse in reach.""", rider(), SCRIPT)
    prefab("ControlCanvas", """The ride controls: the stick (child 0 of Joystick is its knob) and the ride buttons.
The mount button's image lights only while the rider stands near a horse.""", control_canvas(), SCRIPT)


if __name__ == "__main__":
    parse_args(__doc__)
    write_all()
