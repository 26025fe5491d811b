#!/usr/bin/env python3
"""Large products, built with the real builder and installed under Wine.

Kept out of `make test` (they need about 7 GB of disk and a few minutes):
- an incompressible file of 1 GiB, the largest a record may hold;
- about 2.08 GB of incompressible files, close to the largest image the
  loader maps, once with the data read from the image and once from the file;
- a product beyond that image size, which the builder refuses.

Each installation must end with every byte in place (its SHA-1), the Uninstall
key written (the installation ran to its end) and the engine's peak private
memory within the largest file + 2 blocks + 16 MiB. Files are removed as soon
as a case no longer needs them.
"""
import hashlib
import os
import random
import shutil
import subprocess
import sys
import threading
import time
from pathlib import Path

TOP = Path(__file__).resolve().parent.parent.parent
WORK = TOP / "build" / "large"
PREFIX = TOP / "build" / "wineprefix-large"
BUILDER = TOP / "build" / "bin" / "palisade-build"
MiB = 1 << 20
GiB = 1 << 30
BLOCK_SIZE = MiB
PIECE = 16 * MiB
UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
NEEDED_FREE = 7 * 10**9

ENV = dict(os.environ, WINEPREFIX=str(PREFIX), WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
ENV.pop("DISPLAY", None)


def quietly(command):
    return subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=ENV)


def write_random(path, size, seed):
    """An incompressible file from a fixed seed; returns its SHA-1."""
    path.parent.mkdir(parents=True, exist_ok=True)
    source = random.Random(seed)
    digest = hashlib.sha1()
    with open(path, "wb") as f:
        left = size
        while left:
            piece = source.randbytes(min(PIECE, left))
            digest.update(piece)
            f.write(piece)
            left -= len(piece)
    return digest.hexdigest()


def sha1(path):
    digest = hashlib.sha1()
    with open(path, "rb") as f:
        for piece in iter(lambda: f.read(PIECE), b""):
            digest.update(piece)
    return digest.hexdigest()


def project(folder, name, from_file):
    text = (f'[product]\nname = "{name}"\nversion = "1.0.0"\npublisher = "Palisade Tests"\n'
            f'[install]\ndirectory = "{name}"\ndata_from_file = {"true" if from_file else "false"}\n'
            # Headless: no full-screen background window, which needs a display.
            f'[ui.background]\nshow = false\n'
            f'[[files]]\nsource = "src/**"\n')
    path = folder / "project.toml"
    path.write_text(text)
    return path


def build(folder, name, from_file):
    output = folder / "setup.exe"
    started = time.perf_counter()
    result = subprocess.run([str(BUILDER), str(project(folder, name, from_file)), "-q", "-o", str(output)],
                            capture_output=True, text=True)
    return result, output, time.perf_counter() - started


def engine_processes(installer):
    """The Linux processes that run the installer's image."""
    for entry in Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                if installer.name.encode() in (entry / "cmdline").read_bytes().split(b"\0")[0]:
                    yield entry
            except OSError:
                pass


