#!/usr/bin/env python3
"""The desktop sound's feeding under load, under a private Xvfb.

Runs the program with --son and SDL's dummy audio driver (it plays nothing
but takes samples at a device's pace) for a minute while BUSY processes
keep every core busy: a third of the time idle on the main screen, a third
in a continuous run, a third in a run whose view switches twice a second.
Prints the underruns (blocks that SDL's audio thread asked for more than two
blocks after the last: a device holding two would have run dry), the
longest time the program took to make a block, and the samples given against
those a real device would have played in that time (the dummy driver sleeps
a block's time after each block, and under load oversleeps: it takes fewer).

    bench/sound_figures.py [--bin build/sinostra] [--minute 60] [--busy N]

Needs Xvfb and xdotool.
"""
import argparse
import multiprocessing
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RATE = 48000


def spin():
    while True:
        pass


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "sinostra"))
    ap.add_argument("--minute", type=float, default=60)
    ap.add_argument("--busy", type=int, default=os.cpu_count())
    a = ap.parse_args()
    work = tempfile.mkdtemp()
    rfd, wfd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=[wfd], stderr=subprocess.DEVNULL)
    os.close(wfd)
    display = ":" + os.read(rfd, 64).decode().split()[0]
    env = dict(os.environ, DISPLAY=display, SINOSTRA_STATS=os.path.join(work, "stats"), SDL_AUDIODRIVER="dummy")
    xdo = lambda *args: subprocess.run(["xdotool", *args], env=env, check=True, capture_output=True)
    busy = [multiprocessing.Process(target=spin, daemon=True) for _ in range(a.busy)]
    try:
        prog = subprocess.Popen([a.bin, "--scale", "1", "--son"], env=env, cwd=work)
        win = subprocess.run(["xdotool", "search", "--sync", "--pid", str(prog.pid), "--name", "^SINOSTRA$"],
                             env=env, capture_output=True, timeout=20).stdout.split()[0]
        xdo("windowmove", "--sync", win, "0", "0")
        time.sleep(1)
        for p in busy:
            p.start()
        xdo("mousemove", "300", "100", "key", "space")
        started = time.time()
        third = a.minute / 3
        time.sleep(third)
        xdo("mousemove", "590", "274", "click", "1", "mousemove", "300", "400")
        time.sleep(third)
        end = time.time() + third
        while time.time() < end:
            xdo("key", "--window", win, "space")
            time.sleep(0.5)
        elapsed = time.time() - started
        prog.terminate()
        prog.wait(10)
        stats = dict(line.split() for line in open(os.path.join(work, "stats")))
    finally:
        for p in busy:
            if p.is_alive():
                p.terminate()
        xvfb.terminate()
    fed, under = int(stats["audio_samples"]), int(stats["audio_underruns"])
    print(f"sound under load ({a.busy} busy processes on {os.cpu_count()} cores, {a.minute:.0f} s):")
    print(f"  underruns: {under} (target 0)")
    print(f"  longest block made: {stats['audio_block_max_us']} us (a block is 20 ms)")
    print(f"  samples given: {fed}, {fed / (elapsed * RATE) * 100:.1f} % of what a device plays in that time")
    return 0 if under == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
