#!/usr/bin/env python3
"""Draws the benchmark report: nanoseconds per call by workload (native and
twin, ratio written above), under it what each native call asks of the JVM
(JNI calls, calls into Java, native entries), and UrlValidator.isValid
throughput by threads."""
import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

report = json.load(open(sys.argv[1], encoding="utf-8"))
out = sys.argv[2]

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
    left.text(x, top * 1.15, f"x{w['ratio']:.2f}", ha="center", fontsize=9)
    if "floor" in w:
        floor = w["floor"]["median"]
        left.hlines(floor, x - width, x + width, colors="black", linestyles="dashed")
        left.text(x, floor * 1.08, f"{w.get('floor_what', 'floor')}\nx{w['native_above_floor']:.1f} / x{w['twin_above_floor']:.2f}",
                  ha="center", va="bottom", fontsize=6)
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
counts.set_yscale("log")
highest = max(w["native_per_call"]["jni_calls"] for w in steady)
counts.set_ylim(0.01, max(highest, 1) * 30)  # room for the legend above the bars
counts.set_xticks(list(xs))
counts.set_xticklabels(names, rotation=30, ha="right", fontsize=8)
counts.set_ylabel("per native call (log scale)")
counts.set_title("What each native call asks of the JVM (counted over the corpus)")
counts.legend(fontsize=8, loc="upper center", ncol=len(kinds))

for side, colour in (("native", "#c44e52"), ("twin", "#4c72b0")):
    rows = [r for r in report["scaling_calls_per_second"] if r["side"] == side]
    right.plot([r["threads"] for r in rows], [r["calls"]["median"] for r in rows], marker="o", color=colour,
               label="native" if side == "native" else "Java twin")
right.set_xscale("log", base=2)
right.set_xticks([1, 2, 4, 8])
right.set_xticklabels(["1", "2", "4", "8"])
right.set_xlabel("threads")
right.set_ylabel("UrlValidator.isValid calls per second")
right.set_title("Throughput by thread count")
right.legend()
machine = report["machine"]
fig.suptitle(f"{machine['cpu']}, {machine['cores']} cores, Java {machine['java']}", fontsize=9)
fig.tight_layout()
fig.savefig(out, dpi=110)
