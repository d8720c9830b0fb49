#!/usr/bin/env python3
"""Whole-program figures of the desktop build, under a private Xvfb.

Prints: start to the first title frame, idle CPU on the main screen, a
continuous run at the default pace (steps made against steps asked, frames a
second, CPU), and the peak resident memory after a one-minute run; then,
when the web page is built (tools/web.sh test), the web figures of
tools/web_figures.js.

    tools/figures.py [--bin build/sinostra] [--seconds 10] [--minute 60]

Needs Xvfb, xdotool and ImageMagick's import and convert (Debian's).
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
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"
PACE = 200  # the program's default steps a second


def digit_glyphs():
    """The bitmap font's digits and space, as 8 rows of 8 booleans each."""
    text = open(os.path.join(ROOT, "gfx", "font8x8.cpp")).read()
    rows = re.findall(r'row\("([X.]{8})"\)', text)
    glyph = lambda ch: [[c == "X" for c in r] for r in rows[(ord(ch) - 32) * 8:(ord(ch) - 31) * 8]]
    return {ch: glyph(ch) for ch in " 0123456789"}


def screen_gray(display, x, y, w, h):
    """Pixels of the root window as rows of booleans: dark (ink) or not."""
    shot = subprocess.run(["import", "-display", display, "-window", "root", "-crop", f"{w}x{h}+{x}+{y}",
                           "-depth", "8", "gray:-"], capture_output=True, check=True).stdout
    return [[shot[r * w + c] < 64 for c in range(w)] for r in range(h)]


def read_time(display, glyphs):
    """The time read-out (six 8x8 cells at 501, 271), read off the screen."""
    ink = screen_gray(display, 501, 271, 48, 8)
    text = ""
    for cell in range(6):
        bits = [row[cell * 8:cell * 8 + 8] for row in ink]
        best = min(glyphs, key=lambda ch: sum(a != b for ra, rb in zip(glyphs[ch], bits) for a, b in zip(ra, rb)))
        text += best
    return int(text.strip() or "0")


def cpu_ticks(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "sinostra"))
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--minute", type=float, default=60)
    a = ap.parse_args()
    hz = os.sysconf("SC_CLK_TCK")
    work = tempfile.mkdtemp()
    rfd, wfd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=[wfd], stderr=subprocess.DEVNULL)
    os.close(wfd)
    display = ":" + os.read(rfd, 64).decode().split()[0]
    env = dict(os.environ, DISPLAY=display, SINOSTRA_STATS=os.path.join(work, "stats"))
    xdo = lambda *args: subprocess.run(["xdotool", *args], env=env, check=True, capture_output=True)
    try:
        started = time.time()
        prog = subprocess.Popen([a.bin, "--scale", "1"], env=env, cwd=work)
        win = subprocess.run(["xdotool", "search", "--sync", "--all", "--pid", str(prog.pid), "--name", "^SINOSTRA$"], env=env,
                             capture_output=True, timeout=20).stdout.split()[0]
        xdo("windowmove", "--sync", win, "0", "0")
        time.sleep(1)
        xdo("mousemove", "300", "100", "key", "space")
        time.sleep(1.5)
        c0, t0 = cpu_ticks(prog.pid), time.time()
        time.sleep(a.seconds)
        idle = (cpu_ticks(prog.pid) - c0) / hz / (time.time() - t0) * 100

        glyphs = digit_glyphs()
        xdo("mousemove", "590", "274", "click", "1", "mousemove", "300", "400")
        time.sleep(1)
        s0, w0, c0 = read_time(display, glyphs), time.time(), cpu_ticks(prog.pid)
        time.sleep(a.seconds)
        s1, w1, c1 = read_time(display, glyphs), time.time(), cpu_ticks(prog.pid)
        run_cpu = (c1 - c0) / hz / (w1 - w0) * 100
        made, asked = s1 - s0, PACE * (w1 - w0)
        time.sleep(max(0.0, a.minute - a.seconds - 1))
        peak = re.search(r"VmHWM:\s+(\d+)", open(f"/proc/{prog.pid}/status").read()).group(1)
        run_wall = time.time() - w0 + 1
        prog.terminate()
        prog.wait(10)
        stats = dict(line.split() for line in open(os.path.join(work, "stats")))
        first = int(stats["first_frame_unix_ms"]) / 1000 - started
        frames = int(stats["frames"])
    finally:
        xvfb.terminate()
    print(f"start to the first title frame: {first * 1000:.0f} ms (target < 150 ms)")
    print(f"idle on the main screen: {idle:.2f} % of a core over {a.seconds:.0f} s (target < 1 %)")
    print(f"continuous run: {made} steps made, {asked:.0f} asked ({(made - asked) / asked * 100:+.2f} %, target within 1 %)")
    print(f"continuous run: {run_cpu:.1f} % of a core; about {frames / run_wall:.1f} frames a second presented")
    print(f"peak resident memory after a {a.minute:.0f} s run: {int(peak) / 1024:.1f} MB (target < 40 MB)")
    www = os.path.join(ROOT, "build-web", "www")
    if os.path.isdir(www) and os.path.isdir(os.path.join(ROOT, "tests", "web", "node_modules")):
        sys.stdout.flush()
        return subprocess.run(["node", os.path.join(HERE, "web_figures.js"), "--seconds", str(a.seconds), www]).returncode
    print("web figures: build the page first (tools/web.sh test)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
