"""Writes the taxi scene (MainScene), the free ride (FreeMode) and their prefabs.

Run from anywhere: python3 scenes/gen/taxi_scenes.py [--out DIR]. The routes come from the
taxiLevels table of levels.json, the one place the twelve taxi levels are described; the free
ride's errands (its errands table) ride the same routes, turned about the hub.
"""
import math

from common import *
import settings_prefab
import kit_prefabs

HORSE_AT = [0, 0, 6]
CART_AT = [6, 0, 6]

# The twelve taxi routes and the free ride's errands, from levels.json.
LEVELS = LEVELS_DATA["taxiLevels"]
ERRANDS = LEVELS_DATA["errands"]
SCRIPT = "taxi_scenes.py"

PICKUP_KIND = {0: 0, 1: 3, 2: 5}  # passenger index -> Pickup.Achieve


# ---------------------------------------------------------------- prefabs

def fade_panel(name, handler):
    return obj(name, [
        comp("Canvas", sortingOrder=40), stretch(),
        comp("Image", color=[0, 0, 0, 0], raycastTarget=False),
        comp("Animator", defaultState="Fade", states=[{
            "name": "Fade", "length": 1.2, "loop": False,
            "tracks": [{"property": "alpha", "keys": [[0, 0], [0.4, 1], [0.7, 1], [1.2, 0]]}],
            "events": [{"time": 1.2, "call": {"call": "fadeAnime." + handler}}]}]),
        comp("fadeAnime"),
    ], active=False)


def pickup_point():
    return obj("Pickup", [
        comp("MeshRenderer", shape="signpost", color=[0.95, 0.8, 0.2, 1]),
        comp("BoxCollider", isTrigger=True, size=[5, 4, 5], center=[0, 2, 0]),
        comp("Pickup", passenger="~/Waiting"),
        comp("FlyHousrCheckPoint", CPPickSound="~"),
        comp("AudioSource", clip="pickup"),
        comp("MapMarker", icon="~/Icon", size=9, offScreenSize=7),
        comp("FreeModeLevelNumber"),
    ], [
        # Beside the signpost on the side riders come from (-z: scenes turn the pick-up to
        # face them), off the line of its boards: a board's tip reaches 1.12 m out along x, and
        # seen along that line the pole stood in front of a figure set out along it.
        obj("Waiting", [comp("MeshRenderer", shape="passenger", color=[0.85, 0.7, 0.5, 1]),
                        animator(RIDER_STATES, "R_Idle")], position=[1.1, 0, -1.3]),
        obj("Icon", [comp("MeshRenderer", shape="sphere", color=[1, 0.85, 0.1, 1])], layer=20, scale=[5, 0.2, 5]),
        solid("signpost"),
    ])


def dropoff_point():
    return obj("DropoffSpot", children=[
        obj("Dropoff", [
            # Reaches to the hoop's top, so a horse flying in low through it arrives too.
            comp("BoxCollider", isTrigger=True, size=[6, 6, 6], center=[0, 3, 0]),
            comp("DorpPassenger", passenger="../Arrived"),
            comp("MapMarker", icon="~/Dropoff/Icon", size=9, offScreenSize=7),
        ], [obj("Icon", [comp("MeshRenderer", shape="sphere", color=[0.2, 0.9, 0.3, 1])], layer=20,
                scale=[5, 0.2, 5]),
            # A green hoop standing over the spot, seen from far off like the checkpoint rings.
            obj("Marker", [comp("MeshRenderer", shape="torus", color=[0.3, 0.9, 0.4, 1])], position=[0, 2.8, 0],
                scale=[5, 5, 5])], active=False),
        obj("Arrived", [comp("MeshRenderer", shape="passenger", color=[0.85, 0.7, 0.5, 1]),
                        animator(RIDER_STATES, "R_Idle")], active=False, position=[2, 0, 1]),
    ])


def flight_ring():
    # The ring is drawn 3.5 times its mesh; the trigger fills the ring's opening and a little more.
    return obj("FlightRing", [
        comp("MeshRenderer", shape="torus", color=[1, 0.55, 0.1, 1]),
        comp("BoxCollider", isTrigger=True, size=[2, 2, 0.8]),
        comp("FlyHousrCheckPoint", CPPickSound="~"),
        comp("AudioSource", clip="checkpoint"),
        comp("MapMarker", icon="~/Icon", size=7, offScreenSize=5),
    ], [obj("Icon", [comp("MeshRenderer", shape="sphere", color=[1, 0.55, 0.1, 1])], layer=20, scale=[4, 0.2, 4])],
        active=False, scale=[3.5, 3.5, 3.5])


def map_pointer():
    """The ridden horse on the corner map: a white arrow at the map's middle, turning with it."""
    return obj("MapPointer", [comp("MapMarker", icon="Icon", size=12, offScreenSize=12)], [
        obj("Icon", [comp("MeshRenderer", shape="arrow", color=[1, 1, 1, 1])], layer=20, scale=[12, 1, 12])])


