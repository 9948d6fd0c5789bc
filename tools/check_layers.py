#!/usr/bin/env python3
"""Checks that includes between the source layers point down only, and reports the engine's
folder cycles.

Layers, top to bottom: app -> game -> basic -> engine. A file may include its own layer and the
ones below it; an include of a higher layer is an error. Inside engine/, every folder is a node
and an include from one folder to another is an edge; any cycle between folders that is not in
ALLOWED_CYCLES fails the check. Only quoted includes of our own files are read ("engine/...").

Usage: tools/check_layers.py [REPO_ROOT]   (exit status 1 on a violation)
"""

import pathlib
import re
import sys

LAYERS = ["engine", "basic", "game", "app"]  # lowest first

# Folder cycles inside engine/ that are real: a component that starts stepped tasks needs the
# scheduler, and the scheduler ends a task when its owning component goes.
ALLOWED_CYCLES = [{"scene", "tasks"}]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SOURCES = (".h", ".hpp", ".cpp", ".cc")


def source_files(root):
    for layer in LAYERS:
        for path in sorted((root / layer).rglob("*")):
            if path.suffix in SOURCES and path.is_file():
                yield layer, path


def includes(path):
    text = path.read_text(encoding="utf-8", errors="replace")
    for match in INCLUDE.finditer(text):
        yield text.count("\n", 0, match.start()) + 1, match.group(1)


def engine_folder(rel):
    """The engine folder a repo-relative path belongs to, or None outside engine/ folders."""
    parts = pathlib.PurePosixPath(rel).parts
    if len(parts) >= 3 and parts[0] == "engine":
        return parts[1]
    return None


def strongly_connected(graph):
    """Tarjan's algorithm; returns the components with more than one node."""
    index, low, stack, on_stack, result = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph.get(node, ())):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = set()
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.add(top)
                if top == node:
                    break
            if len(component) > 1:
                result.append(component)

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return result


def check(root):
    problems = []
    graph = {}  # engine folder -> {folder: first include that makes the edge}
    for layer, path in source_files(root):
        rel = path.relative_to(root).as_posix()
        rank = LAYERS.index(layer)
        for line, target in includes(path):
            top = target.split("/", 1)[0]
            if top in LAYERS and LAYERS.index(top) > rank:
                problems.append(f"{rel}:{line}: {layer}/ must not include {target} "
                                f"({top}/ is a higher layer)")
            here, there = engine_folder(rel), engine_folder(target)
            if here and there and here != there:
                graph.setdefault(here, {}).setdefault(there, f"{rel}:{line} includes {target}")
    cycles = strongly_connected(graph)
    for component in cycles:
        if component in ALLOWED_CYCLES:
            continue
        edges = [f"    {graph[a][b]}" for a in sorted(component) for b in sorted(graph.get(a, {}))
                 if b in component]
        problems.append("engine folder cycle not allowed: " + " <-> ".join(sorted(component))
                        + "\n" + "\n".join(edges))
    return problems, cycles


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    problems, cycles = check(root.resolve())
    for problem in problems:
        print(problem)
    if problems:
        print(f"check_layers: {len(problems)} problem(s)")
        return 1
    print("check_layers: includes point down only; engine folder cycles: "
          + (", ".join(" <-> ".join(sorted(c)) for c in cycles) or "none"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
