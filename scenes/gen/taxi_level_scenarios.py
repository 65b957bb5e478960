"""Writes tests/scenarios/taxi_level_NN.scn: each taxi level played as a player would, from the
scene start to the completion panel. They are written from the same table as the scene, so they
prove each level can be played; taxi_content.scn, written by hand, checks what the levels hold.

Run from anywhere: python3 scenes/gen/taxi_level_scenarios.py [--out DIR].
"""
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import mark, out_path, parse_args
from taxi_scenes import LEVELS, HORSE_AT, CART_AT

def f(v): return f"{v:g}"
def vec(p): return f"({f(p[0])}, {f(p[1])}, {f(p[2])})"

def level(i, lv):
    L = []
    w = L.append
    cart = lv.get('cart', False)
    horse = '/PlayerCart/DraftHorse' if cart else '/Horse0'
    seats = '/PlayerCart/Cart/Seats' if cart else '/Horse0/Seats'
    root = f'/Levels/Level{i}'
    lines = lv.get('phoneCall', [])
    desc = {
        'instruction': 'opens with the instruction panel',
        'phone': f'opens with a phone call of {len(lines)} lines',
        'flight': 'opens with a camera flight' + (' and then a phone call' if lines else ''),
        'level3': 'opens with the level-3 camera flight, then a phone call',
        'rotate': 'opens with the rotating camera flight',
        'third': 'opens with the timed cut scene of a walking figure',
    }[lv['opening']]
    w(f"# Taxi level {i} played from the scene start to the completion panel: it {desc};")
    course = []
    if cart: course.append('a cart carries the load')
    if lv['checkpoints']:
        rings = sum(1 for c in lv['checkpoints'] if c['at'][1] > 0)
        ground = len(lv['checkpoints']) - rings
        if rings: course.append(f"{rings} flight ring{'s' if rings > 1 else ''}" + (' with fades' if any(c.get('fade') for c in lv['checkpoints']) else ''))
        if ground: course.append(f"{ground} ground checkpoint{'s' if ground > 1 else ''}")
    if lv.get('cutScenePickup'): course.append('the pick-up is a short cut scene that offers the second fly button')
    if lv.get('endCutScene'): course.append('a closing cut scene delays the completion to 5 s')
    if i in (2, 4): course.append('the rate-us dialog comes first')
    w("# " + ("; ".join(course) if course else "a plain ground route") + ".")
    w("# " + mark("taxi_level_scenarios.py"))
    w("start")
    w(f"prefs int LevelIndex {i}")
    w("prefs int HorseIndex 0")
    w("prefs int HorseBought0 1")
    w("prefs int Coins 100")
    w(f"prefs int UnlockedLevel {i}")
    w("load MainScene")
    w("frames 2")
    w(f"expect {root}.active == true")
    w(f"expect #GameManager.levelIndex == {i}")
    w(f"expect /Levels/Level{(i + 1) % 12}.active == false")
    if cart:
        w("expect /Horse0.active == false")
        w("expect /PlayerCart.active == true")
        w("expect /ControlCanvas/BtnFly.active == false")
    else:
        w("expect /Horse0.active == true")
    op = lv['opening']
    if op in ('flight', 'level3', 'rotate', 'third'):
        w(f"expect {root}/CutScene.active == true")
        w("expect /ControlCanvas.active == false")
        if lines:
            w("wait until /LevelPanels/PhoneCall.active == true max 40")
        else:
            w("wait until /LevelPanels/Instruction.active == true max 40")
    elif op == 'phone':
        w("expect /LevelPanels/PhoneCall.active == true")
    if lines:
        for k, line in enumerate(lines):
            w(f'expect /LevelPanels/PhoneCall/Box/Text.text == "{line}"')
            w("click @GameManager.PhoneCall_OK_BTN")
    w("expect /LevelPanels/Instruction.active == true")
    w(f'expect /LevelPanels/Instruction/Box/Text.text == "{lv["instruction"]}"')
    w("click @GameManager.BTN_Ins_OK")
    w("expect /ControlCanvas.active == true")
    if op in ('flight', 'level3', 'rotate'):
        w(f"expect {root}/CutScene.active == false")
    w("# on foot to the horse, then mount")
    mp = [CART_AT[0] + 1.3, 0, CART_AT[2] - 1] if cart else [HORSE_AT[0] + 1.3, 0, HORSE_AT[2] - 1]
    if i == 0:
        w("joystick 0 1")
        w("wait 3.3")
        w("joystick 0 0")
    else:
        w(f"move /Rider to {vec(mp)} speed 3.5")
    w("frames 2")
    w("expect /ControlCanvas/BtnMount>#Image.enabled == true")
    w("click @RideControls.Mount")
    w(f"expect #RiderLocomotion.mount == {horse}>#HorseLocomotion")
    w(f"expect #FollowCamera.target == {horse}")
    w("frames 2")
    w(f"expect #arrow.target == {root}/Pickup")
    if lv.get('footprints'):
        w(f"expect {root}/Footprints.active == false")
        w(f"expect {root}/RoadArrows/Arrows.active == true")
    w("wait 2")
    w("expect /MiniMap/MiniMap_Camera.active == true")
    w("# to the pick-up")
    w("click @RideControls.Gallop")
    pk = lv['pickup']
    if i == 0:
        w("# the road runs straight ahead: ride it with the stick")
        w("joystick 0 1")
        w(f"wait until {root}/Pickup>#Pickup.IsPicked == true max 6")
        w("joystick 0 0")
    else:
        w(f"move {horse} to {vec(pk)} speed 12")
    w("frames 2")
    if lv.get('cutScenePickup'):
        w(f"expect {root}/Pickup>#Pickup.IsPicked == false")
        # The waiting figure stays in view through the cut scene, till it is seated.
        w(f"expect {root}/Pickup/Waiting.shown == true")
        w("wait 1.4")
        w(f"expect {root}/Pickup/Waiting.shown == true")
        w("wait 0.7")
        w("expect /ControlCanvas/BtnFly2.active == true")
    w(f"expect {root}/Pickup>#Pickup.IsPicked == true")
    w(f"expect {root}/Pickup/Waiting.shown == false")
    w(f"expect {seats}/Passenger{lv['passenger']}.active == true")
    if not lv.get('cutScenePickup'):
        w(f"expect #arrow.target == {root}/DropoffSpot/Dropoff")
    flying = False
    height = 0
    for k, cp in enumerate(lv['checkpoints']):
        at = cp['at']
        name = f"{root}/Checkpoint{k}"
        w(f"expect {name}.active == true")
        if at[1] > 0:
            want = int(round(at[1] / 4.0))
            if not flying:
                w("click @RideControls.Fly")
                flying = True
                height = 1
            while height < want:
                w("click @RideControls.Up"); height += 1
            while height > want:
                w("click @RideControls.Down"); height -= 1
            w(f"move {horse} to {vec([at[0], 4 * want, at[2]])} speed 12")
        else:
            w(f"move {horse} to {vec([at[0], 0, at[2]])} speed 12")
        w("frames 2")
        w(f"expect {name}.active == false")
        if cp.get('fade'):
            w("expect /Fades/FadePanel.active == true")
            w("expect /ControlCanvas.active == false")
            w("expect #MobileJoystick.pressed == false")
            if lv.get('turnOnMobCanvas'):
                w("wait 1.1")
                w('expect log "TurnedOn"')
            else:
                w("wait 1.3")
            w("expect /Fades/FadePanel.active == false")
            w("expect /ControlCanvas.active == true")
        if cp.get('last'):
            w(f"expect {root}/DropoffSpot/Dropoff.active == true")
    if flying:
        w("# land before the drop-off")
        w("click @RideControls.Fly")
        w("wait 2")
        w(f"expect {horse}>#HorseLocomotion.grounded == true")
    w("# to the drop-off")
    w(f"expect {root}/DropoffSpot/Dropoff.active == true")
    w(f"move {horse} to {vec(lv['dropoff'])} speed 12")
    w("frames 2")
    w(f"expect {root}/DropoffSpot/Dropoff.active == false")
    w(f"expect {root}/DropoffSpot/Arrived.active == true")
    w(f"expect {seats}/Passenger{lv['passenger']}.active == false")
    delay = 5 if lv.get('endCutScene') else 2
    if lv.get('endCutScene'):
        w(f"expect {root}/EndCutScene.active == true")
        w("# the closing cut scene is watched: no stick, no buttons, no route arrow")
        w("expect /ControlCanvas.active == false")
        w("expect #MobileJoystick.pressed == false")
        w("frames 1")
        w("expect /PlayerCamera/RouteArrow>#MeshRenderer.enabled == false")
    else:
        w("expect /Fades/FadePanel.active == true")
    w(f"wait {delay - 0.8:g}")
    w("expect /LevelPanels/Complete.active == false")
    w("wait 1")
    if i in (2, 4):
        w("expect /RateUsHolder>#Canvas.enabled == true")
        w("expect /LevelPanels/Complete.active == false")
        w("click @GameManager.closeRateUs")
        w("expect /RateUsHolder>#Canvas.enabled == false")
    w("expect /LevelPanels/Complete.active == true")
    if lv.get('endCutScene'):
        w(f"expect {root}/EndCutScene.active == false")
    w("expect prefs Coins == 300")
    w('expect /Hud/CoinBox/Coins.text == "300"')
    w(f"expect prefs UnlockedLevel == {i + 1}")
    w("expect #RiderLocomotion.shown == false")
    w("expect /ControlCanvas.active == false")
    with open(out_path(f"tests/scenarios/taxi_level_{i:02d}.scn"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(L) + "\n")


if __name__ == "__main__":
    parse_args(__doc__)
    for i, lv in enumerate(LEVELS):
        level(i, lv)
