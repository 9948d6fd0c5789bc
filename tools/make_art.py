#!/usr/bin/env python3
"""Regenerates the game's pictures under assets/Resources/Sprites (standard library only).

Usage: python3 tools/make_art.py [--out DIR]
Every picture is an SVG drawn from code in tools/art/, so a change of style is a change of code.
"""

import os
import sys

sys.dont_write_bytecode = True       # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import resource_root  # noqa: E402
from art import backgrounds, cabinets, girls, pictures, ui  # noqa: E402


def main():
    root = resource_root.from_command_line(__doc__.splitlines()[0])
    written = []
    for maker in (girls, cabinets, backgrounds, ui, pictures):
        written += maker.make(root)
    # Pictures the makers no longer draw would linger and still be loaded; other files (such as
    # sprite settings beside a picture) are left alone.
    keep = {os.path.normpath(os.path.join(root, rel + ".svg")) for rel in written}
    for folder in {os.path.join(root, os.path.dirname(rel)) for rel in written}:
        for name in os.listdir(folder):
            full = os.path.normpath(os.path.join(folder, name))
            if name.endswith(".svg") and full not in keep:
                os.remove(full)
                print(f"make_art: removed stale {full}")
    print(f"make_art: wrote {len(written)} pictures under {root}")


if __name__ == "__main__":
    main()
