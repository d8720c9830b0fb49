#!/usr/bin/env python3
"""Whole-program figures of the desktop build, under a private Xvfb.

For each way of running it (the window at scale 1, at scale 4, and at scale
4 with SDL's accelerated framebuffer, which puts the window's pixels through
a GL renderer): start to the first title frame, idle on the main screen (CPU,
and the wake-ups after a quiet second, by the program's own count and the
kernel's count of its threads' voluntary switches), a continuous run at the
default pace (steps made against asked, frames a second, CPU); then the peak
resident memory after a one-minute run at scale 1; then, when the web page is
built (tools/web.sh test), the web figures of bench/web_figures.js. With
--before BIN, an older build runs at scales 1 and 4 in the same run, to
compare on a machine whose load moves.

    bench/figures.py [--bin build/sinostra] [--before BIN] [--seconds 10] [--minute 60]

Needs Xvfb, xdotool and ImageMagick's import (Debian's).
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
PACE = 200  # the program's default steps a second


def digit_glyphs():
    """The bitmap font's digits and space, as 8 rows of 8 booleans each."""
    text = open(os.path.join(ROOT, "gfx", "fonts", "font8x8.cpp")).read()
    rows = re.findall(r'row\("([X.]{8})"\)', text)
    glyph = lambda ch: [[c == "X" for c in r] for r in rows[(ord(ch) - 32) * 8:(ord(ch) - 31) * 8]]
    return {ch: glyph(ch) for ch in " 0123456789"}


def screen_gray(display, x, y, w, h):
    """Pixels of the root window as rows of booleans: dark (ink) or not."""
    shot = subprocess.run(["import", "-display", display, "-window", "root", "-crop", f"{w}x{h}+{x}+{y}",
                           "-depth", "8", "gray:-"], capture_output=True, check=True).stdout
    return [[shot[r * w + c] < 64 for c in range(w)] for r in range(h)]


def read_time(display, glyphs, scale):
    """The time read-out (six 8x8 cells at 501, 271), read off a window at 0, 0."""
    ink = screen_gray(display, 501 * scale, 271 * scale, 48 * scale, 8 * scale)
    text = ""
    for cell in range(6):
        bits = [[ink[r * scale][(cell * 8 + c) * scale] for c in range(8)] for r in range(8)]
        best = min(glyphs, key=lambda ch: sum(a != b for ra, rb in zip(glyphs[ch], bits) for a, b in zip(ra, rb)))
        text += best
    return int(text.strip() or "0")


def cpu_seconds(pid):
    """CPU time of all the process's threads, in seconds, to the nanosecond (the
    scheduler's own count: clock ticks, a hundredth of a second, are too coarse
    for a program that takes 2 % of a core)."""
    ns = 0
    for t in os.listdir(f"/proc/{pid}/task"):
        ns += int(open(f"/proc/{pid}/task/{t}/schedstat").read().split()[0])
    return ns / 1e9


def switches(pid):
    """Voluntary context switches of all the process's threads: how often it was woken."""
    n = 0
    for t in os.listdir(f"/proc/{pid}/task"):
        m = re.search(r"^voluntary_ctxt_switches:\s+(\d+)", open(f"/proc/{pid}/task/{t}/status").read(), re.M)
        n += int(m.group(1)) if m else 0
    return n


