#!/usr/bin/python3
"""Our triangulation against earcut as Debian ships it (python3-mapbox-earcut), on the same
rings in one run. The rings and our times come from bench_triangulation_rings; earcut is timed
here, less the binding's own cost of a call, measured on a triangle. Rounds alternate between
the two sides, and each side keeps its least time per ring, so a busy machine hurts both alike.

    bench/triangulation_vs_earcut.py [build/bench/bench_triangulation_rings] [--rounds N]

Not run by CI; earcut stays out of the product and the tests."""

import argparse
import statistics
import subprocess
import sys
import time

try:
    import numpy
    import mapbox_earcut
except ImportError:
    sys.exit("needs python3-numpy and python3-mapbox-earcut (apt-get install python3-mapbox-earcut)")

CLASSES = [("up to 20 corners", 0, 20), ("21 to 499 corners", 21, 499), ("500 corners and more", 500, 1 << 62)]


def read_rings(exe):
    rings = []
    for line in subprocess.run([exe, "rings"], check=True, capture_output=True, text=True).stdout.splitlines():
        f = line.split()
        n = int(f[1])
        xy = numpy.array([float(v) for v in f[2:2 + 2 * n]], dtype=numpy.float64).reshape(n, 2)
        rings.append((f[0], xy))
    return rings


def per_call(fn, ms):
    """Nanoseconds per call: a batch of about ms milliseconds."""
    calls = 1
    while True:
        start = time.perf_counter_ns()
        for _ in range(calls):
            fn()
        elapsed = time.perf_counter_ns() - start
        if elapsed >= ms * 1e6 / 4 or calls > 1 << 24:
            break
        calls *= 2
    calls *= 4
    start = time.perf_counter_ns()
    for _ in range(calls):
        fn()
    return (time.perf_counter_ns() - start) / calls


def earcut_round(rings, ms):
    triangle = numpy.array([[0.0, 0.0], [1.0, 0.0], [0.0, 1.0]])
    ends3 = numpy.array([3], dtype=numpy.uint32)
    overhead = per_call(lambda: mapbox_earcut.triangulate_float64(triangle, ends3), ms)
    times = {}
    for name, xy in rings:
        ends = numpy.array([len(xy)], dtype=numpy.uint32)
        times[name] = per_call(lambda: mapbox_earcut.triangulate_float64(xy, ends), ms) - overhead
    return times, overhead


def ours_round(exe, ms):
    out = subprocess.run([exe, "time", "1", str(ms)], check=True, capture_output=True, text=True).stdout
    times, covered = {}, {}
    for line in out.splitlines():
        name, _, ns, cover = line.split()
        times[name] = float(ns)
        covered[name] = float(cover)
    return times, covered


def earcut_coverage(xy):
    idx = mapbox_earcut.triangulate_float64(xy, numpy.array([len(xy)], dtype=numpy.uint32)).reshape(-1, 3)
    a, b, c = xy[idx[:, 0]], xy[idx[:, 1]], xy[idx[:, 2]]
    tri = numpy.abs((b[:, 0] - a[:, 0]) * (c[:, 1] - a[:, 1]) - (c[:, 0] - a[:, 0]) * (b[:, 1] - a[:, 1])).sum() / 2
    x, y = xy[:, 0], xy[:, 1]
    area = abs((x * numpy.roll(y, -1) - numpy.roll(x, -1) * y).sum()) / 2
    return tri / area


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("exe", nargs="?", default="build/bench/bench_triangulation_rings")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--ms", type=float, default=10)
    args = ap.parse_args()
    rings = read_rings(args.exe)
    ours, theirs, overheads, covered = {}, {}, [], {}
    for _ in range(args.rounds):
        t, covered = ours_round(args.exe, args.ms)
        for k, v in t.items():
            ours[k] = min(ours.get(k, v), v)
        t, o = earcut_round(rings, args.ms)
        overheads.append(o)
        for k, v in t.items():
            theirs[k] = min(theirs.get(k, v), v)
    print(f"earcut's binding costs {min(overheads):.0f} ns a call (taken off)\n")
    print(f"{'ring':24} {'corners':>8} {'ours ns':>12} {'earcut ns':>12} {'ratio':>7}  covered ours / earcut")
    by_class = {c[0]: [] for c in CLASSES}
    for name, xy in rings:
        n = len(xy)
        ratio = ours[name] / max(theirs[name], 1.0)
        for label, low, high in CLASSES:
            if low <= n <= high:
                by_class[label].append(ratio)
        print(f"{name:24} {n:8} {ours[name]:12.0f} {theirs[name]:12.0f} {ratio:7.2f}  {covered[name]:.12f} / {earcut_coverage(xy):.12f}")
    print()
    all_ratios = []
    for label, ratios in by_class.items():
        all_ratios += ratios
        if ratios:
            print(f"{label:22} rings {len(ratios):3}  median {statistics.median(ratios):5.2f}  worst {max(ratios):5.2f}  best {min(ratios):5.2f}")
    print(f"{'all':22} rings {len(all_ratios):3}  median {statistics.median(all_ratios):5.2f}  worst {max(all_ratios):5.2f}")


if __name__ == "__main__":
    main()
