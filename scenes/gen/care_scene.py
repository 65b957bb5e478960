"""The care scene "SurvivaCareScene" and its prefabs: six care levels under one controller.

Run from anywhere: python3 scenes/gen/care_scene.py [--out DIR]. It rewrites
scenes/SurvivaCareScene.json and the care prefabs (CareHorse; the animals' bodies and the carrier
live in the scene's Templates) from the careLevels table of levels.json.
With --points it prints the screen positions of the washing game's ten body regions, as the
wash camera sees them, for scenarios that play the washing game with the pointer.
"""
import math
import sys

from common import *
import settings_prefab

SLOTS = 4
SCRIPT = "care_scene.py"
SWEEP_SUCCESS = "/SweepSuccess"
# The six care levels, from levels.json.
LEVELS = LEVELS_DATA["careLevels"]
ANIMAL_STATES = ["A_Walk", "A_Attack", "A_Death"]
SCREEN = (1280, 720)

# Where each care level plays, on flat clearings of the one terrain.
CENTRES = [tuple(L["centre"]) for L in LEVELS]

# The washing game: the horse stands at level 0's start facing +z; the wash camera looks at its
# left flank from +x. Ten regions, one box each, on layers 10-19.
WASH_REGIONS = [
    ("Head", (0, 1.9, 1.55)), ("Neck", (0, 1.55, 1.05)), ("Shoulder", (0, 1.25, 0.6)), ("Back", (0, 1.6, -0.1)),
    ("Belly", (0, 0.95, -0.1)), ("Rump", (0, 1.45, -0.8)), ("Tail", (0, 1.05, -1.35)), ("Foreleg", (0, 0.45, 0.65)),
    ("Hindleg", (0, 0.45, -0.75)), ("Chest", (0, 0.85, 0.95)),
]
# How far the horse's body reaches towards the camera (+x) at each region: foam sits there.
FLANK = {"Head": 0.12, "Neck": 0.22, "Shoulder": 0.3, "Back": 0.2, "Belly": 0.24, "Rump": 0.3, "Tail": 0.06,
         "Foreleg": 0.2, "Hindleg": 0.2, "Chest": 0.26}
WASH_CAMERA = {"position": (4.2, 1.3, 0.1), "rotation": (3, -90, 0), "fov": 60}
LAYER_WORDS = ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"]


def v(*xs):
    return [round(float(x), 4) for x in xs]


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def sound(name, clip, loop=False, enabled=True, play_on_awake=False):
    c = comp("AudioSource", clip=clip, loop=loop, playOnAwake=play_on_awake)
    if not enabled:
        c["enabled"] = False
    return obj(name, [c])


def marker(name, position, rotation=(0, 0, 0)):
    return obj(name, position=v(*position), rotation=v(*rotation))


def event_state(name, calls, length=0.1):
    """An animator whose default state fires bindings as soon as its object is shown."""
    return comp("Animator", defaultState=name, states=[
        {"name": name, "length": length, "loop": False,
         "events": [{"time": 0, "call": c} for c in calls]}])


def call(target, method, arg=None):
    b = {"target": target, "call": method}
    if arg is not None:
        b["arg"] = arg
    return b


def show(target, shown=True):
    return call(target, "GameObject.SetActive", shown)


def trigger_box(size, center=(0, 1, 0)):
    return comp("BoxCollider", isTrigger=True, size=v(*size), center=v(*center))


# ---------------------------------------------------------------- prefabs

def care_horse():
    """A care horse: tagged Player with its collider on the root, led without a rider on foot."""
    return obj("CareHorse", [
        comp("MeshRenderer", shape="horse", color=HORSE_COLOURS[0]),
        comp("Rigidbody"),
        comp("BoxCollider", size=[1.2, 2, 2.6], center=[0, 1, 0]),
        animator(HORSE_STATES, "H_Idle"),
        comp("HorseLocomotion", animator=".", seat="~/Seat", mounted=True, canFly=False, blockMask=PROPS_MASK),
        comp("InputEventListener"),
        comp("HorseSounds"),
    ], [
        obj("Tack", children=[
            obj("Saddle", [comp("MeshRenderer", shape="box", color=[0.35, 0.18, 0.1, 1])],
                position=[0, 1.45, 0], scale=[0.9, 0.12, 0.8]),
            # What the race shows on the horse: its number, and a rider of its own in the saddle
            # (the rider on foot stays away from the race, as the rivals' riders sit theirs).
            obj("Race", children=[
                obj("RaceNumber", [comp("MeshRenderer", shape="plane", color=[0.95, 0.95, 0.9, 1])],
                    position=[0.62, 1.3, 0.1], rotation=[0, 0, 90], scale=[0.05, 0.05, 0.05]),
                obj("Jockey", [comp("MeshRenderer", shape="rider", color=[0.25, 0.35, 0.6, 1]),
                               animator(RIDER_STATES, "R_Sit")], position=[0, 1.6, -0.1]),
            ], active=False),
        ]),
        obj("Seat", position=[0, 1.6, -0.1]),
        obj("AttackPoint", position=[0, 0, 2.2]),
        obj("Dust", [comp("MeshRenderer", shape="spray", color=[0.7, 0.62, 0.5, 0.6])], active=False,
            position=[0, 0.2, -1.4]),
        obj("DrinkSplash", [comp("MeshRenderer", shape="splash")], active=False, position=[0, 0.3, 1.8]),
        obj("Hooves", [comp("AudioSource", clip="gallop", volume=0.4)]),
        obj("Shadow", position=[0, 0.02, 0]),
        obj("Bridle", position=[0, 1.8, 1.4]),
        # The scene names the sweep's success effect and what its start shows (sweep_links):
        # the effect stands outside the horse, which completing the level hides.
        obj("EndSweep", [comp("RotateCam_Around", cam="SweepCamera", player="~", LevelSuccess=None),
                         event_state("Begin", [])], [
            obj("SweepCamera", [comp("Camera", depth=5, farClipPlane=200)], position=[0, 3.2, -8], rotation=[14, 0, 0]),
        ], active=False),
    ], tag="Player")


def sweep_success():
    """The success effect of the horses' own end sweeps (levels 2, 3 and 5): a rig that stands
    where the horse is when the sweep starts, its sparkles shown when the level completes."""
    return obj(SWEEP_SUCCESS[1:], [comp("SweepRig")], [
        obj("Sparkles", [comp("MeshRenderer", shape="sparkles")], active=False, position=[0, 2.2, 0]),
    ], active=False)