def player_cart():
    figures = [obj(n, [comp("MeshRenderer", shape=s, color=c), animator(RIDER_STATES, "R_Sit"),
                       comp("Rider", animator="."), comp("PassengerPosition", p="..")], active=False, scale=sc)
               for n, s, c, sc in [("Passenger0", "passenger", [0.85, 0.7, 0.5, 1], [0.8, 0.8, 0.8]),
                                   ("Passenger1", "box", [0.6, 0.45, 0.25, 1], [1.2, 0.8, 1.2]),
                                   ("Passenger2", "stag", [0.7, 0.55, 0.35, 1], [0.4, 0.4, 0.4])]]
    horse = kit_prefabs.horse()
    horse["name"] = "DraftHorse"
    for c in horse["components"]:
        if c["type"] == "HorseLocomotion":
            c["canFly"] = False
            c["gallopSpeed"] = 8
        if c["type"] == "PassengerDetails":
            c["passengers"] = []
    horse["children"] = [ch for ch in horse["children"] if ch["name"] != "Seats"] + [map_pointer()]
    return obj("PlayerCart", children=[
        horse,
        obj("Cart", [comp("MeshRenderer", shape="cart", color=[0.5, 0.35, 0.2, 1]),
                     comp("CartHitch", horse="../DraftHorse", length=3.2),
                     comp("PassengerDetails", passengers=["Seats/Passenger0", "Seats/Passenger1",
                                                          "Seats/Passenger2"])],
            [obj("Seats", children=figures, position=[0, 1.1, 0])], position=[0, 0, -3.2]),
    ], active=False)


# The medium-rectangle ad that these panels bring up sits at the left of the middle (450 wide at
# 1280 x 720) and the corner map stays up over a level's pause, help and end panels (down to 212
# from the top, right of 1020): the boxes stand right of the ad and below the map.
RIGHT_OF_MREC = 240
BELOW_MAP = -80


def centered_box(name, children, size=(760, 420), color=(0.12, 0.14, 0.2, 1)):
    return obj(name, [rect((RIGHT_OF_MREC, BELOW_MAP), size), comp("Image", color=list(color))], children)


def level_panels():
    gm = "/GameManager"
    hide = lambda path: (path, "GameObject.SetActive", False)
    kids = [
        panel("Instruction", [centered_box("Box", [
            text_box("Title", "Your errand", (0, 150), (700, 60), 40),
            text_box("Text", "", (0, 30), (700, 180), 30),
            button("Ok", "OK", [(gm, "GameManager.BTN_Ins_OK"), hide("/LevelPanels/Instruction")], (0, -150)),
        ])], sorting=20),
        panel("PhoneCall", [centered_box("Box", [
            text_box("Title", "Phone call", (0, 150), (700, 60), 40),
            text_box("Text", "", (0, 30), (700, 180), 30),
            button("Ok", "OK", [(gm, "GameManager.PhoneCall_OK_BTN")], (0, -150)),
        ])], sorting=19),
        panel("Complete", [centered_box("Box", [
            text_box("Title", "Level complete!", (0, 150), (700, 70), 44),
            text_box("Coins", "+200 coins", (0, 75), (700, 60), 34),
            obj("CoinsDoubled", [rect((0, 75), (700, 60)), comp("Text", text="Your coins are doubled!",
                                                                  fontSize=34)], active=False),
            obj("Congratulations", [rect((0, 5), (700, 60)), comp("Text", text="Congratulations!",
                                                                    fontSize=32)], active=False),
            button("DoubleCoins", "Double coins (video)", [(gm, "GameManager.BTN_DoubleCoins")], (0, 5), (360, 64),
                   (0.85, 0.6, 0.2, 1)),
            button("Next", "Next", [(gm, "GameManager.PlayNextLevel")], (230, -130), (200, 64)),
            button("Retry", "Retry", [(gm, "GameManager.BTN_Retry")], (0, -130), (200, 64), (0.3, 0.45, 0.8, 1)),
            button("Home", "Home", [(gm, "GameManager.BTN_Home")], (-230, -130), (200, 64), (0.5, 0.5, 0.55, 1)),
        ], size=(760, 420))], sorting=25),
        panel("Fail", [centered_box("Box", [
            text_box("Title", "Level failed", (0, 120), (700, 70), 44),
            button("Retry", "Retry", [(gm, "GameManager.BTN_Retry")], (120, -120), color=(0.3, 0.45, 0.8, 1)),
            button("Home", "Home", [(gm, "GameManager.BTN_Home")], (-120, -120), color=(0.5, 0.5, 0.55, 1)),
        ])], sorting=25),
        panel("Pause", [centered_box("Box", [
            text_box("Title", "Paused", (0, 120), (700, 70), 44),
            button("Resume", "Resume", [(gm, "GameManager.LevelResume")], (-120, 20)),
            button("Settings", "Settings", [("/LevelPanels/Settings#SettingsPanel", "SettingsPanel.Open")], (120, 20),
                   color=(0.35, 0.4, 0.5, 1)),
            button("Retry", "Retry", [(gm, "GameManager.BTN_Retry")], (120, -120), color=(0.3, 0.45, 0.8, 1)),
            button("Home", "Home", [(gm, "GameManager.BTN_Home")], (-120, -120), color=(0.5, 0.5, 0.55, 1)),
        ])], sorting=24),
        settings_prefab.placed(RIGHT_OF_MREC),
        panel("Info", [centered_box("Box", [
            text_box("Title", "Your errand", (0, 150), (700, 60), 40),
            text_box("Text", "", (0, 30), (700, 180), 30),
            button("Close", "Close", [(gm, "GameManager.Info_Resume")], (0, -150)),
        ])], sorting=24),
        obj("PickHorse", [comp("Canvas", sortingOrder=8), rect((0, 140), (760, 70), (0.5, 0)),
                          comp("Image", color=[0, 0, 0, 0.5], raycastTarget=False)],
            [label("Ride here on your horse", 30)], active=False),
    ]
    return obj("LevelPanels", children=kids)


