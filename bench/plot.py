#!/usr/bin/env python3
"""Draws the benchmark report: nanoseconds per call by workload (native and
twin, ratio written above with its target and the ratio before), under it
what each native call asks of the JVM (JNI calls, calls into Java, native
entries; before, as outlines), and UrlValidator.isValid throughput by threads.

Usage: plot.py REPORT.json OUT.png [BASELINE.json]"""
import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

report = json.load(open(sys.argv[1], encoding="utf-8"))
out = sys.argv[2]
baseline = json.load(open(sys.argv[3], encoding="utf-8")) if len(sys.argv) > 3 else {"workloads": {}}
aims = baseline["workloads"]

steady = report["steady_ns_per_call"]
names = [w["workload"].replace("Validator", "V.") for w in steady]
native = [w["native"]["median"] for w in steady]
twin = [w["twin"]["median"] for w in steady]

fig = plt.figure(figsize=(15, 9))
grid = fig.add_gridspec(2, 2, width_ratios=[3, 2], height_ratios=[3, 2])
left = fig.add_subplot(grid[0, 0])
counts = fig.add_subplot(grid[1, 0], sharex=left)
right = fig.add_subplot(grid[:, 1])
xs = range(len(names))
width = 0.4
left.bar([x - width / 2 for x in xs], native, width, label="native", color="#c44e52")
left.bar([x + width / 2 for x in xs], twin, width, label="Java twin", color="#4c72b0")
for x, w in zip(xs, steady):
    top = max(w["native"]["median"], w["twin"]["median"])
    label = f"x{w['ratio']:.2f}"
    aim = aims.get(w["workload"])
    if aim:
        label += f"\ntarget x{aim['target']:.1f}, before x{aim['before']['ratio']:.1f}"
        if "inputs" in aim["before"]:
            label += f" ({aim['before']['inputs']})"
    left.text(x, top * 1.15, label, ha="center", fontsize=8)
    if "floor" in w:
        floor = w["floor"]["median"]
        left.hlines(floor, x - width, x + width, colors="black", linestyles="dashed")
        left.text(x, floor * 0.92, f"floor: {w.get('floor_what', 'floor')}\n= twin x{1 / w['twin_above_floor']:.2f}, "
                  f"native = floor x{w['native_above_floor']:.2f}", ha="center", va="top", fontsize=6)
left.set_yscale("log")
left.tick_params(labelbottom=False)
left.set_ylabel("ns per call (median, log scale)")
left.set_title("Per call: native against the Java twin (ratio = native / twin)")
left.legend()

# Counted in a JVM with the jni_census agent; the twin makes none of these.
kinds = (("jni_calls", "JNI calls", "#8172b2"), ("calls_into_java", "calls into Java", "#55a868"),
         ("native_entries", "native entries", "#ccb974"))
third = 0.8 / len(kinds)
for i, (key, label, colour) in enumerate(kinds):
    values = [w["native_per_call"][key] for w in steady]
    offset = (i - (len(kinds) - 1) / 2) * third
    counts.bar([x + offset for x in xs], values, third, label=label, color=colour)
    for x, value in zip(xs, values):
        counts.text(x + offset, max(value, 0.01) * 1.1, f"{value:.3g}", ha="center", fontsize=7)
    before = [aims[w["workload"]]["before"][key] if w["workload"] in aims else 0 for w in steady]
    if any(before):
        counts.bar([x + offset for x in xs], before, third, fill=False, edgecolor=colour, linestyle="--",
                   label=f"{label} before")
counts.set_yscale("log")
highest = max(w["native_per_call"]["jni_calls"] for w in steady)
highest = max([highest] + [a["before"]["jni_calls"] for a in aims.values()])
counts.set_ylim(0.01, max(highest, 1) * 30)  # room for the legend above the bars
counts.set_xticks(list(xs))
counts.set_xticklabels(names, rotation=30, ha="right", fontsize=8)
counts.set_ylabel("per native call (log scale)")
counts.set_title("What each native call asks of the JVM (counted over the corpus)")
counts.legend(fontsize=7, loc="upper center", ncol=2 * len(kinds) if aims else len(kinds))

for side, colour in (("native", "#c44e52"), ("twin", "#4c72b0")):
    rows = [r for r in report["scaling_calls_per_second"] if r["side"] == side]
    gain = rows[-1]["calls"]["median"] / rows[0]["calls"]["median"]
    right.plot([r["threads"] for r in rows], [r["calls"]["median"] for r in rows], marker="o", color=colour,
               label=f"{'native' if side == 'native' else 'Java twin'}: x{gain:.2f} at {rows[-1]['threads']} threads")
right.set_xscale("log", base=2)
right.set_xticks([1, 2, 4, 8])
right.set_xticklabels(["1", "2", "4", "8"])
right.set_xlabel("threads")
right.set_ylabel("UrlValidator.isValid calls per second")
scaling_aim = baseline.get("scaling")
right.set_title("Throughput by thread count" + (
    f" (target x{scaling_aim['target']} at {scaling_aim['threads']}, before x{scaling_aim['before']})"
    if scaling_aim else ""), fontsize=10)
right.legend()
machine = report["machine"]
fig.suptitle(f"{machine['cpu']}, {machine['cores']} cores, Java {machine['java']}", fontsize=9)
fig.tight_layout()
fig.savefig(out, dpi=110)
