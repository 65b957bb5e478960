"""Writes the world prefabs that follow a scene's route: world/OnboardingValley, the countryside
of the first ride (the Countryside ground with a stable yard, farms, fences and signposts along
the ride's path, a pond, copses and trees beside the path).

Run from anywhere: python3 scenes/gen/world_prefabs.py [--out DIR]. It reads the ride's path, waypoints and
its own trees from scenes/OnBording.json, so the pieces keep clear of them.
"""
import json
import os

from common import SCENES, obj, comp, parse_args, prefab
from world_dressing import World


def load_scene(name):
    with open(os.path.join(SCENES, name)) as f:
        text = "".join(line for line in f if not line.lstrip().startswith("//"))
    return json.loads(text)


def onboarding_valley():
    scene = load_scene("OnBording.json")["objects"]
    ground = next(o for o in scene if o.get("prefab", "").startswith("world/"))
    roads = ground.get("set", {}).get("#Terrain.roads", [])
    w = World(seed=11, origin=[0, 0, 0], half_size=260)
    for r in roads:
        w.route(r["points"], width=r.get("width", 6) + 2, draw=False)
    # The flight: from the horse through the waypoints, wide enough for the camera behind it.
    flight = [[0, 0, 0]] + [o["position"] for o in scene if o.get("name", "").startswith("Waypoint")]
    w.route(flight, width=10, draw=False)
    for o in scene:
        if o.get("name", "").startswith("Tree"):
            w.keep_clear(o["position"], 4)
    w.keep_clear([3, 0, 6], 5)  # the first camera, looking at the horse
    w.stop([0, 0, 0])
    w.building("stable", [0, 0, 0], 17, 7)
    w.building("trough", [0, 0, 0], 9, 1.5)
    w.fence_run([0, 0, 0], 10, 4)
    w.fence_run([0, 0, 0], 12, 3)
    path = roads[0]["points"] if roads else flight
    for k, p in enumerate(path[1:], 1):
        w.building("house", p, 15 + k % 3, 5.5)
        if k % 2:
            w.building("house", p, 18, 5.5)
        w.fence_run(p, 8, 3)
        sign = w.around(p, 6.5, 0.5)
        if sign:
            w.put("signpost", sign, w.facing(sign, p), radius=0.5)
    w.pond([0, 0, 30], 20, 7)
    for _ in range(10):
        c = [w.rng.uniform(-70, 110), 0, w.rng.uniform(-40, 250)]
        if w.clearance(c) > 10:
            w.copse(c, w.rng.randint(4, 8), 8)
    w.line_roads(step=10, chance=0.6)
    return obj("World", [comp("Terrain", size=[520, 520], cellSize=4, hills=7, trees=300, bushes=140, grass=420,
                              ponds=w.ponds)], w.children, layer=8)


def main():
    prefab("world/OnboardingValley", """The first ride's countryside: the Countryside ground with a stable yard at the horse,
farms, fences and signposts along the ride's path, a pond and copses off it. The scene lists
the path itself (#Terrain.roads); the pieces keep clear of the ride in OnBording.json.""",
           onboarding_valley(), "world_prefabs.py")


if __name__ == "__main__":
    parse_args(__doc__)
    main()