def sweep_links():
    """A horse's end sweep shows the success rig as it starts (so the rig moves to the horse while
    the horse is still shown) and its sparkles as the level completes."""
    return {"EndSweep#RotateCam_Around.LevelSuccess": f"{SWEEP_SUCCESS}/Sparkles",
            "EndSweep#Animator.states": event_state("Begin", [show(SWEEP_SUCCESS)])["states"]}


def horse_instance(slot):
    c = CENTRES[0]
    return {"prefab": "CareHorse", "name": f"Horse{slot}", "active": False, "position": v(*c),
            "set": {"#MeshRenderer.color": HORSE_COLOURS[slot], **sweep_links(),
                    "#HorseLocomotion.walkSpeed": 4 + slot * 0.4, "#HorseLocomotion.gallopSpeed": 11 + slot}}


# ---------------------------------------------------------------- UI

def hud():
    return obj("HUD", [comp("Canvas", sortingOrder=4), stretch()], [
        # Under the corner map and clear of the banner ad's strip at the top.
        obj("Coins", [rect((-130, -250), (200, 56), (1, 1)), comp("Image", sprite="chip", color=[1, 1, 1, 0.9])],
            [obj("Coin", [rect((-70, 0), (44, 44)), comp("Image", sprite="icon_coin", raycastTarget=False)]),
             obj("txtCoins", [rect((22, 0), (140, 56)), comp("Text", text="0", fontSize=30)])]),
        button("BtnPause", "II", [("/GameManager", "GameManagerSurvivalCare.LevelPause")], (60, -50), (80, 64),
               (0.2, 0.2, 0.25, 0.8), (0, 1)),
        button("BtnInfo", "?", [("/GameManager", "GameManagerSurvivalCare.Info")], (160, -50), (80, 64),
               (0.2, 0.2, 0.25, 0.8), (0, 1)),
        obj("Timer", [rect((0, -125), (240, 64), (0.5, 1)), comp("Image", color=[0, 0, 0, 0.5]),
                      comp("Timer", timerleft=LEVELS_DATA["careCountdown"], timertxt="Text")],
            [obj("Text", [stretch(), comp("Text", text="02 : 00", fontSize=34)])], active=False),
        # The horse's health, under the pause and help buttons (clear of the washing bars and the
        # countdown at the top centre).
        obj("PlayerHealth", [rect((150, -114), (260, 28), (0, 1)), comp("Image", sprite="bar", color=[1, 1, 1, 0.9])], [
            obj("Fill", [stretch(), comp("Image", sprite="bar_fill", color=[0.85, 0.2, 0.2, 1], raycastTarget=False)]),
            obj("Label", [stretch(), comp("Text", text="Health", fontSize=18, raycastTarget=False)]),
        ]),
    ])


def control_canvas():
    return {"prefab": "ControlCanvas", "name": "ControlCanvas", "active": False,
            "children": [
                button("BtnAttack", "Strike", [("/GameManager", "Horse_Attack.AttackFunc")], (-470, 110), (170, 110),
                       (0.75, 0.25, 0.2, 0.9), (1, 0), active=False),
                button("BtnJumpRace", "Jump", [("~", "RideControls.Jump")], (-110, 110), (170, 170),
                       (0.9, 0.55, 0.15, 0.9), (1, 0), active=False),
            ]}


# The medium-rectangle ad sits at the screen's centre left while the instruction, end, pause and
# help panels are up; their boxes stand right of it.
RIGHT_OF_MREC = 230


def panels():
    gm = "/GameManager"
    return [
        panel("pnlInstruction", [
            obj("Box", [rect((RIGHT_OF_MREC, 0), (740, 360)), comp("Image", color=[0.12, 0.15, 0.2, 1])], [
                text_box("Title", "Your task", (0, 130), (700, 60), 40),
                obj("txtFirstInstruction", [rect((0, 20), (700, 150)), comp("Text", text="", fontSize=30),
                                            comp("LevelStatements", txtFirstInstructions=".", firstInstruction=[
                                                L["instruction"] for L in LEVELS])]),
                button("BtnOK", "OK", [(gm, "GameManagerSurvivalCare.BTN_Ins_OK"),
                                       (gm, "GameManagerSurvivalCare.FisrtSetTarget"),
                                       ("/pnlInstruction", "GameObject.SetActive", False)], (0, -120)),
            ]),
        ], sorting=20),
        panel("pnlInstruction_FreeMode", [text_box("Text", "Ride where you like.", (0, 0), (700, 80))], sorting=20),
        panel("pnlLevelComplete", [
            obj("Box", [rect((RIGHT_OF_MREC, 0), (740, 420)), comp("Image", color=[0.12, 0.2, 0.14, 1])], [
                text_box("Title", "Level complete!", (0, 150), (700, 60), 44),
                text_box("cointext", "+200 coins", (0, 70), (500, 50), 34),
                obj("cointotaltext", [rect((0, 70), (500, 50)), comp("Text", text="Coins doubled!", fontSize=34)],
                    active=False),
                button("coin2xbtn", "Double coins (video)", [(gm, "GameManagerSurvivalCare.BTN_DoubleCoins")],
                       (0, -10), (380, 64), (0.85, 0.65, 0.15, 1)),
                obj("congo2xpanel", [rect((0, -10), (380, 64)), comp("Image", color=[0.2, 0.5, 0.25, 1])],
                    [label("Your coins were doubled")], active=False),
                button("BtnHome", "Home", [(gm, "GameManagerSurvivalCare.BTN_Home")], (-240, -140), (200, 64)),
                button("BtnRetry", "Retry", [(gm, "GameManagerSurvivalCare.BTN_Retry")], (0, -140), (200, 64)),
                button("BtnNext", "Next", [(gm, "GameManagerSurvivalCare.PlayNextLevelSurvivalCare")], (240, -140),
                       (200, 64)),
            ]),
        ], sorting=25),
        panel("pnlLevelFail", [
            obj("Box", [rect((RIGHT_OF_MREC, 0), (700, 340)), comp("Image", color=[0.25, 0.1, 0.1, 1])], [
                text_box("Title", "Level failed", (0, 110), (640, 60), 44),
                text_box("Reason", "", (0, 40), (640, 50), 30),
                button("BtnHome", "Home", [(gm, "GameManagerSurvivalCare.BTN_Home")], (-130, -90), (220, 64)),
                button("BtnRetry", "Retry", [(gm, "GameManagerSurvivalCare.BTN_Retry")], (130, -90), (220, 64)),
            ]),
        ], sorting=25),
        panel("pnlLevelPause", [
            obj("Box", [rect((RIGHT_OF_MREC, 0), (600, 300)), comp("Image", color=[0.12, 0.15, 0.2, 1])], [
                text_box("Title", "Paused", (0, 90), (540, 60), 44),
                button("BtnResume", "Resume", [(gm, "GameManagerSurvivalCare.LevelResume")], (-130, 0), (220, 64)),
                button("BtnHome", "Home", [(gm, "GameManagerSurvivalCare.BTN_Home")], (130, 0), (220, 64)),
                button("BtnSettings", "Settings", [("/Settings#SettingsPanel", "SettingsPanel.Open")], (0, -90),
                       (220, 64), (0.35, 0.4, 0.5, 1)),
            ]),
        ], sorting=30),
        settings_prefab.placed(RIGHT_OF_MREC),
        panel("pnlInfo", [
            obj("Box", [rect((RIGHT_OF_MREC, 0), (700, 300)), comp("Image", color=[0.12, 0.15, 0.2, 1])], [
                text_box("Text", "Follow the green arrow through the golden rings. The countdown, if any, is at "
                         "the top.", (0, 75), (640, 90), 28),
                text_box("Keys", "On a keyboard: WASD or the arrow keys ride, Shift gallops, Space jumps, X strikes, "
                         "Escape pauses.", (0, -5), (640, 90), 24),
                button("BtnClose", "Close", [(gm, "GameManagerSurvivalCare.Info_Resume")], (0, -90), (220, 64)),
            ]),
        ], sorting=30),
        panel("pnlPickHorse", [], sorting=20),
    ]


