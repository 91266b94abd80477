#!/usr/bin/env python3
"""Writes the CycloneDX 1.5 bill of materials of native_library.jar.

    sbom.py --jar JAR --pom POM --libraries TSV --date-file FILE
            --jdk HOME [--jdk HOME ...] --output FILE

For each library the jar bundles (a line of TSV: platform, path in the jar,
how it was built - zig, mingw or host -, the compiler, the target), it names
the compiler that built it (Zig with the npm package and checksum that
scripts/setup-zig.sh pins), the C++ runtime linked into it, and the C
library it needs; and the JDKs that compiled the jar's classes. Written from
the build's own files alone, dated with the commit (DATE_FILE): the same
jar gives the same bytes.
"""
import argparse
import hashlib
import json
import re
import subprocess
import uuid
import xml.etree.ElementTree as ElementTree
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PROPERTY = "org.vornix.kelvari:"


def sha256(data):
    return [{"alg": "SHA-256", "content": hashlib.sha256(data).hexdigest()}]


def first_line(command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout.splitlines()[0]


def zig_tools(zig):
    """Zig's component, and the version of the clang (and so libc++) it carries."""
    version = first_line([zig, "version"])
    # A development build says its commit after a '+'; the package is named without it.
    release = version.split("+")[0]
    package, checksum = subprocess.run(["bash", str(ROOT / "scripts/setup-zig.sh"), "--checksum", release],
                                       check=True, capture_output=True, text=True).stdout.split()
    clang = re.search(r"clang version (\S+)", first_line([zig, "cc", "--version"])).group(1)
    component = {
        "type": "application", "bom-ref": f"zig@{version}", "name": "zig", "version": version,
        "scope": "excluded",
        "hashes": [{"alg": "SHA-256", "content": checksum}],
        "externalReferences": [{"type": "distribution", "url": f"https://registry.npmjs.org/{package}",
                                "comment": "npm package unpacked by scripts/setup-zig.sh; the hash is its tarball's"}],
    }
    return component, clang


def debian_package(path):
    """The Debian package, with its version, that installed the file at `path`, or None."""
    try:
        owner = subprocess.run(["dpkg-query", "-S", str(Path(path).resolve())], check=True,
                               capture_output=True, text=True).stdout.split(":")[0]
        version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", owner], check=True,
                                 capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    return f"{owner} {version}"


def c_library(target):
    """The C library a Zig target triple links against, as a user must have it."""
    glibc = re.search(r"-linux-gnu\.([0-9.]+)$", target)
    if glibc:
        return f"glibc {glibc.group(1)} or later"
    if target.endswith("-linux-musl"):
        return "musl"
    macos = re.search(r"-macos\.([0-9.]+)$", target)
    if macos:
        return f"macOS {macos.group(1)} or later (libSystem)"
    raise SystemExit(f"sbom.py: no C library known for the target {target}")


def describe(kind, compiler, target, components):
    """The properties of one library and the refs of what went into it; adds those to components."""
    if kind == "zig":
        zig, clang = zig_tools(compiler)
        runtime = {"type": "library", "bom-ref": f"libc++@{clang}+zig@{zig['version']}", "name": "libc++",
                   "group": "org.llvm", "version": clang,
                   "description": f"LLVM's libc++ and libc++abi as Zig {zig['version']} builds them, linked statically"}
        components[zig["bom-ref"]] = zig
        components[runtime["bom-ref"]] = runtime
        return {"compiler": f"zig {zig['version']} (clang {clang})", "target": target,
                "c-library": c_library(target), "c++-runtime": f"libc++ {clang}, static"}, \
            [zig["bom-ref"], runtime["bom-ref"]]
    gcc = first_line([compiler, "-dumpfullversion"])
    if kind == "mingw":
        package = debian_package(compiler) or "MinGW-w64"
        runtime = {"type": "library", "bom-ref": f"libstdc++@{gcc}-mingw-w64", "name": "libstdc++",
                   "group": "org.gnu.gcc", "version": gcc,
                   "description": f"GCC's libstdc++, libgcc and winpthreads of {package} (POSIX threads), "
                                  "linked statically"}
        components[runtime["bom-ref"]] = runtime
        return {"compiler": f"{Path(compiler).name} {gcc}", "target": target,
                "c-library": "Windows: KERNEL32.dll and msvcrt.dll", "c++-runtime": f"libstdc++ {gcc}, static"}, \
            [runtime["bom-ref"]]
    if kind == "host":
        return {"compiler": f"{Path(compiler).name} {gcc}", "target": target,
                "c-library": "the build host's glibc", "c++-runtime": f"the host's libstdc++ {gcc}, shared"}, []
    raise SystemExit(f"sbom.py: unknown kind of build {kind}")


def jdk_component(home):
    release = dict(re.findall(r'^(\w+)="?([^"\n]*)"?$', Path(home, "release").read_text(), re.M))
    version = release["JAVA_VERSION"]
    vendor = release.get("IMPLEMENTOR", "")
    return {"type": "application", "bom-ref": f"jdk@{version}", "name": "jdk", "version": version,
            "publisher": vendor, "scope": "excluded",
            "description": f"{vendor} JDK {version}: javac compiled the jar's classes"}


def main():
    parser = argparse.ArgumentParser()
    for option in ("jar", "pom", "libraries", "date-file", "output"):
        parser.add_argument(f"--{option}", required=True)
    parser.add_argument("--jdk", action="append", required=True)
    args = parser.parse_args()
    # The jar's coordinates, as its pom gives them.
    pom = ElementTree.parse(args.pom).getroot()
    maven = "{http://maven.apache.org/POM/4.0.0}"
    args.group, args.name, args.version = (pom.findtext(maven + tag) for tag in ("groupId", "artifactId", "version"))

    jar = Path(args.jar).read_bytes()
    with zipfile.ZipFile(args.jar) as archive:
        entries = {name: archive.read(name) for name in archive.namelist() if name.startswith("native/")}
    components = {}
    libraries = []
    dependencies = []
    for line in Path(args.libraries).read_text().splitlines():
        platform, entry, kind, compiler, target = line.split("\t")
        if entry not in entries:
            raise SystemExit(f"sbom.py: {entry} is not in {args.jar}")
        properties, used = describe(kind, compiler, target, components)
        ref = entry
        libraries.append({
            "type": "library", "bom-ref": ref, "name": Path(entry).name, "version": args.version,
            "description": f"the JNI library for {platform}",
            "hashes": sha256(entries[entry]),
            "properties": [{"name": PROPERTY + "platform", "value": platform},
                           {"name": PROPERTY + "path", "value": entry}]
                          + [{"name": PROPERTY + k, "value": v} for k, v in properties.items()],
        })
        dependencies.append({"ref": ref, "dependsOn": used})
    jdks = [jdk_component(home) for home in args.jdk]
    for jdk in jdks:
        components[jdk["bom-ref"]] = jdk

    purl = f"pkg:maven/{args.group}/{args.name}@{args.version}?type=jar"
    digest = hashlib.sha256(jar).hexdigest()
    bom = {
        "bomFormat": "CycloneDX",
        "specVersion": "1.5",
        # Derived from the jar, so the same jar gives the same document.
        "serialNumber": f"urn:uuid:{uuid.uuid5(uuid.NAMESPACE_URL, purl + '#' + digest)}",
        "version": 1,
        "metadata": {
            "timestamp": Path(args.date_file).read_text().strip(),
            "component": {"type": "library", "bom-ref": purl, "group": args.group, "name": args.name,
                          "version": args.version, "purl": purl, "hashes": sha256(jar),
                          "licenses": [{"license": {"id": "MIT"}}]},
        },
        "components": libraries + [components[ref] for ref in sorted(components)],
        "dependencies": [{"ref": purl, "dependsOn": [lib["bom-ref"] for lib in libraries]
                          + [jdk["bom-ref"] for jdk in jdks]}] + dependencies,
    }
    Path(args.output).write_text(json.dumps(bom, indent=2, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
