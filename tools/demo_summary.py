#!/usr/bin/env python3
"""Summarises a game trace (JSON Lines): the levels won and lost, and the screenshots written.

    tools/demo_summary.py TRACE
"""
import json
import sys

# Why a run stopped, in words: the quit event's reason, given its time and frame.
REASONS = {
    "seconds": "time up after {t:.0f} s",
    "frames": "frame limit reached after {f} frames",
    "script": "the script quit after {t:.0f} s",
    "exit": "the exit button after {t:.0f} s",
    "window closed": "the window was closed after {t:.0f} s",
    "signal": "stopped by a signal after {t:.0f} s",
    "debug console": "quit from the debug console after {t:.0f} s",
}


def why_stopped(quit_event):
    if quit_event is None:
        return "the trace ends without a quit (the program did not finish)"
    reason = quit_event.get("reason") or "unknown"
    words = REASONS.get(reason, f"{reason} after {{t:.0f}} s")
    return words.format(t=quit_event.get("t", 0.0), f=quit_event.get("f", 0))


def summarise(lines):
    results, shots, quit_event = [], [], None
    for number, line in enumerate(lines, 1):
        line = line.strip()
        if not line:
            continue
        try:
            event = json.loads(line)
        except json.JSONDecodeError as e:
            raise SystemExit(f"demo_summary: line {number}: not JSON ({e.msg})")
        kind = event.get("ev")
        if kind == "level" and event.get("op") == "state" and event.get("state") in ("SUCCESS", "FAILURE"):
            results.append((event.get("number"), event["state"], event.get("t", 0.0)))
        elif kind == "screenshot":
            shots.append(event.get("file"))
        elif kind == "quit":
            quit_event = event
    out = []
    for level, state, t in results:
        out.append(f"level {level}: {'won' if state == 'SUCCESS' else 'lost'} at {t:.1f} s")
    won = sum(1 for r in results if r[1] == "SUCCESS")
    out.append(f"{won} won, {len(results) - won} lost; {len(shots)} screenshot(s); stopped: {why_stopped(quit_event)}")
    return out


def main(argv):
    if len(argv) != 2:
        raise SystemExit("usage: demo_summary.py TRACE")
    try:
        with open(argv[1], encoding="utf-8") as f:
            lines = f.readlines()
    except OSError as e:
        raise SystemExit(f"demo_summary: cannot read {argv[1]}: {e.strerror}")
    print("\n".join(summarise(lines)))


if __name__ == "__main__":
    main(sys.argv)