def free_panels():
    hide = lambda path: (path, "GameObject.SetActive", False)
    kids = []
    if True:
        kids.append(panel("FreeInstruction", [centered_box("Box", [
            text_box("Title", "Free ride", (0, 150), (700, 60), 40),
            text_box("Text", "Errand accepted! Follow the map to the passenger's destination.", (0, 30),
                     (700, 180), 30),
            button("Ok", "OK", [hide("/LevelPanels/FreeInstruction")], (0, -150), key="confirm"),
        ])], sorting=20))
        kids.append(obj("Confirmation", [comp("LevelConfirmation")], [
            panel("ConfirmationPanel", [centered_box("Box", [
                text_box("Title", "Take this errand?", (0, 120), (700, 70), 40),
                button("Yes", "Yes", [("/LevelPanels/Confirmation", "LevelConfirmation.yesDone")], (120, -100)),
                button("No", "No", [("/LevelPanels/Confirmation", "LevelConfirmation.NoGame")], (-120, -100),
                       color=(0.6, 0.3, 0.3, 1)),
            ])], sorting=22)]))
    return kids


def hud():
    gm = "/GameManager"
    return obj("Hud", [comp("Canvas", sortingOrder=6), stretch()], [
        obj("CoinBox", [rect((300, -50), (160, 60), (0, 1)), comp("Image", color=[0, 0, 0, 0.45])],
            [obj("Coins", [stretch(), comp("Text", text="0", fontSize=32)])]),
        button("Pause", "II", [(gm, "GameManager.LevelPause")], (60, -50), (80, 70), (0.2, 0.2, 0.25, 0.8),
               (0, 1)),
        button("Info", "?", [(gm, "GameManager.Info")], (160, -50), (80, 70), (0.2, 0.2, 0.25, 0.8), (0, 1)),
    ])


def minimap():
    return obj("MiniMap", children=[
        obj("MiniMap_Camera", [comp("Camera", depth=5, rect=[0.8, 0.71, 0.19, 0.27], farClipPlane=300,
                                    backgroundColor=[0.3, 0.4, 0.3, 1]),
                               comp("MiniMapCamera", height=90, halfExtent=60,
                                    frame="~/MiniMap_Canves/Frame")], active=False),
        obj("MiniMap_Canves", [comp("Canvas", sortingOrder=4), stretch()], [
            obj("Frame", [rect((-(1280 * 0.01 + 1280 * 0.095), -(720 * 0.02 + 720 * 0.135)), (1280 * 0.19 + 8,
                                                                                             720 * 0.27 + 8), (1, 1)),
                          comp("Image", color=[0.1, 0.1, 0.1, 0.35], raycastTarget=False)]),
        ], active=False),
    ])


def rate_us_holder():
    return obj("RateUsHolder", [{"type": "Canvas", "enabled": False, "sortingOrder": 30}, stretch()], [
        {"prefab": "RateUsDialog", "name": "RateUsDialog", "active": True},
        button("Close", "Not now", [("/GameManager", "GameManager.closeRateUs")], (0, 70), (260, 64),
               (0.5, 0.5, 0.55, 1), (0.5, 0)),
    ])


# ---------------------------------------------------------------- scenes

def xyz(p):
    return [round(v, 3) for v in p]


def turned(p, angle, hub):
    """p turned by angle (degrees) about the y axis through hub."""
    a = math.radians(angle)
    x, z = p[0] - hub[0], p[2] - hub[2]
    return [hub[0] + x * math.cos(a) + z * math.sin(a), p[1], hub[2] - x * math.sin(a) + z * math.cos(a)]


