#!/usr/bin/env python3
"""The whole game against the raw level-frame program, run by hand (not a test).

    bench/game_vs_raw.py [--build DIR] [--runs N] [--cores 3,2] [--quick]

Both programs draw the game's level-1 frame at 1920x1080: the game with the bot playing level 1
(fixed seed, behind no start screen), bench_raw_level_frame by hand with plain SDL. Every figure
is taken --runs times (default 5) under each CPU pinning (`taskset`, default 3 cores, then 2),
and shown as the median with the min-max range; a ratio is of the two medians of the same run.

  headless frame   game: (wall of a W+N-frame run - wall of a W-frame run) / N, W frames to get
                   into the level, N frames of play inside level 1; raw: its own ms_per_frame
  headless RSS     peak RSS of a --rss-frames run (default 20,000 frames; the bot plays on
                   through the levels), measured from outside (wait4)
  window frame     the same in a window on a virtual X server this script starts (Xvfb on a
                   display it finds free), vsync off, the renderer picked by auto as in a
                   player's run; the window plays in real time, so its runs last seconds of play
                   and the trace's quit event counts their frames
  window RSS       peak RSS of the window runs
  window 1st frame game: the trace's first-frame event (program start to its first frame shown);
                   raw: its startup_ms (the same span)

More rows come from the other benchmarks (EXTRA_ROWS below: a name, a command, how to read its
figure, a target); each is run --runs times under each pinning too. Needs the targets
cabinet-catch, bench_raw_level_frame, and those of the extra rows.
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

SIZE = "1920x1080"
# Headless, at 60 frames a second of game time: the bot leaves the task screen at frame 39 and
# wins level 1 at frame 462.
WARMUP = 60  # frames to get into level 1
PLAY = 400  # frames of play inside level 1
# A window plays in real time: seconds of game time instead (level 1 is won after about 7.7 s).
WINDOW_WARMUP = 1.0
WINDOW_PLAY = 4.0
HEADLESS_ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")


def run(command, env, cores):
    """(wall seconds, peak RSS KiB, stdout) of one pinned run."""
    pinned = ["taskset", "-c", ",".join(map(str, cores))] + command
    start = time.perf_counter()
    with tempfile.TemporaryFile("w+") as errors:
        child = subprocess.Popen(pinned, env=env, stdout=subprocess.PIPE, stderr=errors, text=True)
        out = child.stdout.read()
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.perf_counter() - start
        if status != 0:
            errors.seek(0)
            raise SystemExit(f"game_vs_raw: {' '.join(command)} failed ({os.waitstatus_to_exitcode(status)}):\n"
                             + errors.read()[-2000:])
    return wall, usage.ru_maxrss, out


def trace_event(text, kind):
    for line in text.splitlines():
        event = json.loads(line)
        if event["ev"] == kind:
            return event
    raise SystemExit(f"game_vs_raw: the trace has no '{kind}' event")


def gbench(name, field="real_time"):
    """Reads one benchmark's figure from Google Benchmark's JSON output."""

    def read(out):
        # The JSON document comes first; a benchmark program may print its summary after it.
        document, _ = json.JSONDecoder().raw_decode(out[out.index("{"):])
        for b in document["benchmarks"]:
            if b["name"] == name:
                return float(b[field] if field in b else b["counters"][field])
        raise SystemExit(f"game_vs_raw: no benchmark '{name}' in the output")

    return read


def per_girl_ratio(out):
    """The 10,000-girl level frame's cost per girl over the 1,000-girl one's, as bench_level's
    growth summary gives it: both sizes measured in turns in one run, the ratio of the medians."""
    found = re.search(r"10,000-girl per-girl cost / 1,000-girl: ([0-9.]+)", out)
    if not found:
        raise SystemExit("game_vs_raw: bench_level printed no growth summary")
    return float(found.group(1))


def level_change_ratio(out):
    """The slowest of a new level's first frames (from the tap until it shows whole) over the
    median frame of play, as bench_level_change prints it."""
    document, _ = json.JSONDecoder().raw_decode(out[out.index("{"):])
    return float(document["first_frame_ratio"])


# Rows fed by the other benchmarks: (name, command, how to read its figure, target as
# (comparison, limit), unit). In a command, {bin} is the build's bin folder. A reader takes the
# command's stdout and returns the figure.
EXTRA_ROWS = [
    # A few nanoseconds timed in one stretch: a burst of load on the shared cores lands on the whole
    # of it, so each run reports the median of five repetitions.
    ("dispatch, 1 subscriber",
     ["{bin}/bench_core", "--benchmark_filter=^BM_DispatchMsg2/subs:1/topic:1$", "--benchmark_format=json",
      "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
     gbench("BM_DispatchMsg2/subs:1/topic:1_median"), ("<=", 5.0), "ns"),
    ("10,000 vs 1,000 girls per girl",
     ["{bin}/bench_level", "--growth-only"],
     per_girl_ratio, ("<=", 1.5), "x"),
    ("a level's first frames / median frame",
     ["{bin}/bench_level_change"],
     level_change_ratio, ("<=", 2.0), "x"),
]


class VirtualDisplay:
    """An Xvfb on a display number it picks itself (-displayfd), stopped on exit."""

    def __enter__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24", "-nolisten",
                                        "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            self.server.kill()
            raise SystemExit("game_vs_raw: Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=f":{number}", SDL_AUDIODRIVER="dummy")
        self.env.pop("SDL_VIDEODRIVER", None)
        return self

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait()


def spread(values):
    return statistics.median(values), min(values), max(values)


def show(value, unit):
    median, low, high = value
    digits = 0 if unit == "MiB" and median >= 100 else 1 if unit in ("MiB", "ms") and median >= 10 else 2
    return f"{median:.{digits}f} ({low:.{digits}f}-{high:.{digits}f}) {unit}"


def verdict(figure, target):
    comparison, limit = target
    ok = figure <= limit if comparison == "<=" else figure >= limit
    return f"{'ok' if ok else 'over'} {comparison} {limit:g}"


def measure(args, cores, display):
    """Every figure under one pinning: {name: (game values, raw values)}."""
    bin_dir = os.path.join(args.build, "bin")
    game = [os.path.join(bin_dir, "cabinet-catch"), "--level", "1", "--autoplay", "--seed", "1", "--size", SIZE]
    raw = [os.path.join(bin_dir, "bench_raw_level_frame"), "--size", SIZE]
    rows = {k: ([], []) for k in ("headless frame", "headless RSS", "window frame", "window RSS", "window 1st frame")}
    trace = os.path.join(tempfile.gettempdir(), f"game_vs_raw_{os.getpid()}.jsonl")
    for _ in range(args.runs):
        headless = game + ["--headless"]
        short = run(headless + ["--frames", str(WARMUP)], HEADLESS_ENV, cores)[0]
        long = run(headless + ["--frames", str(WARMUP + args.play)], HEADLESS_ENV, cores)[0]
        rows["headless frame"][0].append((long - short) / args.play * 1000)
        rows["headless RSS"][0].append(run(headless + ["--frames", str(args.rss_frames)], HEADLESS_ENV, cores)[1] / 1024)
        _, rss, out = run(raw + ["--frames", str(args.rss_frames)], HEADLESS_ENV, cores)
        rows["headless RSS"][1].append(rss / 1024)
        rows["headless frame"][1].append(json.loads(out)["ms_per_frame"])

        # A window runs on the real clock: its runs end after seconds of play, and the trace's
        # quit event tells how many frames that was.
        windowed = game + ["--vsync", "off", "--trace", trace]
        walls, frames, peaks = [], [], []
        for seconds in (WINDOW_WARMUP, WINDOW_WARMUP + args.window_seconds):
            wall, peak, _ = run(windowed + ["--seconds", str(seconds)], display.env, cores)
            with open(trace) as f:
                text = f.read()
            walls.append(wall)
            frames.append(trace_event(text, "quit")["f"])
            peaks.append(peak)
        rows["window 1st frame"][0].append(trace_event(text, "first-frame")["ms"])
        rows["window frame"][0].append((walls[1] - walls[0]) / (frames[1] - frames[0]) * 1000)
        rows["window RSS"][0].append(max(peaks) / 1024)
        _, rss, out = run(raw + ["--window", "--frames", str(args.play)], display.env, cores)
        figures = json.loads(out)
        rows["window frame"][1].append(figures["ms_per_frame"])
        rows["window 1st frame"][1].append(figures["startup_ms"])
        rows["window RSS"][1].append(rss / 1024)
    if os.path.exists(trace):
        os.remove(trace)
    extra = {}
    for name, command, read, _, _ in EXTRA_ROWS:
        command = [part.replace("{bin}", bin_dir) for part in command]
        extra[name] = [read(run(command, HEADLESS_ENV, cores)[2]) for _ in range(args.runs)]
    return rows, extra


# (name, unit, target on the ratio game/raw, limit on the game's own figure)
ROWS = [
    ("headless frame", "ms", 0.9, None),
    ("headless RSS", "MiB", None, 70),
    ("window frame", "ms", 1.15, None),
    ("window RSS", "MiB", None, 100),
    ("window 1st frame", "ms", None, 100),
]


def report(cores, rows, extra):
    width = max(len(name) for name in [r[0] for r in ROWS] + [r[0] for r in EXTRA_ROWS])
    print(f"\n{len(cores)} cores (taskset -c {','.join(map(str, cores))})")
    print(f"  {'':<{width}} {'game':<28} {'raw':<28} {'ratio':<7} target")
    for name, unit, ratio_target, limit in ROWS:
        game, raw = spread(rows[name][0]), spread(rows[name][1])
        ratio = game[0] / raw[0] if raw[0] else float("inf")
        notes = []
        if ratio_target:
            notes.append("ratio " + verdict(ratio, ("<=", ratio_target)))
        if limit:
            notes.append(verdict(game[0], ("<=", limit)) + " " + unit)
        print(f"  {name:<{width}} {show(game, unit):<28} {show(raw, unit):<28} {ratio:<7.2f} {'; '.join(notes)}")
    for name, _, _, target, unit in EXTRA_ROWS:
        figure = spread(extra[name])
        print(f"  {name:<{width}} {show(figure, unit):<28} {'':<28} {'':<7} {verdict(figure[0], target)} {unit}")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default="build", help="the build folder (default: build)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cores", default="3,2", help="the pinnings, as numbers of cores (default 3,2)")
    parser.add_argument("--play", type=int, default=PLAY, help="headless frames of level-1 play measured")
    parser.add_argument("--window-seconds", type=float, default=WINDOW_PLAY, help="seconds of window play measured")
    parser.add_argument("--rss-frames", type=int, default=20000, help="frames of the headless RSS run")
    parser.add_argument("--quick", action="store_true", help="one run, 2,000 frames for RSS: to check the script")
    args = parser.parse_args(argv[1:])
    if args.quick:
        args.runs, args.rss_frames = 1, 2000
    for name in ("cabinet-catch", "bench_raw_level_frame"):
        if not os.access(os.path.join(args.build, "bin", name), os.X_OK):
            raise SystemExit(f"game_vs_raw: {args.build}/bin/{name} is missing; build it first")
    # The last cores this process may use: the low ones are where the system's own work lands.
    usable = sorted(os.sched_getaffinity(0))
    pinnings = [usable[-int(n):] for n in args.cores.split(",")]
    print(f"game vs raw level frame ({SIZE}, level 1 with the bot, seed 1; {args.runs} runs; "
          f"headless: {WARMUP} frames to enter, {args.play} measured, {args.rss_frames} for RSS; "
          f"window: {WINDOW_WARMUP:g} s to enter, {args.window_seconds:g} s measured)")
    with VirtualDisplay() as display:
        for cores in pinnings:
            rows, extra = measure(args, cores, display)
            report(cores, rows, extra)


if __name__ == "__main__":
    main(sys.argv)
