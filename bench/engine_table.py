#!/usr/bin/env python3
"""The headless engine figures, old build beside new, from one run.

    bench/engine_table.py OLD_BIN_DIR NEW_BIN_DIR [--rounds N] [--repetitions N]

Each BIN_DIR holds a quill_bench (and the quill_first_load beside it). Rounds alternate old and
new, so a load that comes and goes on the machine falls on both; each round runs every benchmark
below with N repetitions and takes their median, and a figure is the median of its round medians.
Times are processor time per frame or load (the benchmark's cpu_time), which a busy machine
disturbs less than wall-clock time; wall-clock medians are printed beside them.
"""
import argparse
import json
import statistics
import subprocess
import sys
from pathlib import Path

FILTER = ("BM_Frame1000Objects100Triggers50Movers|BM_FrameTriggers|BM_FrameMovers|"
          "BM_LoadScene2000FirstInProcess|BM_LoadScene2000Cached|BM_MemoryPerLoadedObject")


def run_round(bench: Path, repetitions: int) -> dict:
    out = subprocess.run([str(bench), f"--benchmark_filter={FILTER}", f"--benchmark_repetitions={repetitions}",
                          "--benchmark_format=json"], check=True, capture_output=True, text=True).stdout
    runs = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        runs.setdefault(b["run_name"], []).append(b)
    figures = {}
    for name, rs in runs.items():
        figures[name] = {
            "cpu": statistics.median(r["cpu_time"] for r in rs),
            "real": statistics.median(r["real_time"] for r in rs),
            "unit": rs[0]["time_unit"],
            "bytes": statistics.median(r.get("bytes_per_object", 0) for r in rs),
        }
    return figures


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("old", type=Path)
    parser.add_argument("new", type=Path)
    parser.add_argument("--rounds", type=int, default=4)
    parser.add_argument("--repetitions", type=int, default=5)
    args = parser.parse_args()
    rounds = {"old": [], "new": []}
    for r in range(args.rounds):
        for side in ("old", "new") if r % 2 == 0 else ("new", "old"):
            print(f"round {r + 1}/{args.rounds}: {side}", file=sys.stderr)
            rounds[side].append(run_round(getattr(args, side) / "quill_bench", args.repetitions))

    def fig(side, name, key="cpu"):
        return statistics.median(rr[name][key] for rr in rounds[side])

    grouped = "BM_Frame1000Objects100Triggers50Movers/grouped:1"
    flat = "BM_Frame1000Objects100Triggers50Movers/grouped:0"
    rows = [
        ("frame: 1,000 objects + 100 triggers + 50 movers, under 50 parents", lambda s: f"{fig(s, grouped):.2f} µs "
         f"(wall {fig(s, grouped, 'real'):.2f})", "≤ 8 µs"),
        ("the same, objects as roots", lambda s: f"{fig(s, flat):.2f} µs (wall {fig(s, flat, 'real'):.2f})", "≤ 8 µs"),
        ("1,000 → 10,000 static triggers", lambda s: ratio(s, "BM_FrameTriggers/triggers:1000",
                                                            "BM_FrameTriggers/triggers:10000"), "≤ 1.5×"),
        ("50 → 500 movers", lambda s: ratio(s, "BM_FrameMovers/movers:50", "BM_FrameMovers/movers:500"), "≤ 9×"),
        ("first load of 2,000 objects, new process",
         lambda s: f"{fig(s, 'BM_LoadScene2000FirstInProcess/manual_time', 'real'):.2f} ms", "≤ 10 ms"),
        ("the same scene again, one process", lambda s: f"{fig(s, 'BM_LoadScene2000Cached'):.2f} ms "
         f"(wall {fig(s, 'BM_LoadScene2000Cached', 'real'):.2f})", "≤ 4 ms"),
        ("memory per loaded object", lambda s: f"{fig(s, 'BM_MemoryPerLoadedObject/iterations:1', 'bytes'):.1f} B",
         "≤ 1.5 KB"),
    ]

    def ratio(s, small, large):
        a, b = fig(s, small), fig(s, large)
        wa, wb = fig(s, small, "real"), fig(s, large, "real")
        return f"{b / a:.2f}× ({a:.2f} → {b:.2f} µs; wall {wb / wa:.2f}×)"

    print(f"| figure | old ({args.old}) | new ({args.new}) | target |")
    print("|---|---|---|---|")
    for what, value, target in rows:
        print(f"| {what} | {value('old')} | {value('new')} | {target} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