def route_objects(i, lv, free, place=lambda p: p):
    """The level's course: pick-up, checkpoints, drop-off. Returns (objects, pickup path, drop-off path)."""
    root = f"/Levels/Level{i}" if not free else f"/Errands/Errand{i}"
    cps = lv["checkpoints"]
    names = [f"Checkpoint{k}" for k in range(len(cps))]
    fade = "/Fades/FadePanel"
    objs = []
    pick_set = {"#Pickup.passengerID": lv["passenger"], "#Pickup.aasd": PICKUP_KIND[lv["passenger"]]}
    first_next = f"{root}/{names[0]}" if cps else f"{root}/DropoffSpot/Dropoff"
    pick_set["#FlyHousrCheckPoint.nextCheckPoint"] = first_next
    if free:
        pick_set["#Pickup.FreeMode"] = True
        pick_set["#Pickup.ConfirmationPanel"] = "/LevelPanels/Confirmation/ConfirmationPanel"
        pick_set["#FlyHousrCheckPoint.pnlFade"] = fade
    if lv.get("cutScenePickup") and not free:
        pick_set["#Pickup.isCutScene"] = True
        pick_set["#Pickup.btnFly_2"] = "/ControlCanvas/BtnFly2"
    if free:
        pick_set["#FreeModeLevelNumber.levelNumber"] = i
    # Turned to face the way the rider comes from the horse's start, so the waiting figure stands
    # on the near side of its signpost and to one side, never behind the pole.
    pick = place(lv["pickup"])
    start = CART_AT if lv.get("cart") and not free else HORSE_AT
    facing = round(math.degrees(math.atan2(pick[0] - start[0], pick[2] - start[2])), 1)
    objs.append({"prefab": "Pickup", "name": "Pickup", "position": xyz(pick), "rotation": [0, facing, 0],
                 "set": pick_set})
    for k, cp in enumerate(cps):
        at = place(cp["at"])
        s = {}
        if k + 1 < len(cps):
            s["#FlyHousrCheckPoint.nextCheckPoint"] = f"{root}/{names[k + 1]}"
        elif cp.get("last"):
            s["#FlyHousrCheckPoint.firstCheckPt"] = f"{root}/DropoffSpot/Dropoff"
        else:
            s["#FlyHousrCheckPoint.nextCheckPoint"] = f"{root}/DropoffSpot/Dropoff"
        if cp.get("fade") and not free:
            s["#FlyHousrCheckPoint.pnlFade"] = fade
        if at[1] > 0:
            objs.append({"prefab": "FlightRing", "name": names[k], "position": xyz(at), "set": s})
        else:
            objs.append({"prefab": "FlightRing", "name": names[k], "position": xyz([at[0], 2.5, at[2]]),
                         "scale": [2.5, 2.5, 2.5],
                         "set": dict(s, **{"#MeshRenderer.shape": "hurdle", "#MeshRenderer.color": [0.2, 0.6, 1, 1]})})
    drop_set = {"Dropoff#DorpPassenger.passengerID": lv["passenger"]}
    if not lv.get("endCutScene") or free:
        drop_set["Dropoff#DorpPassenger.pnlFade"] = fade
    if free:
        drop_set["Dropoff#DorpPassenger.isFreeMode"] = True
    objs.append({"prefab": "Dropoff", "name": "DropoffSpot", "position": xyz(place(lv["dropoff"])), "set": drop_set})
    return objs, f"{root}/Pickup", f"{root}/DropoffSpot/Dropoff"


def cut_scene(i, lv):
    root = f"/Levels/Level{i}/CutScene"
    kind = lv["opening"]
    fade = {"prefab": "CutFadePanel", "name": "Fade"}
    cam = {"type": "Camera", "depth": 2, "farClipPlane": 200}
    person = f"/Levels/Level{i}/Pickup/Waiting"
    pk = lv["pickup"]
    if kind == "flight":
        wp = [[pk[0] + 30, 25, pk[2] - 40], [pk[0] + 12, 8, pk[2] - 12], [0, 4, -4]]
        return obj("CutScene", children=[
            obj("Camera", [cam, comp("CutSceneCamera", target=f"{root}/Waypoint0", target2=f"{root}/Waypoint1",
                                     target3=f"{root}/Waypoint2", pnlFade=f"{root}/Fade", speed=18)],
                position=[pk[0] + 60, 40, pk[2] - 70]),
            *[obj(f"Waypoint{k}", position=w, rotation=[15, 0, 0] if k == 2 else None) for k, w in enumerate(wp)],
            fade], active=False)
    if kind == "level3":
        return obj("CutScene", children=[
            obj("Camera", [cam, comp("cutSceneLevel3", person=person, target=f"{root}/Waypoint0",
                                     target2=f"{root}/Waypoint1", speed=0.5, pnlFade=f"{root}/Fade")],
                position=[pk[0] + 12, 6, pk[2] - 14]),
            obj("Waypoint0", position=[pk[0] + 11, 6, pk[2] - 13]),
            obj("Waypoint1", position=[pk[0] + 4, 3, pk[2] - 5]),
            fade], active=False)
    if kind == "rotate":
        return obj("CutScene", children=[
            obj("Camera", [cam, comp("cutSceneRotate", target=f"{root}/Waypoint0", target2=f"{root}/Waypoint1",
                                     target3=f"{root}/Waypoint2", target4=f"{root}/Waypoint3", targetPerson=person,
                                     targetPerson2="/Horse0")],
                position=[pk[0] + 8, 5, pk[2] - 8]),
            obj("Waypoint0", position=[pk[0] + 4, 4, pk[2] - 4]),
            obj("Waypoint1", position=[pk[0] - 6, 6, pk[2] - 8]),
            obj("Waypoint2", position=[6, 8, 20]),
            obj("Waypoint3", position=[3, 4, -2]),
        ], active=False)
    if kind == "third":
        walker = f"{root}/Walker"
        return obj("CutScene", children=[
            obj("Camera", [cam], position=[pk[0] - 6, 6, pk[2] - 16], rotation=[15, 20, 0]),
            obj("Director", [comp("StartCutSceneThird", FirstInstructions="/LevelPanels/Instruction", time=5),
                             comp("CutScene", Baggy=walker, BaggyAnimator=f"{walker}#Animation",
                                  targetPosition=f"{root}/Point0", speed=2)]),
            obj("Walker", [comp("MeshRenderer", shape="stag", color=[0.6, 0.45, 0.3, 1]),
                           comp("Rigidbody"), comp("BoxCollider", size=[0.8, 1.4, 1.4], center=[0, 0.7, 0]),
                           comp("Animator", defaultState="A_Walk", states=[
                               {"name": "A_Walk", "length": 1, "loop": True}]),
                           comp("Animation", enabled=False, clip="A_Idle")],
                tag="Animal", position=[pk[0] - 4, 0, pk[2] - 4]),
            obj("Point0", [comp("BoxCollider", isTrigger=True, size=[1.5, 2, 1.5]),
                           comp("Target", nextTarget=f"{root}/Point1", HorseWalk=f"{walker}#Animator")],
                position=[pk[0] - 4, 0, pk[2] + 2]),
            obj("Point1", [comp("BoxCollider", isTrigger=True, size=[1.5, 2, 1.5]),
                           comp("Target", HorseWalk=f"{walker}#Animator")],
                position=[pk[0] + 1, 0, pk[2] + 3]),
        ], active=False)
    raise ValueError(kind)