# ---------------------------------------------------------------- pieces of the levels

def opening(level, centre):
    """The timed opening of a level: shows the chosen horse, then the instructions after 1.5 s; an
    overview camera looks at the start meanwhile (and stays under the ride camera)."""
    horses = [f"/Horse{s}" for s in range(SLOTS)]
    cam_at = add(centre, (9, 6, -12))
    return [
        obj("Opening", [comp("StartingCutSceneEnding", FirstInstructions="/pnlInstruction", time=1.5,
                             Horses=horses)]),
        obj("OverviewCamera", [comp("Camera", depth=0, farClipPlane=200)], position=v(*cam_at),
            rotation=look_rotation(cam_at, add(centre, (0, 1, 4)))),
    ]


def look_rotation(eye, at):
    d = [a - e for a, e in zip(at, eye)]
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
    return v(pitch, yaw, 0)


def map_icon(colour):
    """The point's sign on the corner map (layer 20, which only the map camera shows)."""
    return obj("Icon", [comp("MeshRenderer", shape="sphere", color=colour)], layer=20, position=[0, 0.05, 0],
               scale=[5, 0.2, 5])


def point_marker(colour):
    """A task point's child 0: an arrow spinning over it, pointing down, hidden when the horse
    arrives (the trough or the grass itself stays)."""
    return obj("Marker", [comp("MeshRenderer", shape="arrow", color=colour), comp("Rotate")], position=[0, 3.6, 0],
               rotation=[90, 0, 0], scale=[1.6, 1.6, 1.6])


def marker_comp():
    return comp("MapMarker", icon="Icon", size=5, offScreenSize=3)


def checkpoint(name, position, nextpoint=None, last=False, active=True, size=(6, 4, 3), came_from=None):
    """came_from: where the horse comes from, so the ring faces it (else it faces +z)."""
    comps = [trigger_box(size, (0, 2, 0)), marker_comp()]
    if last:
        comps.append(comp("CheckPointLast", checkpointsound="/Sounds/Checkpoint"))
    else:
        comps.append(comp("CheckPointsCrossing", nextpoint=nextpoint, checkpointsound="/Sounds/Checkpoint"))
    # A ring the horse and rider ride through, standing on the ground and seen from afar.
    ring = obj("Ring", [comp("MeshRenderer", shape="torus", color=[1, 0.8, 0.2, 1])], position=[0, 2.4, 0],
               scale=[4.2, 4.2, 4.2])
    rotation = None
    if came_from:
        rotation = v(0, math.degrees(math.atan2(position[0] - came_from[0], position[2] - came_from[2])), 0)
    return obj(name, comps, [ring, map_icon([1, 0.85, 0.1, 1])], active=active, position=v(*position),
               rotation=rotation)


def route_arrows(tag, points):
    """Ground markers: the object tagged for the route, its child 0 (hidden) holding the arrows."""
    arrows = []
    for i in range(len(points) - 1):
        a, b = points[i], points[i + 1]
        arrows.append(obj(f"Arrow{i}", [comp("MeshRenderer", shape="arrow", color=[0.3, 0.9, 0.35, 1])],
                          position=v(a[0], 0.1, a[2]), rotation=look_rotation(a, (b[0], a[1], b[2])),
                          scale=[1.5, 1.5, 1.5]))
    return obj(tag, children=[obj("Markers", children=arrows, active=False)], tag=tag)


ANIMAL_KINDS = {"stag": ([0.58, 0.4, 0.24, 1], "/Templates/STAGDeath"),
                "wolf": ([0.5, 0.5, 0.52, 1], "/Templates/WOLFDeath"),
                "boar": ([0.33, 0.25, 0.2, 1], "/Templates/BOARDeath")}


def animal(name, kind, position, sight=40):
    colour, body = ANIMAL_KINDS[kind]
    return obj(name, [
        comp("MeshRenderer", shape=kind, color=colour),
        comp("BoxCollider", size=[1.0, 1.4, 1.8], center=[0, 0.7, 0]),
        comp("Animator", defaultState="A_Walk",
             states=[{"name": s, "length": 1.0, "loop": s != "A_Death"} for s in ANIMAL_STATES]),
        # They stop to attack a little in front of the horse's head, not inside it.
        comp("Animal", kind=kind, body=body, sightRange=sight, speed=3.5 if kind == "wolf" else 3, attackRange=3.2),
    ], position=v(*position))


