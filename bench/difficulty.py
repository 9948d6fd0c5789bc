#!/usr/bin/env python3
"""The difficulty curve: how often the human bot wins each level, run by hand (not a test).

    bench/difficulty.py [--build DIR] [--seeds N] [--jobs J] [--levels 1,2,...]

Every level is played on its own (--level N) by the bot that plays as a person does
(--autoplay human), once per seed 1..N, headless at 30 frames a second in parallel processes.
A run lasts the level's time limit plus the seconds of its task screen; its outcome is the last
result the trace gives that level (a failure can still turn into a success when the last girl
was in flight). The table lists each level's limits (read from its template in
assets/Resources/Levels) and its win rate, as a Markdown table for the README.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, "assets", "Resources", "Levels")
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
TASK_SCREEN = 3.0  # seconds before the clock runs: the start and the task screen are read


def read_levels():
    """{number: SuccessCondition} of the shipped level templates."""
    levels = {}
    for name in sorted(os.listdir(LEVELS)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(LEVELS, name), encoding="utf-8") as f:
            text = "\n".join(line for line in f if not line.lstrip().startswith("//"))
        data = json.loads(text)["components"][0]["fields"]["LevelData"]
        levels[data["Number"]] = data["SuccessCondition"]
    return levels


def outcome(trace_text, number):
    """'won', 'lost' or 'unfinished': the last result of level `number` in a trace."""
    result = "unfinished"
    for line in trace_text.splitlines():
        if '"ev":"level"' not in line:
            continue
        event = json.loads(line)
        if event.get("number") == number and event.get("op") == "state":
            if event.get("state") == "SUCCESS":
                result = "won"
            elif event.get("state") == "FAILURE":
                result = "lost"
            elif event.get("state") == "EXIT":
                break
    return result


def play(binary, number, time_limit, seed):
    command = [binary, "--headless", "--autoplay", "human", "--level", str(number), "--seed", str(seed),
               "--fps", "30", "--size", "480x270", "--seconds", str(time_limit + TASK_SCREEN), "--trace", "-"]
    run = subprocess.run(command, env=ENV, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        raise SystemExit(f"difficulty: level {number} seed {seed} failed ({run.returncode}): {run.stderr.strip()}")
    return outcome(run.stdout, number)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--seeds", type=int, default=100)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--levels", help="comma-separated level numbers (default: all)")
    args = parser.parse_args(argv)
    binary = os.path.join(args.build, "bin", "cabinet-catch")
    if not os.access(binary, os.X_OK):
        raise SystemExit(f"difficulty: {binary} is missing; build the cabinet-catch target first")
    levels = read_levels()
    numbers = [int(n) for n in args.levels.split(",")] if args.levels else sorted(levels)
    for n in numbers:
        if n not in levels:
            raise SystemExit(f"difficulty: no level {n} in {LEVELS}")

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        runs = {(n, s): pool.submit(play, binary, n, levels[n]["TimeLimit"], s)
                for n in numbers for s in range(1, args.seeds + 1)}
        results = {key: future.result() for key, future in runs.items()}

    print(f"Human bot, {args.seeds} seeds per level:\n")
    print("| level | time limit | mistakes allowed | girls needed | won | win rate |")
    print("|---:|---:|---:|---:|---:|---:|")
    for n in numbers:
        goal = levels[n]
        won = sum(1 for s in range(1, args.seeds + 1) if results[(n, s)] == "won")
        print(f"| {n} | {goal['TimeLimit']:g} s | {goal['MistakeLimit']} | {goal['NeedGirlCount']} "
              f"| {won}/{args.seeds} | {100 * won / args.seeds:.0f} % |")
    unfinished = sum(1 for r in results.values() if r == "unfinished")
    if unfinished:
        print(f"\n{unfinished} run(s) ended before their level did", file=sys.stderr)


if __name__ == "__main__":
    main(sys.argv[1:])