def end_cut_scene(i, lv):
    drop = lv["dropoff"]
    return obj("EndCutScene", children=[
        obj("Camera", [{"type": "Camera", "depth": 2, "farClipPlane": 200},
                       comp("EndCutScene", target=f"/Levels/Level{i}/DropoffSpot/Arrived")],
            position=[drop[0] + 10, 5, drop[2] - 10]),
    ], active=False)


# ---------------------------------------------------------------- the world round the routes
# Everything the ground shows: roads along every level's route (paths under the flights), the
# stops' houses, fences and signposts, trees and bushes beside the roads, ponds off them. The
# horse's ground ray meets only the terrain; nothing placed here has a collider.

def route_points(lv, place=lambda p: p):
    """The level's course from the pick-up through its checkpoints to the drop-off."""
    return [place(lv["pickup"])] + [place(c["at"]) for c in lv["checkpoints"]] + [place(lv["dropoff"])]


def level_roads(lv):
    """The level's own road (a path under its flights), shown only with the level: from the
    horse to the pick-up, through the checkpoints to the drop-off. The terrain keeps it flat."""
    pts = [CART_AT if lv.get("cart") else HORSE_AT] + route_points(lv)
    colours = {"road": [0.55, 0.47, 0.36, 1], "path": [0.76, 0.66, 0.48, 1]}
    strips, widths = [], []
    for k, (a, b) in enumerate(zip(pts, pts[1:])):
        dx, dz = b[0] - a[0], b[2] - a[2]
        length = math.hypot(dx, dz)
        flying = a[1] > 0 or b[1] > 0
        width = 3.5 if flying else 5
        widths.append((width, "path" if flying else "road"))
        if length < 0.5:
            continue
        # Each stretch overlaps the next at the bend: every other one lies a little higher, so two
        # road faces never share a height there (the depth test draws such a pair as stepped lines).
        lift = 0.008 if len(strips) % 2 else 0
        strips.append(obj(f"Strip{k}", [comp("MeshRenderer", shape="path" if flying else "road")],
                          position=xyz([(a[0] + b[0]) / 2, lift, (a[2] + b[2]) / 2]),
                          rotation=[0, round(math.degrees(math.atan2(dx, dz)), 2), 0],
                          scale=[width, 1, round(length + 0.6, 2)]))
    # A round patch at each bend, under the strips, so corners leave no notches.
    for k, p in enumerate(pts[1:-1]):
        width, kind = max(widths[k], widths[k + 1])
        strips.append(obj(f"Bend{k}", [comp("MeshRenderer", shape="cylinder", color=colours[kind])],
                          position=xyz([p[0], 0, p[2]]), scale=[width, 0.018, width]))
    return obj("Roads", children=strips)