def death_body(name, kind):
    colour, _ = ANIMAL_KINDS[kind]
    return obj(name, [
        comp("MeshRenderer", shape=kind, color=colour),
        comp("Animator", defaultState="A_Death", states=[{"name": "A_Death", "length": 1.0, "loop": False}]),
        comp("DeathBody", Meat="/Templates/Meat"),
    ], active=True)


def cage(name, position):
    # The cage opens by sinking into the ground (its fence stands 2.2 m high), where it stays.
    return obj(name, [
        comp("MeshRenderer", shape="fence", color=[0.45, 0.35, 0.25, 1]),
        comp("cage_destroy"),
        {"type": "Animator", "enabled": False, "defaultState": "CageOpen", "states": [
            {"name": "CageOpen", "length": 1.5, "loop": False,
             "tracks": [{"property": "localPosition", "keys": [[0, v(*position)], [1.5, v(position[0], position[1] - 2.4, position[2])]]}]}]},
    ], position=v(*position), scale=[3, 2, 3])


def end_scene(name, walk_off=False):
    """A level's own end: a camera sweep round the horse (found by its tag) that completes the
    level; with walk_off the horse's departure completes it (HorseEvilAway) under the same sweep.
    The fight ends wherever the animals fell, so the rig moves to the horse when it is shown
    and its camera starts behind the horse, as the horse's own sweep does."""
    comps = [comp("SweepRig"), comp("Rotate_Cam_EndCutScene", cam="SweepCamera", player=None, LevelSuccess="Sparkles")]
    if walk_off:
        comps[1:1] = [comp("HorseEvilAway"), comp("HorseWalkOff")]
    return obj(name, comps, [
        obj("SweepCamera", [comp("Camera", depth=5, farClipPlane=200)], position=[0, 3.2, -8], rotation=[14, 0, 0]),
        obj("Sparkles", [comp("MeshRenderer", shape="sparkles")], active=False, position=[0, 2.2, 0]),
    ], active=False)


def tasks_state(calls):
    return event_state("Begin", calls)


# ---------------------------------------------------------------- the six levels

def washing(i, L):
    c = CENTRES[i]
    # Foam lies on the flank the camera sees, turned to face it, at each region's own depth of body.
    foam = [obj(f"Foam{i + 1}", [comp("MeshRenderer", shape="foam")], active=False,
                position=v(*add(add(c, p), (FLANK[n], 0, 0))), rotation=[0, 0, -90], scale=[0.6, 0.6, 0.6])
            for i, (n, p) in enumerate(WASH_REGIONS)]
    water = [obj(f"Water{i + 1}", [comp("MeshRenderer", shape="spray")], active=False,
                 position=v(*add(add(c, p), (0.45, 0.1, 0))), scale=[0.6, 0.6, 0.6]) for i, (_, p) in enumerate(WASH_REGIONS)]

    def targets(name, active):
        return obj(name, children=[
            obj(f"{n}{'Soap' if name.endswith('Soap') else 'Rinse'}", [comp("BoxCollider", size=[1.3, 0.42, 0.42])],
                layer=10 + i, position=v(*add(c, p)))
            for i, (n, p) in enumerate(WASH_REGIONS)], active=active)

    layers = {f"raycastLayer{w}": 1 << (10 + i) for i, w in enumerate(LAYER_WORDS)}
    foam_fields = {("bubbles" if i == 0 else "bubbles" + w): f"/Levels/Level0/Tasks/Foam/Foam{i + 1}"
                   for i, w in enumerate(LAYER_WORDS)}
    water_fields = {("waterbubbles" if i == 0 else "waterbubbles" + w): f"/Levels/Level0/Tasks/WaterEffects/Water{i + 1}"
                    for i, w in enumerate(LAYER_WORDS)}
    wp = "/Levels/Level0/Tasks/WashPanel"
    bar_states = [
        {"name": "barup", "length": 0.4, "loop": False,
         "tracks": [{"property": "anchoredPosition", "keys": [[0, [0, -90]], [0.4, [0, 80]]]}]},
        {"name": "barlow", "length": 0.4, "loop": False,
         "tracks": [{"property": "anchoredPosition", "keys": [[0, [0, 80]], [0.4, [0, -90]]]}]},
    ]

    def fill_bar(name, colour, pos):
        return obj(name, [rect(pos, (260, 28), (0, 1)), comp("Image", color=[0, 0, 0, 0.5])], [
            obj("Fill", [stretch(), comp("Image", color=colour, imageType=3, fillAmount=0)])], active=False)

    soap = obj("Soap", [rect((-300, 300), (120, 120)), comp("Image", sprite="icon_soap"),
                        comp("TouchDrag", arrowswipe=f"{wp}/SwipeHint", arrowswiping=f"{wp}/SwipingHint",
                             soap_bar_fill=f"{wp}/SoapBar/Fill", soapsound="/Sounds/Soap", **foam_fields, **layers)],
               active=False)
    hose = obj("WaterPipe", [rect((-300, 300), (110, 110)), comp("Image", sprite="icon_water"),
                             comp("TouchDragWater", arrowswipe=f"{wp}/RinseHint", arrowswiping=f"{wp}/SwipingHint",
                                  water_bar_fill=f"{wp}/WaterBar/Fill", MCParticles="/Levels/Level0/Tasks/MCParticles",
                                  usewatersound="/Sounds/Water", **foam_fields, **water_fields, **layers)],
               active=False)
    panel_ui = obj("WashPanel", [comp("Canvas", sortingOrder=6), stretch(),
                                 comp("DogBathing", PickBar="PickBar", Soap_btn="PickBar/SoapButton",
                                      Soaphandimg="PickBar/SoapHand", Water_btn="PickBar/WaterButton",
                                      Waterhandimg="PickBar/WaterHand", swipehand="SwipeHint", soap="Soap",
                                      soapfillingbar="SoapBar", waterfillingbar="WaterBar", waterpipe="WaterPipe",
                                      HitobjectsSoap="/Levels/Level0/Tasks/HitobjectsSoap",
                                      HitobjectsWater="/Levels/Level0/Tasks/HitobjectsWater")], [
        obj("PickBar", [rect((0, 80), (520, 150), (0.5, 0)), comp("Image", color=[0.15, 0.2, 0.3, 0.85]),
                        comp("Animator", defaultState="barup", states=bar_states)], [
            button("SoapButton", "Soap", [(wp, "DogBathing.dog_soapPick")], (-120, 0), (200, 110),
                   (0.95, 0.75, 0.85, 1)),
            button("WaterButton", "Water", [(wp, "DogBathing.water_Pick"), (f"{wp}/RinseHint", "GameObject.SetActive", True)],
                   (120, 0), (200, 110),
                   (0.3, 0.6, 0.95, 1)),
            obj("SoapHand", [rect((-120, 92), (80, 64)), comp("Text", text="\u25bc", fontSize=52, color=[1, 0.85, 0.2, 1],
                                                     raycastTarget=False)]),
            obj("WaterHand", [rect((120, 92), (80, 64)), comp("Text", text="\u25bc", fontSize=52, color=[1, 0.85, 0.2, 1],
                                                     raycastTarget=False)],
                active=False),
        ]),
        # Under the health bar in the top left corner, clear of the rider's head and the banner ad.
        fill_bar("SoapBar", [0.95, 0.6, 0.8, 1], (150, -152)),
        fill_bar("WaterBar", [0.3, 0.6, 0.95, 1], (150, -152)),
        obj("SwipeHint", [rect((0, 200), (760, 50)),
                          comp("Text", text="Drag the soap from its button onto the horse", fontSize=28)]),
        obj("RinseHint", [rect((0, 200), (760, 50)),
                          comp("Text", text="Drag the water from its button onto the horse", fontSize=28)],
            active=False),
        obj("SwipingHint", [rect((0, 200), (300, 50)), comp("Text", text="Keep scrubbing!", fontSize=28)], active=False),
        soap, hose,
    ])
    # Buttons start as the state machine needs them: the water button only after the soap.
    panel_ui["children"][0]["children"][1]["components"][2]["interactable"] = False
    cam = WASH_CAMERA
    setup = opening(0, c) + [
        obj("WashCamera", [comp("Camera", depth=2, farClipPlane=200, fieldOfView=cam["fov"])], tag="MainCamera",
            position=v(*cam["position"]), rotation=v(*cam["rotation"])),
        obj("Trough", [comp("MeshRenderer", shape="trough")], [solid("trough")], position=v(*add(c, (-2.5, 0, 1)))),
    ]
    tasks = [
        panel_ui,
        targets("HitobjectsSoap", True),
        targets("HitobjectsWater", False),
        obj("Foam", children=foam),
        obj("WaterEffects", children=water),
        # The washed horse walks off; the last sprays stop rather than go on spraying the air.
        obj("MCParticles", [comp("MeshRenderer", shape="sparkles"), comp("HorseEvilAway"), comp("HorseWalkOff")],
            [obj("RinseDone", [comp("Animator", defaultState="Done", states=[
                {"name": "Done", "length": 1, "loop": False,
                 "events": [{"time": 0.8, "call": show("/Levels/Level0/Tasks/WaterEffects", False)}]}])])],
            active=False, position=v(*add(c, (0, 0.6, 0)))),
    ]
    return setup, tasks, {"start": "PlayerStart", "end": "PlayerStart"}


