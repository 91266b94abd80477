#!/usr/bin/env python3
"""Checks the bill of materials against the jar it describes.

    check_sbom.py SBOM JAR

The document must be CycloneDX 1.5 JSON whose main component carries the
jar's SHA-256, and name every library the jar bundles (native/...) with its
SHA-256, the compiler, the C++ runtime and the C library, and no library
the jar lacks; every library depends on what built it (Zig, by version and
checksum, or MinGW's libstdc++), and the jar on the JDKs of its classes.
Checks itself first on a planted fault of each kind.
"""
import copy
import hashlib
import json
import sys
import zipfile

PROPERTY = "org.vornix.kelvari:"
NEEDED = ("platform", "path", "compiler", "target", "c-library", "c++-runtime")


def digest(hashes):
    return next((h["content"] for h in hashes if h["alg"] == "SHA-256"), None)


def faults(bom, jar_sha256, libraries):
    """What the document gets wrong about a jar of that hash bundling `libraries` (path -> sha256)."""
    found = []
    if bom.get("bomFormat") != "CycloneDX" or bom.get("specVersion") != "1.5":
        found.append("not a CycloneDX 1.5 document")
    main = bom["metadata"]["component"]
    if digest(main.get("hashes", [])) != jar_sha256:
        found.append("the jar's SHA-256 is not the main component's")
    components = {c["bom-ref"]: c for c in bom.get("components", [])}
    depends = {d["ref"]: d.get("dependsOn", []) for d in bom.get("dependencies", [])}
    named = {}
    for component in components.values():
        properties = {p["name"][len(PROPERTY):]: p["value"] for p in component.get("properties", [])
                      if p["name"].startswith(PROPERTY)}
        if "path" in properties:
            named[properties["path"]] = (component, properties)
    for path, sha in sorted(libraries.items()):
        if path not in named:
            found.append(f"{path}: bundled in the jar, not named")
            continue
        component, properties = named[path]
        if digest(component.get("hashes", [])) != sha:
            found.append(f"{path}: another SHA-256 than the jar's copy")
        missing = [key for key in NEEDED if not properties.get(key)]
        if missing:
            found.append(f"{path}: names no {', '.join(missing)}")
        if path not in depends.get(main["bom-ref"], []):
            found.append(f"{path}: not among the jar's dependencies")
        makers = [components.get(ref, {}) for ref in depends.get(component["bom-ref"], [])]
        zig = [m for m in makers if m.get("name") == "zig"]
        if properties.get("compiler", "").startswith("zig"):
            if not zig or not zig[0].get("version") or len(digest(zig[0].get("hashes", [])) or "") != 64:
                found.append(f"{path}: built by Zig, but no Zig with version and checksum among its dependencies")
            if not any(m.get("name") == "libc++" for m in makers):
                found.append(f"{path}: no libc++ among its dependencies")
        elif path.endswith(".dll") and not any(m.get("name") == "libstdc++" for m in makers):
            found.append(f"{path}: no libstdc++ among its dependencies")
    for path in sorted(set(named) - set(libraries)):
        found.append(f"{path}: named, but not in the jar")
    jdks = [components.get(ref, {}) for ref in depends.get(main["bom-ref"], [])]
    if not any(c.get("name") == "jdk" and c.get("version") for c in jdks):
        found.append("no JDK among the jar's dependencies")
    return found


def self_check(bom, jar_sha256, libraries):
    assert faults(bom, jar_sha256, libraries) == [], "the real document must pass before the planted faults count"
    path = sorted(libraries)[0]
    assert faults(bom, "0" * 64, libraries), "another jar's hash must fail"
    assert faults(bom, jar_sha256, {**libraries, "native/other/lib.so": "0" * 64}), "an unnamed library must fail"
    assert faults(bom, jar_sha256, {**libraries, path: "0" * 64}), "a library's other hash must fail"
    without = {p: s for p, s in libraries.items() if p != path}
    assert faults(bom, jar_sha256, without), "a library the jar lacks must fail"
    stripped = copy.deepcopy(bom)
    for component in stripped["components"]:
        component["properties"] = [p for p in component.get("properties", []) if not p["name"].endswith("c-library")]
    assert faults(stripped, jar_sha256, libraries), "a library without its C library must fail"
    # The host's own build (the sanitizer's) depends on nothing the document
    # names; the fault is planted on a library that does.
    built = [d for d in bom["dependencies"] if d["ref"] in libraries and d.get("dependsOn")]
    if built:
        orphaned = copy.deepcopy(bom)
        next(d for d in orphaned["dependencies"] if d["ref"] == built[0]["ref"])["dependsOn"] = []
        assert faults(orphaned, jar_sha256, libraries), "a library without what built it must fail"


def main(argv):
    if len(argv) != 3:
        raise SystemExit(__doc__)
    with open(argv[1], encoding="utf-8") as f:
        bom = json.load(f)
    with open(argv[2], "rb") as f:
        jar_sha256 = hashlib.sha256(f.read()).hexdigest()
    with zipfile.ZipFile(argv[2]) as jar:
        libraries = {n: hashlib.sha256(jar.read(n)).hexdigest() for n in jar.namelist()
                     if n.startswith("native/") and not n.endswith("/")}
    if not libraries:
        raise SystemExit(f"{argv[2]}: bundles no library")
    problems = faults(bom, jar_sha256, libraries)
    for problem in problems:
        print(problem)
    if problems:
        return 1
    self_check(bom, jar_sha256, libraries)
    print(f"{argv[1]}: names the jar and its {len(libraries)} libraries: {', '.join(sorted(libraries))}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