def install(installer, target):
    """Runs the installer under Wine as Windows starts a program (an image
    this large is started through a process of its own, which `wine` alone
    would not wait for); exit code, wall time and peak private memory."""
    peak = [0]
    started = time.perf_counter()
    windows_installer = "Z:" + str(installer).replace("/", "\\")
    process = subprocess.Popen(["wine", "start", "/wait", "/b", windows_installer, "/a", f"/d:{target}"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=ENV)
    done = threading.Event()

    def sample():
        while not done.is_set():
            for entry in engine_processes(installer):
                try:
                    for line in (entry / "status").read_text().splitlines():
                        if line.startswith("RssAnon:"):
                            peak[0] = max(peak[0], int(line.split()[1]) * 1024)
                except OSError:
                    pass
            time.sleep(0.01)

    sampler = threading.Thread(target=sample)
    sampler.start()
    code = process.wait()
    done.set()
    sampler.join()
    return code, time.perf_counter() - started, peak[0]


def unix_path(windows_path):
    return PREFIX / "drive_c" / windows_path[3:].replace("\\", "/")


class Case:
    failures = 0

    def __init__(self, title):
        self.title = title
        print(f"== {title}", flush=True)

    def check(self, condition, what):
        print(f"   {'ok  ' if condition else 'FAIL'} {what}", flush=True)
        if not condition:
            Case.failures += 1
        return condition


def install_and_check(case, installer, name, files):
    """files: relative name -> (size, sha1)."""
    # Without blanks: `wine` quotes an argument that has them as a whole.
    target = "C:\\large\\" + name.lower().replace(" ", "-")
    shutil.rmtree(unix_path(target), ignore_errors=True)
    quietly(["wine", "reg", "delete", UNINSTALL_KEY + name, "/f"])
    code, wall, private = install(installer, target)
    largest = max(size for size, _ in files.values())
    bound = largest + 2 * BLOCK_SIZE + 16 * MiB
    case.check(code == 1, f"the engine ended with exit code {code} after {wall:.1f} s")
    for relative, (size, digest) in files.items():
        path = unix_path(target) / relative
        case.check(path.is_file() and path.stat().st_size == size and sha1(path) == digest,
                   f"{relative}: {size:,} bytes, every byte in place")
    key = quietly(["wine", "reg", "query", UNINSTALL_KEY + name]).returncode == 0
    case.check(key, "the Uninstall key was written: the installation ran to its end")
    case.check(private <= bound, f"peak private memory {private / MiB:.1f} MiB (at most {bound / MiB:.0f} MiB)")
    shutil.rmtree(unix_path(target), ignore_errors=True)
    quietly(["wine", "reg", "delete", UNINSTALL_KEY + name, "/f"])


def one_gib_file():
    case = Case("an incompressible file of 1 GiB")
    folder = WORK / "one-gib"
    digest = write_random(folder / "src" / "big.bin", GiB, 1)
    result, installer, seconds = build(folder, "Large One GiB", False)
    if case.check(result.returncode == 0, f"built in {seconds:.1f} s: {result.stderr.strip()}"):
        install_and_check(case, installer, "Large One GiB", {"big.bin": (GiB, digest)})
    shutil.rmtree(folder, ignore_errors=True)


def near_the_image_limit():
    folder = WORK / "near-limit"
    sizes = {"a.bin": GiB, "b.bin": 2_080_000_000 - GiB}
    files = {}
    for seed, (relative, size) in enumerate(sizes.items(), start=2):
        files[relative] = (size, write_random(folder / "src" / relative, size, seed))
    for from_file in (False, True):
        where = "the file" if from_file else "the image"
        case = Case(f"2.08 GB of incompressible files, the data read from {where}")
        name = f"Large Near Limit {'File' if from_file else 'Image'}"
        result, installer, seconds = build(folder, name, from_file)
        if case.check(result.returncode == 0, f"built in {seconds:.1f} s: {result.stderr.strip()}"):
            case.check(installer.stat().st_size > 2_080_000_000, f"installer of {installer.stat().st_size:,} bytes")
            install_and_check(case, installer, name, files)
        installer.unlink(missing_ok=True)

    case = Case("a product whose image the loader cannot map")
    write_random(folder / "src" / "c.bin", 20 * MiB, 4)
    result, installer, _ = build(folder, "Large Beyond", False)
    case.check(result.returncode != 0 and "the system's loader maps at most 2092957696" in result.stderr,
               f"the builder refuses it: {result.stderr.strip()}")
    case.check(not installer.exists(), "and writes nothing")
    shutil.rmtree(folder, ignore_errors=True)


def main():
    WORK.mkdir(parents=True, exist_ok=True)
    free = shutil.disk_usage(WORK).free
    if free < NEEDED_FREE:
        sys.exit(f"test-large needs {NEEDED_FREE / 1e9:.0f} GB of free disk space, {free / 1e9:.1f} GB are free")
    if not (PREFIX / "system.reg").exists():
        quietly(["wineboot", "-i"])
    quietly(["wineserver", "-p"])
    try:
        one_gib_file()
        near_the_image_limit()
    finally:
        quietly(["wineserver", "-k"])
        shutil.rmtree(WORK, ignore_errors=True)
    print("all large products passed" if Case.failures == 0 else f"{Case.failures} checks failed")
    sys.exit(1 if Case.failures else 0)


if __name__ == "__main__":
    main()
