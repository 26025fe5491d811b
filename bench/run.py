#!/usr/bin/env python3
"""Side-by-side benchmark: our installer against the NSIS peer and the limit.

Builds the three payloads (bench-payload, fixed seed), our installer and the
peer's installer of each, then runs all of them silently under Wine in one
interleaved series: a private prefix, a persistent wineserver, a process that
holds Wine's desktop for the whole series, the target folder and the
Uninstall key removed before every run, one warm-up round (which also checks
every installed byte against the payload), then the measured rounds. Prints
the table and writes it, with the raw figures, to build/bench/.

Only ratios within one series are meant to be compared: absolute times drift
by about ten per cent between series minutes apart.
"""
import argparse
import hashlib
import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import threading
import time
from pathlib import Path

TOP = Path(__file__).resolve().parent.parent
BUILD = TOP / "build"
OUT = BUILD / "bench"
PAYLOAD = OUT / "payload"
PREFIX = OUT / "wineprefix"
BUILDER = BUILD / "bin" / "palisade-build"
ENGINE = BUILD / "bin" / "palisade-setup.exe"
GENERATOR = BUILD / "native" / "bench" / "bench-payload"
LIMIT = BUILD / "win" / "bench" / "bench-limit.exe"
DESKTOP = BUILD / "win" / "bench" / "bench-desktop.exe"
PEER_SCRIPT = TOP / "bench" / "peer.nsi"

UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
MiB = 1 << 20
BLOCK_SIZE = MiB  # the builder's default block size
SAMPLE_SECONDS = 0.005

# name, payload parts, description
PAYLOADS = [
    ("P1", ["small", "large"], "2,000 small files + 4 x 64 MiB"),
    ("P2", ["large"], "4 x 64 MiB"),
    ("P3", ["small"], "2,000 small files (1-64 KiB, 40 folders)"),
]
CONTESTANTS = ["ours", "nsis", "limit"]
LABELS = {"ours": "ours", "nsis": "NSIS", "limit": "limit"}


def wine_environment():
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env["WINEPREFIX"] = str(PREFIX)
    env["WINEDEBUG"] = "-all"
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    return env


ENV = wine_environment()


def run_quietly(command, **options):
    return subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=ENV, **options)


def unix_path(windows_path):
    drive, rest = windows_path.split(":", 1)
    assert drive.upper() == "C"
    return PREFIX / "drive_c" / rest.strip("\\").replace("\\", "/")


def payload_files(parts):
    """Relative path -> size, as the installers lay the files out."""
    files = {}
    for part in parts:
        base = PAYLOAD / part
        for path in base.rglob("*"):
            if path.is_file():
                files[path.relative_to(base).as_posix()] = path.stat().st_size
    return files


def make_payload():
    stamp = PAYLOAD / ".complete"
    if stamp.exists():
        return
    shutil.rmtree(PAYLOAD, ignore_errors=True)
    subprocess.run([str(GENERATOR), str(PAYLOAD)], check=True)
    stamp.write_text("bench-payload\n")