def fight(i, L):
    """A checkpoint, then the animals in the arena until L["kills"] have fallen; the end sweep
    (with L["walkOff"], the horse walking off under it) completes the level."""
    c = CENTRES[i]
    cp = add(c, L["checkpoint"])
    arena = add(c, L["arena"])
    end = "WalkOff" if L.get("walkOff") else "EndScene"
    kill_target = [comp("Death_Count", deathcounting=L["kills"], Endscene=f"../{end}", cage="../Cage")]
    if L.get("walkOff"):
        kill_target.append(comp("Death_CountHorse", deathcounting=L["kills"],
                                Players=[f"/Horse{s}" for s in range(SLOTS)]))
    tasks = [
        checkpoint("Checkpoint", cp, nextpoint="../Arena"),
        obj("Arena", [tasks_state([call("/GameManager", "GameManagerSurvivalCare.AttackbtnActive")])],
            [animal(a["name"], a["kind"], add(c, a["at"])) for a in L["animals"]], active=False),
        route_arrows("RoadArrows", [cp, arena]),
        obj("KillTarget", kill_target),
        end_scene(end, walk_off=bool(L.get("walkOff"))),
        cage("Cage", add(c, L["cage"])),
    ]
    return opening(i, c), tasks, {"start": "Tasks/Checkpoint", "end": "Tasks/Arena"}


def checkpoint_chain(i, L):
    c = CENTRES[i]
    points = [add(c, p) for p in L["checkpoints"]]
    chain = []
    for k, p in enumerate(points):
        last = k == len(points) - 1
        chain.append(checkpoint(f"Checkpoint{k + 1}", p, nextpoint=None if last else f"../Checkpoint{k + 2}",
                                last=last, active=k == 0, came_from=points[k - 1] if k else c))
    # The second checkpoint's appearance is the level's checkpoint step.
    chain[1]["components"].append(tasks_state([call("/GameManager", "GameManagerSurvivalCare.AttackbtnActive")]))
    return opening(i, c), chain, {"start": "Tasks/Checkpoint1", "end": f"Tasks/Checkpoint{len(points)}"}


def drink_and_graze(i, L):
    c = CENTRES[i]
    cp = add(c, L["checkpoint"])
    water = add(c, L["water"])
    grass = add(c, L["grass"])
    tasks = [
        checkpoint("Checkpoint", cp, nextpoint="../Wild"),
        obj("Wild", [tasks_state([call("/GameManager", "GameManagerSurvivalCare.AttackbtnActive")])],
            [animal(a["name"], a["kind"], add(c, a["at"]), sight=a["sight"]) for a in L["animals"]], active=False),
        obj("WaterPoint", [trigger_box((4, 3, 4), (0, 1.5, 0)),
                           comp("Water_Drinking", GrassPoint="../GrassPoint", joystick="/ControlCanvas/Joystick",
                                drinksound="/Sounds/Drink"), marker_comp()],
            [point_marker([0.3, 0.6, 1, 1]), obj("Trough", [comp("MeshRenderer", shape="trough")], [solid("trough")]),
             map_icon([0.3, 0.6, 1, 1])], position=v(*water)),
        obj("GrassPoint", [trigger_box((4, 3, 4), (0, 1.5, 0)), comp("Grass_Eaten", grasssound="/Sounds/Grass"),
                           event_state("Shown", [call("/PlayerCamera/GuideArrow", "arrowsurvivalcare.ChangeTarget")]),
                           marker_comp()],
            [point_marker([0.4, 0.9, 0.3, 1]), obj("Grass", [comp("MeshRenderer", shape="grass")], scale=[2, 1, 2]),
             map_icon([0.4, 0.9, 0.3, 1])],
            active=False,
            position=v(*grass)),
        route_arrows("RoadArrows", [cp, water]),
        route_arrows("RoadArrowsSecond", [water, grass]),
    ]
    return opening(i, c), tasks, {"start": "Tasks/WaterPoint", "end": "Tasks/GrassPoint"}


