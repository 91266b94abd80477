#!/usr/bin/env python3
"""Gathers what scripts/bench.sh measured into one report: JMH's JSON files
(jmh-per-call-<release>.json, jmh-large.json, jmh-cold.json,
jmh-threads-<n>.json), the JNI census (census.tsv) and the virtual-thread
figures (vthreads-<release>.txt) of a results folder. Writes latest.json
(which bench/plot.py draws) and latest.md (the tables of docs/performance.md)
into that folder, and prints the tables.

Usage: report.py RESULTS_DIR [BASELINE.json]"""
import glob
import json
import math
import os
import re
import sys

# The benchmark methods' prefixes, in the table's order, and the floor each names.
WORKLOADS = [
    ("urlIsValid", "UrlValidator.isValid", "URI parse + expression matches"),
    ("domainIsValid", "DomainValidator.isValid", None),
    ("isValidTld", "DomainValidator.isValidTld", "its reads"),
    ("unicodeToAscii", "DomainValidator.unicodeToASCII", "String in, read, out"),
    ("inetIsValid", "InetAddressValidator.isValid", "crossing"),
    ("regexMatch", "RegexValidator.match", "its calls into Java"),
]

results = sys.argv[1]
baseline = json.load(open(sys.argv[2], encoding="utf-8")) if len(sys.argv) > 2 else {"workloads": {}}


def load(name):
    path = os.path.join(results, name)
    return json.load(open(path, encoding="utf-8")) if os.path.exists(path) else []


def by_method(entries):
    return {e["benchmark"].rsplit(".", 1)[1]: e for e in entries}


def metric(entry, name=None):
    m = entry["primaryMetric"] if name is None else entry["secondaryMetrics"].get(name)
    if m is None:
        return None
    error = m["scoreError"]
    return {"score": m["score"], "error": None if error == "NaN" else error, "unit": m["scoreUnit"]}


def ratio(a, b):
    """a / b, with the error of each (JMH's 99.9% half-widths) carried over, to first order."""
    r = a["score"] / b["score"]
    if a["error"] is None or b["error"] is None:
        return {"score": r, "error": None}
    return {"score": r, "error": r * math.hypot(a["error"] / a["score"], b["error"] / b["score"])}


report = {"machine": {}, "settings": {}, "per_call": {}, "census": {}, "large_ms": [], "cold_ms": [],
          "threads": [], "virtual_threads": {}}