def run_desktop(binary, scale, display, extra_env, seconds, minute=0):
    """One program run: its figures as a dict."""
    work = tempfile.mkdtemp()
    env = dict(os.environ, DISPLAY=display, SINOSTRA_STATS=os.path.join(work, "stats"), **extra_env)
    xdo = lambda *args: subprocess.run(["xdotool", *args], env=env, check=True, capture_output=True)
    at = lambda x, y: [str(x * scale + scale // 2), str(y * scale + scale // 2)]
    r = {}
    started = time.time()
    prog = subprocess.Popen([binary, "--scale", str(scale)], env=env, cwd=work)
    try:
        win = subprocess.run(["xdotool", "search", "--sync", "--all", "--pid", str(prog.pid), "--name", "^SINOSTRA$"],
                             env=env, capture_output=True, timeout=20).stdout.split()[0]
        xdo("windowmove", "--sync", win, "0", "0")
        time.sleep(1)
        xdo("mousemove", *at(300, 100), "key", "space")
        time.sleep(1.5)
        c0, s0, t0 = cpu_seconds(prog.pid), switches(prog.pid), time.time()
        time.sleep(seconds)
        w = time.time() - t0
        r["idle_cpu"] = (cpu_seconds(prog.pid) - c0) / w * 100
        r["idle_switches"] = (switches(prog.pid) - s0) / w

        glyphs = digit_glyphs()
        xdo("mousemove", *at(590, 274), "click", "1", "mousemove", *at(300, 400))
        time.sleep(1)
        s0, w0, c0 = read_time(display, glyphs, scale), time.time(), cpu_seconds(prog.pid)
        time.sleep(seconds)
        s1, w1, c1 = read_time(display, glyphs, scale), time.time(), cpu_seconds(prog.pid)
        r["run_cpu"] = (c1 - c0) / (w1 - w0) * 100
        r["made"], r["asked"] = s1 - s0, PACE * (w1 - w0)
        if minute:
            time.sleep(max(0.0, minute - seconds - 1))
            r["peak_mb"] = int(re.search(r"VmHWM:\s+(\d+)", open(f"/proc/{prog.pid}/status").read()).group(1)) / 1024
        run_wall = time.time() - w0 + 1
        prog.terminate()
        prog.wait(10)
    finally:
        if prog.poll() is None:
            prog.kill()
    stats = dict(line.split() for line in open(os.path.join(work, "stats")))
    r["first_ms"] = (int(stats["first_frame_unix_ms"]) / 1000 - started) * 1000
    r["fps"] = int(stats["frames"]) / run_wall
    r["quiet_wakeups"] = int(stats.get("quiet_wakeups", -1))
    return r


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "sinostra"))
    ap.add_argument("--before", help="an older build to run at scales 1 and 4 in the same run")
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--minute", type=float, default=60)
    a = ap.parse_args()
    a.bin = os.path.abspath(a.bin)
    a.before = a.before and os.path.abspath(a.before)
    runs = [("scale 1", a.bin, 1, {}), ("scale 4", a.bin, 4, {}),
            ("scale 4, accelerated framebuffer (GL)", a.bin, 4, {"SDL_FRAMEBUFFER_ACCELERATION": "opengl"})]
    if a.before:
        runs += [("before, scale 1", a.before, 1, {}), ("before, scale 4", a.before, 4, {})]
    rfd, wfd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "2600x2000x24", "-nolisten", "tcp"],
                            pass_fds=[wfd], stderr=subprocess.DEVNULL)
    os.close(wfd)
    display = ":" + os.read(rfd, 64).decode().split()[0]
    results = []
    try:
        for name, binary, scale, env in runs:
            results.append((name, run_desktop(binary, scale, display, env, a.seconds)))
        peak = run_desktop(a.bin, 1, display, {}, a.seconds, a.minute)["peak_mb"]
    finally:
        xvfb.terminate()
    for name, r in results:
        print(f"{name}:")
        print(f"  start to the first title frame: {r['first_ms']:.0f} ms (target < 150 ms)")
        print(f"  idle on the main screen, {a.seconds:.0f} s: {r['idle_cpu']:.3f} % of a core; woken {r['idle_switches']:.1f} times a"
              f" second; {r['quiet_wakeups']} wake-ups after a quiet second in the whole run (its end's included)")
        print(f"  continuous run: {r['made']} steps made, {r['asked']:.0f} asked ({(r['made'] - r['asked']) / r['asked'] * 100:+.2f} %),"
              f" {r['run_cpu']:.1f} % of a core, about {r['fps']:.1f} frames a second presented")
    base = dict(results)
    print(f"continuous run CPU, scale 4 against scale 1: {base['scale 4']['run_cpu'] / base['scale 1']['run_cpu']:.2f} times"
          " (target at most 1.5)")
    if a.before:
        print(f"before, scale 4 against scale 1: {base['before, scale 4']['run_cpu'] / base['before, scale 1']['run_cpu']:.2f} times")
    print(f"peak resident memory after a {a.minute:.0f} s run: {peak:.1f} MB (target < 40 MB)")
    www = os.path.join(ROOT, "build-web", "www")
    if os.path.isdir(www) and os.path.isdir(os.path.join(ROOT, "tests", "web", "node_modules")):
        sys.stdout.flush()
        return subprocess.run(["node", os.path.join(HERE, "web_figures.js"), "--seconds", str(a.seconds), www]).returncode
    print("web figures: build the page first (tools/web.sh test)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
