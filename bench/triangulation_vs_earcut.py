#!/usr/bin/python3
"""Our triangulation against earcut as Debian ships it (python3-mapbox-earcut), on the same
rings in one run. The rings and our times come from bench_triangulation_rings; earcut is timed
here. A call through the binding costs far more than earcut spends on a small ring, so that
cost is measured on a triangle and taken off: batches of the ring alternate with batches of the
triangle, and the median of the differences is earcut's time. Both sides count this thread's
processor time, so a busy machine's other work does not count. Two ratios are printed: ours
against earcut less its call on a triangle, and the same with our own call on a triangle taken
off ours too (what each spends beyond a triangle; only that one is like for like on the
smallest rings, where earcut's own triangle is a good share of its time).

    bench/triangulation_vs_earcut.py [build/bench/bench_triangulation_rings] [--rounds N] [--baseline EXE]

--baseline times another build of bench_triangulation_rings (the same rings) in the same
rounds and prints its class figures too, with ours against it: before and after in one run.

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


def batch(fn, calls):
    start = time.thread_time_ns()
    for _ in range(calls):
        fn()
    return (time.thread_time_ns() - start) / calls


def calls_for(fn, ms):
    """Calls that take about ms milliseconds."""
    calls = 1
    while batch(fn, calls) * calls < ms * 1e6 / 4 and calls < 1 << 24:
        calls *= 2
    return calls * 4


def earcut_round(rings, ms, pairs):
    """Per ring, the median over `pairs` of a ring batch less the mean of the triangle batches
    before and after it; and the triangle's own time through the binding."""
    triangle = numpy.array([[0.0, 0.0], [1.0, 0.0], [0.0, 1.0]])
    ends3 = numpy.array([3], dtype=numpy.uint32)
    on_triangle = lambda: mapbox_earcut.triangulate_float64(triangle, ends3)
    triangle_calls = calls_for(on_triangle, ms)
    times, overheads = {}, []
    for name, xy in rings:
        ends = numpy.array([len(xy)], dtype=numpy.uint32)
        on_ring = lambda: mapbox_earcut.triangulate_float64(xy, ends)
        calls = calls_for(on_ring, ms)
        before = batch(on_triangle, triangle_calls)
        differences = []
        for _ in range(pairs):
            ring = batch(on_ring, calls)
            after = batch(on_triangle, triangle_calls)
            differences.append(ring - (before + after) / 2)
            overheads.append(after)
            before = after
        times[name] = statistics.median(differences)
    return times, statistics.median(overheads)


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
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--pairs", type=int, default=9)
    ap.add_argument("--ms", type=float, default=2)
    ap.add_argument("--baseline", help="another build of bench_triangulation_rings, timed in the same rounds")
    args = ap.parse_args()
    rings = read_rings(args.exe)
    if args.baseline and [(n, xy.tolist()) for n, xy in read_rings(args.baseline)] != [(n, xy.tolist()) for n, xy in rings]:
        sys.exit("the baseline build has other rings")
    ours, base, earcut, overheads, covered = {}, {}, {}, [], {}
    for _ in range(args.rounds):
        t, covered = ours_round(args.exe, args.ms)
        for k, v in t.items():
            ours[k] = min(ours.get(k, v), v)
        if args.baseline:
            t, _ = ours_round(args.baseline, args.ms)
            for k, v in t.items():
                base[k] = min(base.get(k, v), v)
        t, o = earcut_round(rings, args.ms, args.pairs)
        overheads.append(o)
        for k, v in t.items():
            earcut.setdefault(k, []).append(v)
    theirs = {k: statistics.median(v) for k, v in earcut.items()}
    print(f"earcut's binding costs {statistics.median(overheads):.0f} ns a call on a triangle (taken off earcut)\n")
    if args.baseline:
        summarise("baseline", base, theirs, rings, covered)
        print()
    summarise("ours", ours, theirs, rings, covered, base)


def summarise(label_of_build, ours, theirs, rings, covered, base=None):
    ours = dict(ours)
    ours_triangle = ours.pop("@triangle")
    print(f"{label_of_build}: ours costs {ours_triangle:.0f} ns on a triangle (taken off ours for the second ratio)\n")
    print(f"{'ring':26} {'corners':>7} {'ours ns':>10} {'earcut ns':>10} {'ratio':>7} {'beyond':>7}" + (f" {'/base':>6}" if base else "") + "  covered ours / earcut")
    by_class = {c[0]: ([], []) for c in CLASSES}
    for name, xy in rings:
        n = len(xy)
        ratio = ours[name] / max(theirs[name], 1.0)
        beyond = max(ours[name] - ours_triangle, 1.0) / max(theirs[name], 1.0)
        for label, low, high in CLASSES:
            if low <= n <= high:
                by_class[label][0].append(ratio)
                by_class[label][1].append(beyond)
        against = f" {ours[name] / base[name]:6.2f}" if base else ""
        print(f"{name:26} {n:7} {ours[name]:10.0f} {theirs[name]:10.0f} {ratio:7.2f} {beyond:7.2f}{against}  {covered[name]:.12f} / {earcut_coverage(xy):.12f}")
    print("\nratio: ours / earcut; beyond: ours less our triangle / earcut (both beyond a triangle)"
          + ("; /base: ours / the baseline build's" if base else ""))
    all_ratios, all_beyond = [], []
    for label, (ratios, beyond) in by_class.items():
        all_ratios += ratios
        all_beyond += beyond
        if ratios:
            print(f"{label:22} rings {len(ratios):3}  ratio median {statistics.median(ratios):5.2f} worst {max(ratios):5.2f}"
                  f"   beyond median {statistics.median(beyond):5.2f} worst {max(beyond):5.2f}")
    print(f"{'all':22} rings {len(all_ratios):3}  ratio median {statistics.median(all_ratios):5.2f} worst {max(all_ratios):5.2f}"
          f"   beyond median {statistics.median(all_beyond):5.2f} worst {max(all_beyond):5.2f}")


if __name__ == "__main__":
    main()
