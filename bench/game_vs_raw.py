#!/usr/bin/env python3
"""The whole game against the plain SDL frame program, run by hand (not a test).

    bench/game_vs_raw.py [BUILD_DIR]      (default: build)

The game runs headless at 1920x1080 with the bot playing level 1 (fixed seed). Each figure is
the best of three runs, measured from outside as wall time and peak RSS of the process:
  start-up   a run of 2 frames: process start to the first presented frame of the start
             screen (the root object sets the game up in frame 2), and exit
  frame      (runs of 2 + N frames minus the 2-frame run) / N
The raw program reports the same three figures about itself. Targets: frame within 1.2x of
the raw program, start-up within 2x and under 0.2 s, peak RSS under 100 MiB.
"""
import json
import os
import subprocess
import sys
import time

FRAMES = 600
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")


def run(command):
    """Wall seconds and peak RSS (KiB) of one run."""
    start = time.perf_counter()
    child = subprocess.Popen(command, env=ENV, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        raise SystemExit(f"game_vs_raw: {' '.join(command)} failed with status {status}")
    return wall, usage.ru_maxrss, out


def main(argv):
    build = argv[1] if len(argv) > 1 else "build"
    game = [os.path.join(build, "bin", "cabinet-catch"), "--headless", "--autoplay", "--seed", "1"]
    raw = os.path.join(build, "bin", "bench_raw_sdl_frame")
    for path in (game[0], raw):
        if not os.access(path, os.X_OK):
            raise SystemExit(f"game_vs_raw: {path} is missing; build the targets cabinet-catch and bench_raw_sdl_frame")
    font = subprocess.run(["fc-match", "-f", "%{file}", "sans"], capture_output=True, text=True).stdout.strip()

    startup = min(run(game + ["--frames", "2"])[0] for _ in range(3))
    longs = [run(game + ["--frames", str(FRAMES + 2)]) for _ in range(3)]
    frame = (min(w for w, _, _ in longs) - startup) / FRAMES
    rss = max(r for _, r, _ in longs)

    raws = [json.loads(run([raw, "--font", font, "--frames", str(FRAMES)])[2]) for _ in range(3)]
    raw_frame = min(r["ms_per_frame"] for r in raws)
    raw_startup = min(r["startup_ms"] for r in raws)
    raw_rss = max(r["peak_rss_kb"] for r in raws)

    def row(name, mine, theirs, unit, ratio_target=None, limit=None):
        ratio = mine / theirs if theirs else float("inf")
        notes = []
        if ratio_target:
            notes.append(f"{ratio:.2f}x ({'ok' if ratio <= ratio_target else 'over'} {ratio_target}x)")
        if limit:
            notes.append(f"{'ok' if mine <= limit else 'over'} {limit} {unit}")
        print(f"  {name:<10} game {mine:10.2f} {unit:<4} raw {theirs:10.2f} {unit:<4} {'; '.join(notes)}")

    print(f"game vs raw SDL (1920x1080 headless, level 1 with the bot, {FRAMES} frames)")
    row("frame", frame * 1000, raw_frame, "ms", ratio_target=1.2)
    row("start-up", startup * 1000, raw_startup, "ms", ratio_target=2.0, limit=200)
    row("peak RSS", rss / 1024, raw_rss / 1024, "MiB", limit=100)


if __name__ == "__main__":
    main(sys.argv)