def timed(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def build_installers(builds):
    """Our installer and the peer's for each payload; build times (median)."""
    installers = {}
    for name, parts, _ in PAYLOADS:
        project = OUT / f"{name}.toml"
        lines = [
            "[product]",
            f'name = "Bench {name}"',
            'version = "1.0.0"',
            'publisher = "Palisade Bench"',
            "[install]",
            f'directory = "Bench {name}"',
            # Like the peer's silent installation: an uninstaller and its key,
            # no shortcut and no window (the full-screen background window
            # would also need a display).
            "[uninstall]",
            "start_menu_shortcut = false",
            "[ui.background]",
            "show = false",
        ]
        for part in parts:
            lines += ["[[files]]", f'source = "{(PAYLOAD / part).as_posix()}/**"']
        project.write_text("\n".join(lines) + "\n")
        ours = OUT / f"ours-{name}.exe"
        peer = OUT / f"nsis-{name}.exe"
        ours_times = [timed([str(BUILDER), str(project), "-q", "-o", str(ours)]) for _ in range(builds)]
        defines = [f"-D{part.upper()}={PAYLOAD / part}" for part in parts]
        peer_command = ["makensis", "-V1", f"-DNAME=Bench NSIS {name}", f"-DOUTFILE={peer}", *defines,
                        str(PEER_SCRIPT)]
        peer_times = [timed(peer_command) for _ in range(builds)]
        installers[name] = {
            "ours": {"file": ours, "build": statistics.median(ours_times)},
            "nsis": {"file": peer, "build": statistics.median(peer_times)},
            "limit": {"file": ours, "build": None},
        }
    return installers


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


class Case:
    def __init__(self, payload, parts, contestant, installer):
        self.payload = payload
        self.contestant = contestant
        self.installer = installer
        self.target = f"C:\\bench\\{contestant}-{payload}"
        self.files = payload_files(parts)
        self.bytes = sum(self.files.values())
        self.largest = max(self.files.values())
        if contestant == "ours":
            self.command = ["wine", str(installer), "/a", f"/d:{self.target}"]
            self.key = UNINSTALL_KEY + f"Bench {payload}"
        elif contestant == "nsis":
            self.command = ["wine", str(installer), "/S", f"/D={self.target}"]
            self.key = UNINSTALL_KEY + f"Bench NSIS {payload}"
        else:
            self.command = ["wine", str(LIMIT), windows_path(installer), self.target]
            self.key = None
        self.runs = []

    def clean(self):
        shutil.rmtree(unix_path(self.target), ignore_errors=True)
        if self.key:
            run_quietly(["wine", "reg", "delete", self.key, "/f"])

    def run(self):
        """Wall time, peak private memory (sampled RssAnon) and peak RSS."""
        peak = {"anon": 0}
        start = time.perf_counter()
        process = subprocess.Popen(self.command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=ENV)
        done = threading.Event()

        def sample():
            status = f"/proc/{process.pid}/status"
            while not done.is_set():
                try:
                    with open(status) as f:
                        for line in f:
                            if line.startswith("RssAnon:"):
                                peak["anon"] = max(peak["anon"], int(line.split()[1]) * 1024)
                                break
                except OSError:
                    return
                time.sleep(SAMPLE_SECONDS)

        sampler = threading.Thread(target=sample)
        sampler.start()
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
        done.set()
        sampler.join()
        code = os.waitstatus_to_exitcode(status)
        expected = 1 if self.contestant == "ours" else 0  # the engine ends every installation with 1
        if code != expected:
            sys.exit(f"{self.contestant} {self.payload}: exit code {code}")
        return {"wall": wall, "private": peak["anon"], "rss": usage.ru_maxrss * 1024}

    def check(self, thorough):
        """Every payload file is there with its size (and, thorough, its bytes)."""
        target = unix_path(self.target)
        for relative, size in self.files.items():
            path = target / relative
            if not path.is_file() or path.stat().st_size != size:
                sys.exit(f"{self.contestant} {self.payload}: {relative} missing or of the wrong size")
        if thorough:
            for relative in self.files:
                if digest(target / relative) != payload_digest(relative):
                    sys.exit(f"{self.contestant} {self.payload}: {relative} differs from the payload")


def digest(path):
    h = hashlib.sha1()
    with open(path, "rb") as f:
        for piece in iter(lambda: f.read(1 << 20), b""):
            h.update(piece)
    return h.digest()


PAYLOAD_DIGESTS = {}


def payload_digest(relative):
    if relative not in PAYLOAD_DIGESTS:
        source = next(PAYLOAD / part / relative for part in ("small", "large") if (PAYLOAD / part / relative).is_file())
        PAYLOAD_DIGESTS[relative] = digest(source)
    return PAYLOAD_DIGESTS[relative]


def start_wine():
    if not (PREFIX / "system.reg").exists():
        shutil.rmtree(PREFIX, ignore_errors=True)
        run_quietly(["wineboot", "-i"])
    run_quietly(["wineserver", "-k"])
    run_quietly(["wineserver", "-p"])
    holder = subprocess.Popen(["wine", str(DESKTOP)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              env=ENV)
    run_quietly(["wine", "cmd", "/c", "exit"])
    time.sleep(1)
    return holder


def stop_wine(holder):
    holder.kill()
    holder.wait()
    run_quietly(["wineserver", "-k"])


def series(cases, rounds):
    for number in range(rounds + 1):
        warm_up = number == 0
        print("warm-up" if warm_up else f"round {number}/{rounds}", flush=True)
        for case in cases:
            case.clean()
            result = case.run()
            case.check(thorough=warm_up)
            if not warm_up:
                case.runs.append(result)
    for case in cases:
        case.clean()


def machine():
    cpu = ""
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    wine = subprocess.run(["wine", "--version"], capture_output=True, text=True, env=ENV).stdout.strip()
    nsis = subprocess.run(["makensis", "-VERSION"], capture_output=True, text=True).stdout.strip()
    with open("/etc/debian_version") as f:
        debian = f.read().strip()
    memory = os.sysconf("SC_PAGE_SIZE") * os.sysconf("SC_PHYS_PAGES") / (1 << 30)
    return (f"{cpu}, {os.cpu_count()} cores, {memory:.0f} GiB, Debian {debian}, Linux {platform.release()}, "
            f"{wine}, NSIS {nsis}")


def summarise(case):
    walls = [r["wall"] for r in case.runs]
    median = statistics.median(walls)
    return {
        "wall": median,
        "min": min(walls),
        "max": max(walls),
        "rate": case.bytes / 1e6 / median,
        "private": max(r["private"] for r in case.runs),
        "rss": max(r["rss"] for r in case.runs),
    }


def table(cases, installers, rounds, description):
    by = {(c.payload, c.contestant): c for c in cases}
    lines = [
        f"{description}; {rounds} interleaved rounds after a warm-up; medians.",
        "",
        "| payload | installer | size MB | build s | install s: median (min-max) | MB/s | peak private MiB "
        "| peak RSS MiB |",
        "|---|---|---:|---:|---:|---:|---:|---:|",
    ]
    figures = {}
    for name, _, _ in PAYLOADS:
        for contestant in CONTESTANTS:
            case = by[(name, contestant)]
            s = figures[(name, contestant)] = summarise(case)
            built = installers[name][contestant]
            size = f"{built['file'].stat().st_size / 1e6:.1f}" if contestant != "limit" else "(ours)"
            build = f"{built['build']:.2f}" if built["build"] is not None else "-"
            lines.append(
                f"| {name} | {LABELS[contestant]} | {size} | {build} | {s['wall']:.2f} ({s['min']:.2f}-{s['max']:.2f}) "
                f"| {s['rate']:.1f} | {s['private'] / MiB:.1f} | {s['rss'] / MiB:.1f} |")
    lines += [
        "",
        "| payload | MB | throughput ours/NSIS (target >= 1.5) | ours/limit | build speed makensis/ours "
        "| peak private ours (target) |",
        "|---|---:|---:|---:|---:|---:|",
    ]
    for name, _, what in PAYLOADS:
        ours, peer, limit = (figures[(name, c)] for c in CONTESTANTS)
        case = by[(name, "ours")]
        target = case.largest + 2 * BLOCK_SIZE + 16 * MiB
        met = "met" if ours["private"] <= target else "not met"
        speed = installers[name]["nsis"]["build"] / installers[name]["ours"]["build"]
        lines.append(
            f"| {name}: {what} | {case.bytes / 1e6:.0f} | {peer['wall'] / ours['wall']:.2f} "
            f"| {limit['wall'] / ours['wall']:.2f} | {speed:.1f} "
            f"| {ours['private'] / MiB:.1f} MiB (<= {target / MiB:.1f}: {met}) |")
    engine = ENGINE.stat().st_size
    lines += ["", f"Engine stub: {engine:,} bytes ({engine / 1024:.0f} KiB)."]
    return "\n".join(lines), figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true", help="a short series (3 rounds, one build each)")
    parser.add_argument("--rounds", type=int, help="measured rounds (default 10, quick 3)")
    options = parser.parse_args()
    rounds = options.rounds or (3 if options.quick else 10)
    builds = 1 if options.quick else 3

    OUT.mkdir(parents=True, exist_ok=True)
    print("payloads", flush=True)
    make_payload()
    print("building the installers", flush=True)
    installers = build_installers(builds)
    cases = [Case(name, parts, contestant, installers[name][contestant]["file"])
             for name, parts, _ in PAYLOADS for contestant in CONTESTANTS]
    description = machine()
    holder = start_wine()
    try:
        series(cases, rounds)
    finally:
        stop_wine(holder)

    text, figures = table(cases, installers, rounds, description)
    print()
    print(text)
    (OUT / "results.md").write_text(text + "\n")
    raw = {f"{c.payload} {c.contestant}": c.runs for c in cases}
    (OUT / "results.json").write_text(json.dumps({"machine": description, "runs": raw}, indent=1) + "\n")


if __name__ == "__main__":
    main()