def ground_plan(routes, free, carts=()):
    from world_dressing import World
    at = [0, 0, 60]
    w = World(seed=8 if free else 7, origin=at, half_size=260)
    w.route([[0, 0, -8], HORSE_AT], width=4, draw=False)  # on foot to the horse
    w.keep_clear([-10, 0, 4], 8)  # the stable
    for c in carts:
        w.route([CART_AT, c], width=5, draw=False)
    w.keep_clear(CART_AT, 4)
    # Flat clearings round every point the course touches on the ground (pick-ups, drop-offs,
    # ground checkpoints, the stable yard), so the triggers there sit on the ground.
    clearings = [{"center": [0, 0, 2], "radius": 14}]
    seen = set()
    for r in routes:
        leg = [HORSE_AT, r[0]]
        key = tuple(round(v) for v in r[0])
        # The taxi levels draw their own roads (only the chosen level's shows); the free ride's
        # errands all wait at once, so the terrain draws theirs.
        w.route(leg, width=6, kind="path" if free else "flat", draw=key not in seen, drawn=3 if free else None)
        seen.add(key)
        flying = any(p[1] > 0 for p in r)
        w.route(r, width=6, kind=("path" if flying else "road") if free else "flat", drawn=(3 if flying else 4) if free else None)
        for p in r:
            if p[1] == 0:
                w.stop(p)
                clearings.append({"center": xyz([p[0], 0, p[2]]), "radius": 7})
    picks = {tuple(r[0]) for r in routes}
    drops = {tuple(r[-1]) for r in routes}
    w.building("trough", [-10, 0, 4], 8, 1.5)
    for k, d in enumerate(sorted(drops)):
        d = list(d)
        w.building("house", d, 14, 5.5)
        if k % 2 == 0:
            w.building("house", d, 15, 5.5)
        w.fence_run(d, 8, 3)
        sign = w.around(d, 7.5, 0.5)
        if sign:
            w.put("signpost", sign, w.facing(sign, d), radius=0.5)
    for k, p in enumerate(sorted(picks)):
        w.fence_run(list(p), 7, 2 + k % 2)
        if k % 3 == 0:
            w.building("house", list(p), 15, 5.5)
    # A pond by the river errand's pick-up (the lamb's), another by a farm.
    w.pond(routes[min(7, len(routes) - 1)][0], 17, 6)
    w.pond(routes[min(8, len(routes) - 1)][-1], 18, 5)
    for _ in range(10):
        c = [w.rng.uniform(-80, 90), 0, w.rng.uniform(-30, 200)]
        if w.clearance(c) > 10:
            w.copse(c, w.rng.randint(4, 8), 8)
    w.line_roads(chance=0.4 if free else 0.6)
    return obj("Ground", [comp("Terrain", size=[520, 520], hills=5, seed=7, trees=120, bushes=80, grass=300,
                               clearings=clearings, roads=w.roads, ponds=w.ponds)],
               w.children, layer=8, position=at)


def common_objects(free, ground):
    rider_horses = ["/Horse0", "/Horse1", "/Horse2", "/Horse3"] + ([] if free else ["/PlayerCart/DraftHorse"])
    horses = [{"prefab": "Horse", "name": f"Horse{k}", "active": False, "position": HORSE_AT,
               "set": {"#MeshRenderer.color": HORSE_COLOURS[k], "#HorseLocomotion.gallopSpeed": 10 + k, "#HorseLocomotion.speedKey": f"Speed{k}",
                       "#InputEventListener.joystick": "/ControlCanvas/Joystick"},
               "children": [map_pointer()]} for k in range(4)]
    controls_set = {"#RideControls.rider": "/Rider"}
    # The free ride shows no panel first: its controls are up from the start.
    controls = {"prefab": "ControlCanvas", "name": "ControlCanvas", "active": free, "set": controls_set}
    if not free:
        controls["children"] = [button("BtnFly2", "Fly!", [("/ControlCanvas", "RideControls.Fly")], (-280, 440),
                                       (150, 110), (0.5, 0.35, 0.9, 0.9), (1, 0), active=False)]
    camera_children = []
    mount_events = []
    if not free:
        # Mounting turns the route arrow to the level's first goal and swaps the footprints for
        # the road arrows (level 0 has them).
        mount_events.append(obj("MountEvents", [comp("MountEvents", rider="/Rider", onMount=[
            {"target": "/GameManager", "call": "GameManager.FisrtSetTarget"},
            {"target": "/GameManager", "call": "GameManager.footprintsdeactive"}])]))
        camera_children.append(obj("RouteArrow", [comp("MeshRenderer", shape="arrow", color=[1, 0.85, 0.1, 1]),
                                                  comp("arrow")], position=[0, -1.6, 5], scale=[0.6, 0.6, 0.6]))
    return horses, controls, [
        obj("PlayerCamera", [comp("Camera", farClipPlane=200, fieldOfView=60),
                             comp("FollowCamera", target="/Rider", solidMask=1 | PROPS_MASK)],
            camera_children, tag="MainCamera", position=[0, 4, -16]),
        *mount_events,
        ground,
        obj("Stable", [comp("MeshRenderer", shape="stable", color=[0.6, 0.4, 0.25, 1])], [solid("stable")],
            position=[-10, 0, 4]),
        {"prefab": "Rider", "name": "Rider", "position": [0, 0, -8],
         "set": {"#RiderLocomotion.mountButton": "/ControlCanvas/BtnMount",
                 "#RiderLocomotion.followCamera": "/PlayerCamera",
                 "#RiderLocomotion.horses": rider_horses,
                 "#InputEventListener.joystick": "/ControlCanvas/Joystick"}},
    ]


