#!/usr/bin/env python3
"""The browser build beside the native one, in one run (by hand, not a test).

    /usr/bin/python3 bench/web_vs_native.py [--build build] [--web build-web] [--cpus 2] [--runs 5]

Both programs are pinned to the same CPUs (taskset -c; the browser with all its processes).
Each figure is the median of the runs with their min-max:
  download    the page's files (wasm, packed data, js, html), raw and gzip-compressed (level 9)
  first frame native: the wall time of a headless run of 2 frames (process start to the first
              presented frame of the start screen, and exit), as bench/game_vs_raw.py takes it.
              browser: from the navigation's start (performance.timeOrigin) to the game's first
              frame (the page takes its loading bar away then), and to the console line of the
              first trace event of frame 2 (the frame that sets up the start screen), at the
              phone size in a new profile each time (nothing cached); the browser's own
              start-up is not counted.
  frame       the bot playing level 1 (seed 1). native: headless, (runs of 2 + N frames minus
              the 2-frame run) / N. browser: over a stretch of play, the time between animation
              frames and the main thread's busy time per frame (Performance.getMetrics'
              TaskDuration over the page's animation frames), without the trace (writing it to
              the console costs more than a frame).
              At 1920x1080 (CSS px, ratio 1) and at a phone's 390x844 CSS px at ratio 3
              (1170x2532 device pixels; native --size 1170x2532).
The browser's frames follow its animation frames (at most the display's rate, 60 Hz headless),
so its interval has a floor the native loop does not; the busy time is the fair comparison.
"""
import argparse
import gzip
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import Browser, Site  # noqa: E402

NATIVE_FRAMES = 300
PLAY_WARMUP = 4.0  # seconds from the start screen until the bot is well into level 1
PLAY_STRETCH = 5.0
SIZES = [("1920x1080", 1920, 1080, 1, False), ("phone 390x844@3", 390, 844, 3, True)]


def spread(values, unit, digits=1):
    return (f"{statistics.median(values):.{digits}f} {unit} "
            f"({min(values):.{digits}f}-{max(values):.{digits}f})")


def native_wall(game, cpus, size, frames):
    command = ["taskset", "-c", cpus, game, "--headless", "--autoplay",
               "--seed", "1", "--size", size, "--frames", str(frames)]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    start = time.perf_counter()
    subprocess.run(command, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def download(web):
    rows = []
    for name in sorted(os.listdir(web)):
        path = os.path.join(web, name)
        if os.path.isfile(path) and os.path.splitext(name)[1] in (".wasm", ".data", ".js", ".html"):
            with open(path, "rb") as f:
                data = f.read()
            rows.append((name, len(data), len(gzip.compress(data, 9))))
    return rows


# The page takes its loading bar away at the game's first frame: the moment it leaves the
# document, in milliseconds from the navigation's start.
BAR_GONE = """window.__ccBarGone = null;
new MutationObserver((changes, observer) => {
    const bar = document.getElementById('loading');
    if (bar) window.__ccBarSeen = true;
    else if (window.__ccBarSeen) { window.__ccBarGone = performance.now(); observer.disconnect(); }
}).observe(document, {childList: true, subtree: true});"""


def browser_first_frame(site, cpus):
    """Milliseconds from the navigation's start to the bar's going and to frame 2's first trace line."""
    with Browser(cpus=cpus) as browser:
        page = browser.page
        page.viewport(390, 844, mobile=True, scale=3)
        page.send("Page.addScriptToEvaluateOnNewDocument", source=BAR_GONE)
        page.open(site.url("?seed=1&trace"))
        event = page.wait_trace(lambda e: e.get("f", 0) >= 2, "frame 2")
        gone = page.wait(lambda: page.evaluate("window.__ccBarGone"), "the loading bar's going")
        return gone, event["_stamp"] - page.evaluate("performance.timeOrigin")


def browser_frame(site, cpus, width, height, scale, mobile):
    with Browser(cpus=cpus) as browser:
        page = browser.page
        page.viewport(width, height, mobile=mobile, scale=scale)
        page.send("Performance.enable")
        page.open(site.url("?autoplay&seed=1"))
        page.wait(lambda: page.animation_frames() > 2, "the first animation frames")
        page.pump(PLAY_WARMUP)

        def sample():
            metrics = {m["name"]: m["value"] for m in page.send("Performance.getMetrics")["metrics"]}
            return time.perf_counter(), page.animation_frames(), metrics["TaskDuration"]

        t0, f0, busy0 = sample()
        page.pump(PLAY_STRETCH)
        t1, f1, busy1 = sample()
        frames = max(1, f1 - f0)
        shot = os.path.join(site.folder, "screenshots", f"bench-{width}x{height}.png")
        page.screenshot(shot)
        return (t1 - t0) * 1000 / frames, (busy1 - busy0) * 1000 / frames


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--web", default="build-web")
    parser.add_argument("--cpus", default="2", help="the CPU list both programs are pinned to (taskset -c)")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    game = os.path.join(args.build, "bin", "cabinet-catch")
    if not os.access(game, os.X_OK):
        raise SystemExit(f"web_vs_native: {game} is missing; build the native game first")

    print(f"web vs native, {time.strftime('%Y-%m-%d')}, {os.uname().nodename}, "
          f"{os.cpu_count()} CPUs, pinned to {args.cpus}; median of {args.runs} (min-max)")
    print("download (raw / gzip -9):")
    rows = download(args.web)
    for name, raw, packed in rows:
        print(f"  {name:<24} {raw / 1024:10.0f} KiB {packed / 1024:10.0f} KiB")
    print(f"  {'total':<24} {sum(r for _, r, _ in rows) / 1024:10.0f} KiB "
          f"{sum(p for _, _, p in rows) / 1024:10.0f} KiB")

    with Site(args.web) as site:
        native_first = [native_wall(game, args.cpus, "1170x2532", 2) * 1000 for _ in range(args.runs)]
        web_first = [browser_first_frame(site, args.cpus) for _ in range(args.runs)]
        print("first frame (start screen):")
        print(f"  native  {spread(native_first, 'ms')}   (process start, --frames 2)")
        print(f"  browser {spread([w[0] for w in web_first], 'ms')}   (navigation start to the game's first frame, "
              "new profile)")
        print(f"          {spread([w[1] for w in web_first], 'ms')}   (navigation start to frame 2's trace line)")

        print("frame, the bot playing level 1:")
        for label, width, height, scale, mobile in SIZES:
            size = f"{width * scale}x{height * scale}"
            short = [native_wall(game, args.cpus, size, 2) for _ in range(args.runs)]
            long = [native_wall(game, args.cpus, size, NATIVE_FRAMES + 2) for _ in range(args.runs)]
            start = statistics.median(short)
            native = [(t - start) * 1000 / NATIVE_FRAMES for t in long]
            web = [browser_frame(site, args.cpus, width, height, scale, mobile) for _ in range(args.runs)]
            print(f"  {label:<16} native {spread(native, 'ms', 2)}")
            print(f"  {'':<16} browser interval {spread([w[0] for w in web], 'ms', 2)}, "
                  f"busy {spread([w[1] for w in web], 'ms', 2)}")


if __name__ == "__main__":
    main()