def race(i, L):
    c = CENTRES[i]
    length = L["length"]
    finish = add(c, (0, 0, length))

    # Each rival carries a rider in a shirt of its own, sitting where the player's rider sits.
    shirts = {"RacingHorseone": [0.72, 0.2, 0.16, 1], "RacingHorsetwo": [0.85, 0.68, 0.14, 1]}

    def rival(name, tag, x, colour, speed):
        start = add(c, (x, 0, 0))
        lane = f"/Levels/Level{i}/Tasks/Lanes/{name}Lane"
        return obj(name, [
            comp("MeshRenderer", shape="horse", color=colour),
            comp("Rigidbody"),
            comp("BoxCollider", size=[1.2, 2, 2.6], center=[0, 1, 0]),
            animator(HORSE_STATES, "H_Idle"),
            comp("RivalHorse", lane=[f"{lane}/End"], speed=speed),
            comp("HorseSounds", volume=0.6),
        ], [
            obj("HurdleSensor", [trigger_box((1.2, 1, 1), (0, 0.5, 0)), comp("Hurdles_Jumping")], position=[0, 0, 2.2]),
            obj("Rider", [comp("MeshRenderer", shape="rider", color=shirts.get(tag, [0.3, 0.3, 0.3, 1])),
                          animator(RIDER_STATES, "R_Sit")], position=[0, 1.6, -0.1]),
        ], tag=tag, position=v(*start))

    # Each number ticks as it shows; GO! rings.
    def beep(clip):
        return comp("AudioSource", clip=clip, playOnAwake=True)

    three = text_box("Three", "3", (0, 60), (300, 200), 160)
    three["components"].append(beep("countdown"))
    countdown = obj("CountdownCanvas", [comp("Canvas", sortingOrder=15), stretch()], [
        three,
        obj("Two", [rect((0, 60), (300, 200)), comp("Text", text="2", fontSize=160), beep("countdown")],
            active=False),
        obj("One", [rect((0, 60), (300, 200)), comp("Text", text="1", fontSize=160), beep("countdown")],
            active=False),
        obj("Go", [rect((0, 60), (400, 200)), comp("Text", text="GO!", fontSize=160), beep("checkpoint")],
            active=False),
    ])
    # One collider across the course (the rivals' sensors meet it), and a hurdle in each lane.
    hurdles = [obj(f"Hurdle{i + 1}", [comp("BoxCollider", size=[14, 1.2, 0.4], center=[0, 0.6, 0])],
                   [obj(f"Lane{j}", [comp("MeshRenderer", shape="hurdle")], position=[x, 0, 0])
                    for j, x in enumerate((-4, 0, 4))],
                   tag="JumpHurdle", position=v(*add(c, (0, 0, z)))) for i, z in enumerate(L["hurdles"])]
    tasks = [
        obj("Race", [comp("ThreeTwoOneGo", Three="../CountdownCanvas/Three", Two="../CountdownCanvas/Two",
                          One="../CountdownCanvas/One", Go="../CountdownCanvas/Go",
                          canvasthreetogo="../CountdownCanvas", origcam="/PlayerCamera", selfcam=None,
                          flycontrols="/ControlCanvas/BtnFly", jump="/ControlCanvas/BtnJump",
                          jumpanim="/ControlCanvas/BtnJumpRace", Players=[f"/Horse{s}" for s in range(SLOTS)])]),
        countdown,
        obj("FinishLine", [trigger_box((16, 3, 1), (0, 1.5, 0)), comp("Finish_Line")],
            [obj("Banner", [comp("MeshRenderer", shape="box", color=[0.95, 0.95, 0.95, 1])], position=[0, 3.2, 0],
                 scale=[16, 0.6, 0.2])] +
            # The banner stands on two posts either side of the course.
            [obj(f"Post{i}", [comp("MeshRenderer", shape="cylinder", color=[0.85, 0.2, 0.2, 1])], position=[x, 1.75, 0],
                 scale=[0.3, 1.75, 0.3]) for i, x in enumerate((-8, 8))], position=v(*finish)),
        obj("Lanes", children=[obj(f"{r['name']}Lane", children=[marker("End", add(c, (r["lane"], 0, length + 12)))])
                               for r in L["rivals"]]),
    ] + [rival(r["name"], r["tag"], r["lane"], r["colour"], r["speed"]) for r in L["rivals"]] + hurdles
    return opening(i, c), tasks, {"start": "Tasks/FinishLine", "end": "Tasks/FinishLine"}


TASKS = {"washing": washing, "fight": fight, "checkpoints": checkpoint_chain, "drink-and-graze": drink_and_graze,
         "race": race}


def level_root(i):
    setup, tasks, points = TASKS[LEVELS[i]["task"]](i, LEVELS[i])
    c = CENTRES[i]
    arrow_event = [] if i == 0 else [show("/PlayerCamera/GuideArrow"), show("/MiniMap/MiniMap_Camera"),
                                     show("/MiniMap/MiniMap_Canves")]
    tasks_obj = obj("Tasks", [tasks_state(arrow_event)] if arrow_event else None, tasks, active=False)
    return obj(f"Level{i}", children=[
        obj("Setup", children=setup, active=False),
        tasks_obj,
        marker("PlayerStart", c),
        marker("RiderStart", add(c, (0, 1.6, 0))),
    ]), points


# ---------------------------------------------------------------- traffic and the world

TRAFFIC_Z = 110


