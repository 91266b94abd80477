#!/usr/bin/env python3
"""Writes the benchmark corpora (deterministic): realistic URLs, host names and
IP literals, mostly valid with a share of the usual mistakes."""
import random
from pathlib import Path

rng = random.Random(20261214)
out = Path(__file__).resolve().parent.parent / "corpus"

words = ("shop news mail api cdn static img blog docs help login account search maps video music"
         " cloud data files store app web portal media forum wiki dev status pay travel health").split()
brands = ("example acme globex initech umbrella hooli stark wayne wonka contoso fabrikam northwind"
          " tailspin adventure litware proseware fourth coffee alpine blue margie woodgrove").split()
tlds = "com org net de uk fr io co info biz nl it es ru jp br au ca ch se pl in eu us me tv app dev cloud shop".split()
bad_tlds = "invalidtld zz qq corp lan internal".split()
idn_hosts = ["bücher.de", "müller.ch", "straße.de", "пример.рф", "例え.jp", "café.fr", "xn--bcher-kva.de", "日本語.jp"]


def host():
    r = rng.random()
    if r < 0.04:
        return rng.choice(idn_hosts)
    if r < 0.08:
        return ".".join(str(rng.randint(1, 254)) for _ in range(4))
    if r < 0.10:
        return "[" + rng.choice(["::1", "2001:db8::1", "fe80::1:2", "::ffff:192.168.1.1", "2001:db8:0:0:1:0:0:1"]) + "]"
    labels = [rng.choice(brands)]
    if rng.random() < 0.6:
        labels.insert(0, rng.choice(["www"] + words))
    if rng.random() < 0.15:
        labels.insert(0, rng.choice(words))
    tld = rng.choice(tlds)
    if tld in ("uk", "au", "jp", "br") and rng.random() < 0.7:
        labels.append("co")
    labels.append(tld)
    return ".".join(labels)


def path():
    n = rng.choice([0, 0, 1, 1, 2, 2, 3, 4])
    parts = [rng.choice(words + brands + ["index.html", "a-b_c", "2026", "v1", "item%20one"]) for _ in range(n)]
    p = "/" + "/".join(parts)
    if rng.random() < 0.3 and n:
        p += rng.choice([".html", ".php", "/", ".json"])
    return p if n or rng.random() < 0.5 else ""


def query():
    if rng.random() < 0.6:
        return ""
    pairs = [f"{rng.choice(words)}={rng.choice(words + ['1', '42', 'true', 'a%2Fb'])}" for _ in range(rng.randint(1, 4))]
    return "?" + "&".join(pairs)


def url():
    scheme = rng.choices(["https", "http", "ftp", "HTTPS"], [60, 30, 5, 2])[0]
    port = rng.choice([""] * 12 + [":8080", ":443", ":21", ":3000"])
    user = "user:secret@" if rng.random() < 0.03 else ""
    frag = "#" + rng.choice(words) if rng.random() < 0.1 else ""
    return f"{scheme}://{user}{host()}{port}{path()}{query()}{frag}"


def broken(u):
    kind = rng.randrange(9)
    if kind == 0:
        return u.replace("://", ":/", 1)
    if kind == 1:
        return u.replace("://", "://" + rng.choice(brands) + "." + rng.choice(bad_tlds) + "/", 1)
    if kind == 2:
        return u + " " + rng.choice(words)
    if kind == 3:
        return rng.choice(["mailto:", "javascript:", "file:", "gopher://"]) + rng.choice(brands) + ".com"
    if kind == 4:
        return u.split("//", 1)[0] + "//" + rng.choice(brands) + ".com:" + str(rng.randint(65536, 99999))
    if kind == 5:
        return u.rstrip("/") + "/a//b"
    if kind == 6:
        return u.rstrip("/") + "/../../etc"
    if kind == 7:
        return u.replace(".", "_", 1)
    return rng.choice(brands) + "." + rng.choice(tlds) + path()


def write(name, lines):
    (out / name).write_text("\n".join(lines) + "\n", encoding="utf-8")


urls = [url() if rng.random() < 0.8 else broken(url()) for _ in range(3000)]
write("urls.txt", urls)

hosts = []
for _ in range(2000):
    h = host().strip("[]")
    r = rng.random()
    if r < 0.05:
        h = h + "."
    elif r < 0.10:
        h = rng.choice(brands) + "." + rng.choice(bad_tlds)
    elif r < 0.13:
        h = "-" + h
    elif r < 0.15:
        h = "localhost"
    elif r < 0.18:
        h = h.upper()
    hosts.append(h)
write("hosts.txt", hosts)


def ipv6():
    groups = [format(rng.randrange(0, 0x10000), "x") for _ in range(8)]
    r = rng.random()
    if r < 0.4:
        i = rng.randrange(1, 7)
        return ":".join(groups[:i]) + "::" + ":".join(groups[i + 2:])
    if r < 0.5:
        return "::ffff:" + ".".join(str(rng.randint(0, 255)) for _ in range(4))
    if r < 0.55:
        return "fe80::" + groups[0] + "%eth0"
    if r < 0.6:
        return "2001:db8::/" + str(rng.choice([32, 48, 64, 129]))
    return ":".join(groups)


ips = []
for _ in range(2000):
    if rng.random() < 0.5:
        ip = ".".join(str(rng.choice([rng.randint(0, 255), rng.randint(0, 255), rng.randint(0, 300)])) for _ in range(4))
        if rng.random() < 0.05:
            ip = "0" + ip
    else:
        ip = ipv6()
        if rng.random() < 0.05:
            ip = ip.replace(":", ":::", 1)
    ips.append(ip)
write("ips.txt", ips)