try:
    cpu = next(l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name"))
except (OSError, StopIteration):
    cpu = "unknown"
report["machine"] = {"cpu": cpu, "cores": os.cpu_count()}

for path in sorted(glob.glob(os.path.join(results, "jmh-per-call-*.json"))):
    release = re.search(r"jmh-per-call-(\d+)\.json$", path).group(1)
    entries = json.load(open(path, encoding="utf-8"))
    methods = by_method(entries)
    first = entries[0]
    report["settings"][release] = {"java": first["vmVersion"], "forks": first["forks"],
                                   "warmup": f"{first['warmupIterations']} x {first['warmupTime']}",
                                   "measurement": f"{first['measurementIterations']} x {first['measurementTime']}"}
    rows = []
    for prefix, workload, floor_what in WORKLOADS:
        sides = {side: methods.get(f"{prefix}_{side}") for side in ("native", "twin", "floor")}
        if sides["native"] is None or sides["twin"] is None:
            continue
        row = {"workload": workload}
        for side, entry in sides.items():
            if entry is not None:
                row[side] = metric(entry)
                row[side + "_alloc_bytes"] = metric(entry, "gc.alloc.rate.norm")
        row["native_over_twin"] = ratio(row["native"], row["twin"])
        if "floor" in row:
            row["floor_what"] = floor_what
            row["native_over_floor"] = ratio(row["native"], row["floor"])
            row["floor_over_twin"] = ratio(row["floor"], row["twin"])
        rows.append(row)
    report["per_call"][release] = rows

census_path = os.path.join(results, "census.tsv")
if os.path.exists(census_path):
    for line in open(census_path, encoding="utf-8"):
        name, jni, java, entries = line.rstrip("\n").split("\t")
        report["census"][name] = {"jni_calls": float(jni), "calls_into_java": float(java),
                                  "native_entries": float(entries)}

large = by_method(load("jmh-large.json"))
for prefix, workload, _ in WORKLOADS:
    if f"{prefix}_native" in large:
        n, t = metric(large[f"{prefix}_native"]), metric(large[f"{prefix}_twin"])
        report["large_ms"].append({"workload": workload, "native": n, "twin": t, "native_over_twin": ratio(n, t)})
for name, e in by_method(load("jmh-cold.json")).items():
    p = e["primaryMetric"]["scorePercentiles"]
    report["cold_ms"].append({"what": name, "min": p["0.0"], "median": p["50.0"], "max": p["100.0"],
                              "forks": e["forks"], "java": e["vmVersion"]})
for path in sorted(glob.glob(os.path.join(results, "jmh-threads-*.json")),
                   key=lambda p: int(re.search(r"(\d+)\.json$", p).group(1))):
    for e in json.load(open(path, encoding="utf-8")):
        side = e["benchmark"].rsplit("_", 1)[1]
        report["threads"].append({"side": side, "threads": e["threads"], "calls_per_second": metric(e)})
for path in sorted(glob.glob(os.path.join(results, "vthreads-*.txt"))):
    release = re.search(r"vthreads-(\d+)\.txt$", path).group(1)
    report["virtual_threads"][release] = open(path, encoding="utf-8").read().splitlines()

json.dump(report, open(os.path.join(results, "latest.json"), "w", encoding="utf-8"), indent=1)


def pm(m, digits=0):
    if m is None:
        return ""
    text = f"{m['score']:,.{digits}f}"
    return text + (f" ± {m['error']:,.{digits}f}" if m["error"] is not None else "")


lines = []
aims = baseline.get("workloads", {})
for release, rows in report["per_call"].items():
    s = report["settings"][release]
    lines.append(f"Java {s['java']}: {s['forks']} forks, warm-up {s['warmup']}, measurement {s['measurement']}; "
                 "ns per call, mean ± JMH's 99.9% error; allocation in bytes per call (-prof gc)")
    lines.append("")
    lines.append("| workload | native ns | twin ns | native / twin | target | floor ns | floor / twin "
                 "| native / floor | native B/call | twin B/call |")
    lines.append("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for r in rows:
        aim = aims.get(r["workload"], {}).get("target")
        bytes_per_call = [r.get(k) for k in ("native_alloc_bytes", "twin_alloc_bytes")]
        lines.append("| `{}` | {} | {} | {} | {} | {} | {} | {} | {} | {} |".format(
            r["workload"], pm(r["native"]), pm(r["twin"]), pm(r["native_over_twin"], 2),
            "" if aim is None else f"{aim:.1f}", pm(r.get("floor")), pm(r.get("floor_over_twin"), 2),
            pm(r.get("native_over_floor"), 2), *("" if b is None else f"{b['score']:,.0f}" for b in bytes_per_call)))
    lines.append("")
if report["census"]:
    lines.append("Per native call, counted over the corpus by the jni_census agent")
    lines.append("")
    lines.append("| workload | JNI calls | calls into Java | native entries |")
    lines.append("|---|---:|---:|---:|")
    for name, c in report["census"].items():
        lines.append(f"| `{name}` | {c['jni_calls']:.1f} | {c['calls_into_java']:.2f} | {c['native_entries']:.2f} |")
    lines.append("")
if report["large_ms"]:
    lines.append("1 MB inputs, ms per call")
    lines.append("")
    lines.append("| workload | native ms | twin ms | native / twin |")
    lines.append("|---|---:|---:|---:|")
    for r in report["large_ms"]:
        lines.append(f"| `{r['workload']}` | {pm(r['native'], 2)} | {pm(r['twin'], 2)} | "
                     f"{pm(r['native_over_twin'], 2)} |")
    lines.append("")
if report["cold_ms"]:
    c = report["cold_ms"][0]
    lines.append(f"One-time costs in cold JVMs, ms (Java {c['java']}, {c['forks']} forks, one shot each)")
    lines.append("")
    lines.append("| what | median | least | most |")
    lines.append("|---|---:|---:|---:|")
    for c in report["cold_ms"]:
        lines.append(f"| {c['what']} | {c['median']:.1f} | {c['min']:.1f} | {c['max']:.1f} |")
    lines.append("")
if report["threads"]:
    lines.append("UrlValidator.isValid calls per second by thread count")
    lines.append("")
    lines.append("| threads | native | twin |")
    lines.append("|---:|---:|---:|")
    counts = sorted({t["threads"] for t in report["threads"]})
    for n in counts:
        cells = {t["side"]: t["calls_per_second"] for t in report["threads"] if t["threads"] == n}
        lines.append(f"| {n} | {pm(cells.get('native'))} | {pm(cells.get('twin'))} |")
    lines.append("")
for release, text in report["virtual_threads"].items():
    lines.append(f"Virtual threads, Java {release}:")
    lines.append("")
    lines.extend("    " + t for t in text)
    lines.append("")
open(os.path.join(results, "latest.md"), "w", encoding="utf-8").write("\n".join(lines))
print("\n".join(lines))