def game_manager(free, levels, records, starts, ends, markers):
    p = "/LevelPanels"
    fields = dict(
        isFreeMode=free,
        riderPlayer="/Rider",
        horsePlayer=[f"/Horse{k}" for k in range(4)],
        playerCamera="/PlayerCamera",
        controlCanves="/ControlCanvas",
        joyStick="/ControlCanvas/Joystick",
        MiniMap_Camera="/MiniMap/MiniMap_Camera",
        MiniMap_Canves="/MiniMap/MiniMap_Canves",
        btnFly="/ControlCanvas/BtnFly#Button",
        endPoints=ends, startPoints=starts,
        pnlLevelComplete=f"{p}/Complete", pnlLevelFail=f"{p}/Fail", pnlLevelPause=f"{p}/Pause",
        pnlInstruction=f"{p}/Instruction", pnlInfo=f"{p}/Info", pnlPickHorse=f"{p}/PickHorse",
        pnlPhoneCall=f"{p}/PhoneCall",
        txtPhoneInstructions=f"{p}/PhoneCall/Box/Text#Text",
        txtFirstInstruction=f"{p}/Instruction/Box/Text#Text",
        txtInfoInstruction=f"{p}/Info/Box/Text#Text",
        txtCoins="/Hud/CoinBox/Coins#Text",
        congo2xpanel=f"{p}/Complete/Box/Congratulations",
        coin2xbtn=f"{p}/Complete/Box/DoubleCoins",
        cointotaltext=f"{p}/Complete/Box/CoinsDoubled",
        cointext=f"{p}/Complete/Box/Coins",
        MCSound="/Sounds/Complete#AudioSource", MFSound="/Sounds/Fail#AudioSource",
        Level=records,
    )
    if free:
        fields["pnlInstruction_FreeMode"] = f"{p}/FreeInstruction"
        fields["freeModePickupPoints"] = markers
        fields["horseIndex"] = 0
    else:
        fields.update(boxCollider="/CartBarrier", playerCart="/PlayerCart", Cart="/PlayerCart/Cart",
                      RateUs="/RateUsHolder", RateUsPanelAnim="/RateUsHolder/RateUsDialog")
    return obj("GameManager", [comp("GameManager", **fields)])


def sounds():
    return obj("Sounds", children=[obj("Complete", [comp("AudioSource", clip="success")]),
                                   obj("Fail", [comp("AudioSource", clip="fail")]),
                                   obj("Music", [comp("AudioSource", clip="music_level", loop=True, playOnAwake=True)])])


def main_scene():
    levels, records, starts, ends = [], [], [], []
    for i, lv in enumerate(LEVELS):
        objs, pick, drop = route_objects(i, lv, False)
        root = f"/Levels/Level{i}"
        comps = [comp("LevelInstruction", firstInstruction=lv["instruction"], Instructions=lv.get("phoneCall", []))]
        if lv.get("turnOnMobCanvas"):
            comps.append(comp("TurnOnMobCanvas", MobileCanvas="/ControlCanvas"))
        objs.append(obj("Start", position=lv["start"]))
        rec = dict(levelObjects=root, levelTime=300, playerStartPosition=f"{root}/Start")
        if lv["opening"] == "phone" or lv.get("phoneCall"):
            rec["havePhoneCall"] = True
        if lv["opening"] in ("flight", "level3", "rotate", "third"):
            rec["haveCutScene"] = True
            rec["cutSceneObject"] = f"{root}/CutScene"
            objs.append(cut_scene(i, lv))
        if lv.get("endCutScene"):
            rec["haveEndCutscene"] = True
            rec["endCutSceneObject"] = f"{root}/EndCutScene"
            objs.append(end_cut_scene(i, lv))
        if lv.get("cart"):
            rec["isCart"] = True
        if lv.get("footprints"):
            s, h = lv["start"], HORSE_AT
            # Left and right prints in turn, large and dark enough to read on the yard's grass.
            prints = [obj(f"Print{k}", [comp("MeshRenderer", shape="box", color=[0.22, 0.15, 0.08, 1])],
                          position=[s[0] + (h[0] - s[0]) * t + (0.3 if k % 2 else -0.3), 0.05,
                                    s[2] + (h[2] - s[2]) * t], scale=[0.35, 0.08, 0.6])
                      for k, t in enumerate([0.1, 0.22, 0.34, 0.46, 0.58, 0.7, 0.82])]
            objs.append(obj("Footprints", children=prints, tag="FirstPointHorsePick"))
            pk = lv["pickup"]
            arrows = [obj(f"RoadArrow{k}", [comp("MeshRenderer", shape="arrow", color=[1, 1, 1, 1])],
                          position=[pk[0] * t, 0.05, HORSE_AT[2] + (pk[2] - HORSE_AT[2]) * t])
                      for k, t in enumerate([0.2, 0.4, 0.6, 0.8])]
            objs.append(obj("RoadArrows", children=[obj("Arrows", children=arrows, active=False)], tag="RoadArrows"))
        objs.append(level_roads(lv))
        levels.append(obj(f"Level{i}", comps, objs, active=False))
        records.append(rec)
        starts.append(pick)
        ends.append(drop)
    objects = [game_manager(False, levels, records, starts, ends, [])]
    ground = ground_plan([route_points(lv) for lv in LEVELS], False, [lv["pickup"] for lv in LEVELS if lv.get("cart")])
    horses, controls, world = common_objects(False, ground)
    objects += world + horses + [
        {"prefab": "PlayerCart", "name": "PlayerCart", "position": CART_AT,
         "set": {"DraftHorse#InputEventListener.joystick": "/ControlCanvas/Joystick"}},
        obj("CartBarrier", [comp("BoxCollider", isTrigger=True, size=[1.5, 1.5, 4])], active=False,
            position=[CART_AT[0], 0.75, CART_AT[2] - 3.2]),
        obj("Levels", children=levels),
        controls, hud(), level_panels(),
        {"prefab": "MiniMap", "name": "MiniMap", "set": {"MiniMap_Camera#MiniMapCamera.targets": [
            "/Horse0", "/Horse1", "/Horse2", "/Horse3", "/Rider", "/PlayerCart/Cart"]}},
        obj("Fades", children=[{"prefab": "FadePanel", "name": "FadePanel"}]),
        rate_us_holder(), sounds(),
        {"prefab": "AdManager", "name": "AdManager"},
    ]
    write("scenes/MainScene.json", """The taxi scene: twelve levels, each under /Levels/LevelN (inactive until chosen) with its
LevelInstruction, pick-up, checkpoints, drop-off (hidden until the course reaches it) and cut
scenes; four horse slots (only the chosen one is shown), the cart, the ride controls, the
panels, the minimap, the fade panel and the rate-us dialog in its holder.""", {"objects": objects}, SCRIPT)


