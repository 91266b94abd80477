#!/usr/bin/env python3
"""Draws the benchmark report that bench/report.py gathered from JMH: per
Java release, nanoseconds per call by workload, native, twin and floor with
JMH's error bars (ratio native / twin above, with its target and the ratio
before); what each native call asks of the JVM (JNI calls, calls into Java,
native entries; before, as outlines); UrlValidator.isValid throughput by
thread count.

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

releases = list(report["per_call"])
fig = plt.figure(figsize=(16, 5 * max(len(releases), 2)))
grid = fig.add_gridspec(max(len(releases), 2), 2, width_ratios=[3, 2])
sides = (("native", "native", "#c44e52"), ("twin", "Java twin", "#4c72b0"), ("floor", "floor", "#999999"))
width = 0.27
for row, release in enumerate(releases):
    ax = fig.add_subplot(grid[row, 0])
    rows = report["per_call"][release]
    xs = range(len(rows))
    for i, (key, label, colour) in enumerate(sides):
        present = [(x, r[key]) for x, r in zip(xs, rows) if key in r]
        ax.bar([x + (i - 1) * width for x, _ in present], [m["score"] for _, m in present], width,
               yerr=[m["error"] or 0 for _, m in present], capsize=2, label=label, color=colour)
    for x, r in zip(xs, rows):
        top = max(r[k]["score"] for k, _, _ in sides if k in r)
        ratio = r["native_over_twin"]
        label = f"x{ratio['score']:.2f}" + (f" ± {ratio['error']:.2f}" if ratio["error"] is not None else "")
        aim = aims.get(r["workload"])
        if aim:
            label += f"\ntarget x{aim['target']:.1f}, before x{aim['before']['ratio']:.1f}"
        if "native_over_floor" in r:
            label += f"\nnative = floor ({r['floor_what']}) x{r['native_over_floor']['score']:.2f}"
        ax.text(x, top * 1.25, label, ha="center", fontsize=7)
    ax.set_yscale("log")
    ax.set_ylim(top=max(r["native"]["score"] for r in rows) * 20)
    ax.set_xticks(list(xs))
    ax.set_xticklabels([r["workload"].replace("Validator", "V.") for r in rows], rotation=20, ha="right",
                       fontsize=8)
    ax.set_ylabel("ns per call (JMH mean, log scale)")
    s = report["settings"][release]
    ax.set_title(f"Java {s['java']}: native, Java twin and floor per call "
                 f"({s['forks']} forks, {s['warmup']} warm-up, {s['measurement']})", fontsize=10)
    ax.legend(fontsize=8, loc="upper right")

# Counted in a JVM with the jni_census agent; the twin makes none of these.
counts = fig.add_subplot(grid[0, 1])
census = report["census"]
names = list(census)
xs = range(len(names))
kinds = (("jni_calls", "JNI calls", "#8172b2"), ("calls_into_java", "calls into Java", "#55a868"),
         ("native_entries", "native entries", "#ccb974"))
third = 0.8 / len(kinds)
for i, (key, label, colour) in enumerate(kinds):
    values = [census[n][key] for n in names]
    offset = (i - (len(kinds) - 1) / 2) * third
    counts.bar([x + offset for x in xs], values, third, label=label, color=colour)
    for x, value in zip(xs, values):
        counts.text(x + offset, max(value, 0.01) * 1.1, f"{value:.3g}", ha="center", fontsize=7)
    before = [aims[n]["before"][key] if n in aims else 0 for n in names]
    if any(before):
        counts.bar([x + offset for x in xs], before, third, fill=False, edgecolor=colour, linestyle="--",
                   label=f"{label} before")
if names:
    counts.set_yscale("log")
    highest = max([census[n]["jni_calls"] for n in names] + [a["before"]["jni_calls"] for a in aims.values()])
    counts.set_ylim(0.01, max(highest, 1) * 30)
counts.set_xticks(list(xs))
counts.set_xticklabels([n.replace("Validator", "V.") for n in names], rotation=20, ha="right", fontsize=8)
counts.set_ylabel("per native call (log scale)")
counts.set_title("What each native call asks of the JVM", fontsize=10)
counts.legend(fontsize=7, loc="upper center", ncol=3)

scaling = fig.add_subplot(grid[1, 1])
for side, colour in (("native", "#c44e52"), ("twin", "#4c72b0")):
    rows = sorted((t for t in report["threads"] if t["side"] == side), key=lambda t: t["threads"])
    if not rows:
        continue
    gain = rows[-1]["calls_per_second"]["score"] / rows[0]["calls_per_second"]["score"]
    scaling.errorbar([r["threads"] for r in rows], [r["calls_per_second"]["score"] for r in rows],
                     yerr=[r["calls_per_second"]["error"] or 0 for r in rows], marker="o", color=colour, capsize=3,
                     label=f"{'native' if side == 'native' else 'Java twin'}: x{gain:.2f} at {rows[-1]['threads']}")
scaling.set_xscale("log", base=2)
scaling.set_xticks([1, 2, 4, 8])
scaling.set_xticklabels(["1", "2", "4", "8"])
scaling.set_xlabel("threads")
scaling.set_ylabel("UrlValidator.isValid calls per second")
scaling_aim = baseline.get("scaling")
scaling.set_title("Throughput by thread count (first JDK)" + (
    f" (target x{scaling_aim['target']} at {scaling_aim['threads']})" if scaling_aim else ""), fontsize=10)
scaling.legend(fontsize=8)
machine = report["machine"]
fig.suptitle(f"{machine['cpu']}, {machine['cores']} cores (shared with other work)", fontsize=9)
fig.tight_layout()
fig.savefig(out, dpi=100)
