#!/usr/bin/env python3
"""Draws the benchmark report: nanoseconds per call by workload (native and
twin, ratio written above), and UrlValidator.isValid throughput by threads."""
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

fig, (left, right) = plt.subplots(1, 2, figsize=(15, 6), gridspec_kw={"width_ratios": [3, 2]})
xs = range(len(names))
width = 0.4
left.bar([x - width / 2 for x in xs], native, width, label="native", color="#c44e52")
left.bar([x + width / 2 for x in xs], twin, width, label="Java twin", color="#4c72b0")
for x, w in zip(xs, steady):
    top = max(w["native"]["median"], w["twin"]["median"])
    left.text(x, top * 1.15, f"x{w['ratio']:.2f}", ha="center", fontsize=9)
    if "floor" in w:
        floor = w["floor"]["median"]
        left.hlines(floor, x - width, x + width, colors="black", linestyles="dashed",
                    label="floor: URI parse + expression matches")
        left.text(x + width, floor, f" floor\n native x{w['native_above_floor']:.1f}\n twin x{w['twin_above_floor']:.2f}",
                  va="center", fontsize=7)
left.set_yscale("log")
left.set_xticks(list(xs))
left.set_xticklabels(names, rotation=30, ha="right", fontsize=8)
left.set_ylabel("ns per call (median, log scale)")
left.set_title("Per call: native against the Java twin (ratio = native / twin)")
left.legend()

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