def free_scene():
    levels, records, markers, picks, free_routes = [], [], [], [], []
    hub = [0, 0, 6]
    for i, errand in enumerate(ERRANDS):
        lv = LEVELS[errand["route"]]
        # Each errand's route turned about the hub, its pick-up drawn in to a ring round the stable;
        # an errand is a plain ride, without the level's cart and cut scenes.
        def place(p, angle=errand["turn"]):
            return turned(p, angle, hub)
        plain = dict(lv, cart=False, endCutScene=False, cutScenePickup=False)
        plain["pickup"] = errand["pickup"]
        objs, pick, drop = route_objects(i, plain, True, place)
        free_routes.append(route_points(plain, place))
        root = f"/Errands/Errand{i}"
        levels.append(obj(f"Errand{i}", [comp("LevelInstruction", firstInstruction=lv["instruction"])], objs, active=False))
        records.append(dict(levelObjects=root, levelTime=300, playerStartPosition="/Hub/Start"))
        markers.append(f"{pick}#MapMarker")
        picks.append(pick)
    objects = [game_manager(True, levels, records, [], [], markers)]
    horses, controls, world = common_objects(True, ground_plan(free_routes, True))
    horses[0]["active"] = True  # the free ride rides the first horse
    extra = free_panels()
    extra[1]["components"][0]["LevelPicks"] = picks
    objects += world + horses + [
        obj("Hub", children=[obj("Start", position=[0, 0, -8])]),
        obj("Errands", children=levels),
        controls, hud(), dict(level_panels(), children=level_panels()["children"] + extra),
        {"prefab": "MiniMap", "name": "MiniMap",
         "set": {"MiniMap_Camera#MiniMapCamera.targets": ["/Horse0", "/Rider"]}},
        obj("Fades", children=[{"prefab": "FadePanel", "name": "FadePanel"}]),
        sounds(),
        {"prefab": "AdManager", "name": "AdManager"},
    ]
    write("scenes/FreeMode.json", """The free ride: all twelve errands wait round the stable at once, each under
/Errands/ErrandN with a pick-up that asks for confirmation; no arrow and no rate-us dialog.""",
          {"objects": objects}, SCRIPT)


def main():
    kit_prefabs.write_all()
    prefab("PlayerCart", """The cart levels' rig: a draft horse (cannot fly) and the cart trailing on its hitch; the cart's
PassengerDetails seats the load.""", player_cart(), SCRIPT)
    prefab("Pickup", """A pick-up point: the horse riding in seats the waiting figure. Its checkpoint switches on
the course's next piece; its map marker shows it on the minimap.""", pickup_point(), SCRIPT)
    prefab("Dropoff", """A drop-off point (hidden until the course reaches it) and the figure shown on arrival.""",
           dropoff_point(), SCRIPT)
    prefab("FlightRing", """A checkpoint ring of a course, hidden until the one before it is passed.""", flight_ring(),
           SCRIPT)
    prefab("FadePanel", """A checkpoint fade: shown, it fades to black and back, then gives the controls back.""",
           fade_panel("FadePanel", "endAnime"), SCRIPT)
    prefab("CutFadePanel", """A cut-scene fade: shown, it fades to black and back, then hides itself.""",
           fade_panel("CutFadePanel", "endAnime2"), SCRIPT)
    prefab("MiniMap", """The corner map: its camera looks down on the ridden horse; both parts stay hidden until
the level shows them.""", minimap(), SCRIPT)
    main_scene()
    free_scene()


if __name__ == "__main__":
    parse_args(__doc__)
    main()
