"""Building blocks for the generated scene and prefab files: objects, UI elements, buttons."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.dirname(HERE)
PREFABS = os.path.join(SCENES, "prefabs")

HORSE_STATES = ["H_Idle", "H_Walk", "H_Canter", "H_Gallop", "H_Jump_Canter", "H_Fly", "H_Drink", "H_Eat",
                "H_Attack_Front_Legs", "H_Idle_Decline", "H_Idle2"]
RIDER_STATES = ["R_Idle", "R_Walk", "R_Sit"]


def obj(name, components=None, children=None, **props):
    o = {"name": name}
    o.update({k: v for k, v in props.items() if v is not None})
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_, **fields):
    c = {"type": type_}
    c.update(fields)
    return c


def animator(states, default, loop=True):
    return comp("Animator", defaultState=default,
                states=[{"name": s, "length": 1.0, "loop": loop} for s in states])


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=None):
    r = comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor_max or anchor),
             anchoredPosition=list(pos), sizeDelta=list(size))
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch():
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])


def label(text, size=30, name="Label", color=None):
    t = comp("Text", text=text, fontSize=size)
    if color:
        t["color"] = color
    return obj(name, [stretch(), t])


def text_box(name, text, pos, size, font=30, anchor=(0.5, 0.5)):
    return obj(name, [rect(pos, size, anchor), comp("Text", text=text, fontSize=font)])


def button(name, text, calls, pos, size=(220, 64), color=(0.3, 0.6, 0.35, 1), anchor=(0.5, 0.5),
           active=None, image_enabled=True, font=28, children=None):
    """calls: list of (target, "Type.Method"[, arg])."""
    bindings = []
    for c in calls:
        b = {"call": c[1]}
        if c[0]:
            b["target"] = c[0]
        if len(c) > 2:
            b["arg"] = c[2]
        bindings.append(b)
    image = comp("Image", color=list(color))
    if not image_enabled:
        image["enabled"] = False
    kids = [label(text, font)] if text else []
    kids += children or []
    return obj(name, [rect(pos, size, anchor), image, comp("Button", onClick=bindings)], kids, active=active)


def panel(name, children, color=(0, 0, 0, 0.6), active=False, sorting=10, components=None):
    comps = [comp("Canvas", sortingOrder=sorting), stretch(), comp("Image", color=list(color))]
    comps += components or []
    return obj(name, comps, children, active=active)


def write(path, header, data):
    with open(path, "w") as f:
        for line in header.strip().splitlines():
            f.write("// " + line + "\n")
        f.write(json.dumps(data, indent=1, ensure_ascii=False))
        f.write("\n")


def prefab(name, header, root):
    write(os.path.join(PREFABS, name + ".json"), header, {"object": root})
