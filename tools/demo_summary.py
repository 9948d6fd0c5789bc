#!/usr/bin/env python3
"""Summarises a game trace (JSON Lines): the levels won and lost, and the screenshots written.

    tools/demo_summary.py TRACE
"""
import json
import sys


def summarise(lines):
    results, shots, quit_reason = [], [], None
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
            quit_reason = event.get("reason")
    out = []
    for level, state, t in results:
        out.append(f"level {level}: {'won' if state == 'SUCCESS' else 'lost'} at {t:.1f} s")
    won = sum(1 for r in results if r[1] == "SUCCESS")
    out.append(f"{won} won, {len(results) - won} lost; {len(shots)} screenshot(s); ended: {quit_reason or 'unknown'}")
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
