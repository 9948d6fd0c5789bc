#!/usr/bin/env python3
"""Lays out the assets folder that an application package carries, with its index.

    python3 tools/package_assets.py OUT --assets assets --cooked build/cooked/Resources \
        --font build/fonts/GameSans.ttf

OUT is made afresh:
    Resources/   the authored content, each SVG picture replaced by its cooked QOI (and settings)
                 where the build cooked one
    Scenes/      the scenes and their build list
    Packaged/    the packaged data store
    Fonts/GameSans.ttf
    assets.index every file above, one '/'-separated path a line, sorted

The game reads such a folder by file name only and lists its folders from the index
(engine/platform/files.h), as it must inside an APK; `cabinet-catch --assets OUT` runs from it.
"""
import argparse
import os
import shutil
import sys

INDEX = "assets.index"
FONT = "Fonts/GameSans.ttf"


def files_below(top):
    out = []
    for here, dirs, names in os.walk(top):
        dirs.sort()
        for name in sorted(names):
            out.append(os.path.relpath(os.path.join(here, name), top).replace(os.sep, "/"))
    return out


def copy(source, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copyfile(source, target)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--assets", required=True, help="the source tree's assets folder")
    parser.add_argument("--cooked", required=True, help="the build's cooked resource root")
    parser.add_argument("--font", required=True, help="the font the build made")
    args = parser.parse_args()

    for needed in (os.path.join(args.assets, "Resources"), os.path.join(args.assets, "Scenes"), args.cooked):
        if not os.path.isdir(needed):
            sys.exit(f"package_assets: '{needed}' is not a folder (build the host first)")
    if not os.path.isfile(args.font):
        sys.exit(f"package_assets: the font '{args.font}' is missing (build the host first)")

    if os.path.exists(args.out):
        shutil.rmtree(args.out)
    cooked = set(files_below(args.cooked))
    resources = os.path.join(args.assets, "Resources")
    for rel in files_below(resources):
        stem, ext = os.path.splitext(rel)
        if ext == ".svg" and stem + ".qoi" in cooked:
            continue  # the phone reads the cooked picture; the SVG source stays behind
        copy(os.path.join(resources, rel), os.path.join(args.out, "Resources", rel))
    for rel in cooked:
        copy(os.path.join(args.cooked, rel), os.path.join(args.out, "Resources", rel))
    for folder in ("Scenes", "Packaged"):
        source = os.path.join(args.assets, folder)
        if os.path.isdir(source):
            for rel in files_below(source):
                copy(os.path.join(source, rel), os.path.join(args.out, folder, rel))
    copy(args.font, os.path.join(args.out, FONT))

    with open(os.path.join(args.out, INDEX), "w", encoding="utf-8", newline="\n") as f:
        for rel in files_below(args.out):
            if rel != INDEX:
                f.write(rel + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