def traffic():
    lane_a = [(-150, 0, TRAFFIC_Z - 2), (150, 0, TRAFFIC_Z - 2)]
    lane_b = [(150, 0, TRAFFIC_Z + 2), (-150, 0, TRAFFIC_Z + 2)]
    points = [obj("LaneEast", children=[marker(f"P{i}", p) for i, p in enumerate(lane_a)]),
              obj("LaneWest", children=[marker(f"P{i}", p) for i, p in enumerate(lane_b)])]
    vehicles = []
    for i in range(6):
        east = i % 2 == 0
        x = -120 + i * 45
        lane = "LaneEast" if east else "LaneWest"
        vehicles.append(obj(f"Cart{i}", [comp("MeshRenderer", shape="cart"),
                                         comp("TrafficVehicle", lane=[f"../{lane}/P1", f"../{lane}/P0"] if east else
                                              [f"../{lane}/P1", f"../{lane}/P0"], speed=7 + i % 3)],
                            position=v(x, 0, TRAFFIC_Z + (-2 if east else 2))))
    return obj("RoadTraffic", [{"type": "RoadTrafficController", "enabled": False}], points + vehicles, active=False)


def ground():
    """The one terrain of the six levels: paths along each level's way (the race course and the
    traffic road), houses, a stable, fences and signposts by the stops, a pond by the drinking
    level, trees and bushes beside the paths and in copses, all clear of every route."""
    from world_dressing import World
    w = World(seed=3, origin=[0, 0, 0], half_size=210)
    race = CENTRES[5]
    w.route([v(-200, 0, TRAFFIC_Z), v(200, 0, TRAFFIC_Z)], width=10)
    race_length = LEVELS[5]["length"]
    w.route([v(*race), v(race[0], 0, race[2] + race_length + 14)], width=16, kind="path")
    c0 = CENTRES[0]

    def level_way(i, keys):
        """The level's centre, then its points of the named keys in order."""
        points = [CENTRES[i]]
        for k in keys:
            offsets = LEVELS[i][k] if k == "checkpoints" else [LEVELS[i][k]]
            points += [add(CENTRES[i], p) for p in offsets]
        return points

    ways = [
        level_way(1, ["checkpoint", "arena"]),
        level_way(2, ["checkpoints"]),
        level_way(3, ["checkpoint", "water", "grass"]),
        level_way(4, ["checkpoint", "arena"]),
    ]
    for way in ways:
        w.route(way, width=4, kind="path")
        for p in way:
            w.stop(p)
    w.stop(c0)
    w.keep_clear(add(c0, (-2.5, 0, 1)), 3)  # the washing trough
    for i in (1, 4):
        w.keep_clear(add(CENTRES[i], LEVELS[i]["arena"]), 14)  # where the animals come and fall
        w.keep_clear(add(CENTRES[i], LEVELS[i]["cage"]), 4)
    for x in (-4, 0, 4):  # the rivals' lanes run on past the finish
        w.route([add(race, (x, 0, 0)), add(race, (x, 0, race_length + 12))], width=3, draw=False)
    w.building("stable", c0, 18, 7)
    w.building("house", c0, 24, 5.5)
    w.fence_run(c0, 9, 4)
    w.pond(add(CENTRES[3], LEVELS[3]["water"]), 14, 6)  # by the drinking trough
    for k, way in enumerate(ways):
        w.building("house", way[0], 20, 5.5)
        w.building("house", way[-1], 22 + k, 5.5)
        w.fence_run(way[0], 8, 3)
        sign = w.around(way[1], 7.5, 0.5)
        if sign:
            w.put("signpost", sign, w.facing(sign, way[1]), radius=0.5)
    for x in (-14, 14):  # spectators' fences along the race
        for z in (20, 50, 80):
            w.fence_run(add(race, (x, 0, z)), 0.5, 3)
    for _ in range(14):
        c = [w.rng.uniform(-150, 150), 0, w.rng.uniform(-190, 180)]
        if w.clearance(c) > 10:
            w.copse(c, w.rng.randint(4, 8), 9)
    w.line_roads(step=10, chance=0.7)
    trees = []
    for i in range(28):
        a = i * 2.399
        r = 150 + (i % 5) * 9
        trees.append(obj(f"Tree{i}", [comp("MeshRenderer", shape="tree")], [solid("tree")],
                         position=v(math.cos(a) * r, 0, math.sin(a) * r * 0.9)))
    return obj("Ground", [comp("Terrain", size=[420, 420], hills=5, seed=3, trees=120, bushes=80, grass=260,
                               roads=w.roads, ponds=w.ponds,
                               clearings=[{"center": v(*add(c, (0, 0, 40 if i < 5 else 60))),
                                           "radius": 48 if i in (2,) else 40} for i, c in enumerate(CENTRES)])],
               trees + w.children, layer=8)


def scene():
    horses = [f"/Horse{s}" for s in range(SLOTS)]
    levels, points = [], []
    for i in range(6):
        root, p = level_root(i)
        levels.append(root)
        points.append(p)
    gm = comp("GameManagerSurvivalCare",
              riderPlayer="/Rider", horsePlayer=horses, playerCamera="/PlayerCamera",
              controlCanves="/ControlCanvas", joyStick="/ControlCanvas/Joystick",
              btnFly="/ControlCanvas/BtnFly", RoadTraffic="/RoadTraffic",
              startPoints=[f"/Levels/Level{i}/{points[i]['start']}" for i in range(6)],
              endPoints=[f"/Levels/Level{i}/{points[i]['end']}" for i in range(6)],
              pnlLevelComplete="/pnlLevelComplete", pnlLevelFail="/pnlLevelFail", txtFailReason="/pnlLevelFail/Box/Reason", pnlLevelPause="/pnlLevelPause",
              pnlInstruction="/pnlInstruction", pnlInstruction_FreeMode="/pnlInstruction_FreeMode",
              pnlInfo="/pnlInfo", pnlPickHorse="/pnlPickHorse",
              txtFirstInstruction="/pnlInstruction/Box/txtFirstInstruction",
              txtCoins="/HUD/Coins/txtCoins",
              RateUs="/RateUsDialog", RateUsPanelAnim="/RateUsDialog",
              congo2xpanel="/pnlLevelComplete/Box/congo2xpanel", coin2xbtn="/pnlLevelComplete/Box/coin2xbtn",
              cointotaltext="/pnlLevelComplete/Box/cointotaltext", cointext="/pnlLevelComplete/Box/cointext",
              bgsound="/Sounds/Music", MFailSound="/Sounds/Fail",
              Level=[{"levelObjects": f"/Levels/Level{i}/Setup", "isCart": False,
                      "playerStartPosition": f"/Levels/Level{i}/PlayerStart",
                      "RiderStartPosition": f"/Levels/Level{i}/RiderStart"} for i in range(6)],
              GameLevels=[f"/Levels/Level{i}/Tasks" for i in range(6)],
              timeractive="/HUD/Timer", RiderRiding="/Rider", Attackbtn="/ControlCanvas/BtnAttack",
              PlayerHealth="/HUD/PlayerHealth",
              CheckpointLevelSecond="/Levels/Level1/Tasks/Checkpoint",
              CheckPointlevelthree="/Levels/Level2/Tasks/Checkpoint1",
              CheckPointlevelfour="/Levels/Level3/Tasks/Checkpoint",
              CheckPointlevelfive="/Levels/Level4/Tasks/Checkpoint")
    attack = comp("Horse_Attack", melee="/Templates/Melee", AttackPoints=[f"/Horse{s}/AttackPoint" for s in range(SLOTS)],
                  attkAudio="/Sounds/Attack", Horses=horses, RiderPlayer="/Rider")
    links = comp("ChosenHorseLinks", followCamera="/PlayerCamera", rideControls="/ControlCanvas", seatedRider="/Rider")
    templates = obj("Templates", children=[
        obj("Melee", [comp("DamageCarrier", physicalDamage=100, lifetime=1.5), comp("Rigidbody"),
                      trigger_box((4.4, 2.4, 3.6), (0, 1.2, 0.8))]),
        death_body("STAGDeath", "stag"),
        death_body("WOLFDeath", "wolf"),
        death_body("BOARDeath", "boar"),
        obj("Meat", [comp("MeshRenderer", shape="box", color=[0.7, 0.2, 0.2, 1])], scale=[0.5, 0.3, 0.3]),
    ], active=False)
    sounds = obj("Sounds", children=[
        sound("Music", "music_level", loop=True, enabled=False, play_on_awake=True),
        sound("Fail", "fail"), sound("Checkpoint", "checkpoint"), sound("Drink", "whoosh"), sound("Grass", "coin"),
        sound("Attack", "whoosh"), sound("Soap", "click"), sound("Water", "whoosh"),
    ])
    objects = [
        obj("PlayerCamera", [{"type": "Camera", "enabled": False, "depth": 1, "farClipPlane": 200},
                             comp("FollowCamera", target=None, solidMask=1 | PROPS_MASK)],
            [obj("GuideArrow", [comp("MeshRenderer", shape="arrow"), comp("arrowsurvivalcare")],
                 active=False, position=[0, 1.2, 6], scale=[0.7, 0.7, 0.7])],
            tag="MainCamera", position=v(0, 4, -8)),
        ground(),
        obj("GameManager", [gm, attack, links]),
        # Care horses neither fly nor take a rider on foot: the ride canvas's mount and flight
        # buttons go away as the scene starts.
        obj("CareControls", [event_state("Begin", [show("/ControlCanvas/BtnMount", False),
                                                    show("/ControlCanvas/BtnFly", False),
                                                    show("/ControlCanvas/BtnUp", False),
                                                    show("/ControlCanvas/BtnDown", False)])]),
    ] + [horse_instance(s) for s in range(SLOTS)] + [
        sweep_success(),
        obj("Rider", [comp("MeshRenderer", shape="rider", color=[0.25, 0.35, 0.6, 1]),
                      animator(RIDER_STATES, "R_Sit"), {"type": "InputEventListener", "enabled": False}],
            tag="Rider"),
        traffic(),
        obj("Levels", children=levels),
        templates,
        sounds,
        hud(),
        control_canvas(),
        {"prefab": "MiniMap", "name": "MiniMap",
         "set": {"MiniMap_Camera#MiniMapCamera.targets": horses}},
    ] + panels() + [
        {"prefab": "AdManager", "name": "AdManager"},
        {"prefab": "RateUsDialog", "name": "RateUsDialog"},
    ]
    return {"objects": objects}


def wash_points():
    """Screen pixels of each region's centre through the wash camera, as Camera.ScreenPointToRay
    inverts them (Euler angles applied z, then x, then y)."""
    cam = WASH_CAMERA
    px, py, pz = cam["position"]
    rx, ry, _ = [math.radians(a) for a in cam["rotation"]]
    t = math.tan(math.radians(cam["fov"]) / 2)
    aspect = SCREEN[0] / SCREEN[1]
    out = []
    for name, p in WASH_REGIONS:
        w = add(CENTRES[0], p)
        d = (w[0] - px, w[1] - py, w[2] - pz)
        # Undo the yaw, then the pitch.
        x1 = d[0] * math.cos(-ry) + d[2] * math.sin(-ry)
        z1 = -d[0] * math.sin(-ry) + d[2] * math.cos(-ry)
        y1 = d[1]
        y2 = y1 * math.cos(-rx) - z1 * math.sin(-rx)
        z2 = y1 * math.sin(-rx) + z1 * math.cos(-rx)
        ndc_x = x1 / (z2 * t * aspect)
        ndc_y = y2 / (z2 * t)
        out.append((name, round((ndc_x + 1) / 2 * SCREEN[0]), round((ndc_y + 1) / 2 * SCREEN[1])))
    return out


if __name__ == "__main__":
    if "--points" in sys.argv:
        for name, x, y in wash_points():
            print(f"{name} {x} {y}")
        sys.exit(0)
    parse_args(__doc__)
    prefab("CareHorse", """A care horse: tagged Player with its collider on the root, led without a rider on foot.
Children by index: 0 the tack (its child 1 the race number), 1 the seat, 2 the attack point,
3-7 effects and fittings, 8 the end-of-level sweep that completes a care level (the scene names
its success effect and what its start shows).""", care_horse(), SCRIPT)
    write("scenes/SurvivaCareScene.json", """The care scene: six care levels under one controller.
Per level: Levels/LevelN/Setup (the opening, shown at start-up), Tasks (shown by the instruction's OK),
and the horse and rider start markers.""", scene(), SCRIPT)
