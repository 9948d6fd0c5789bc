#!/usr/bin/env python3
"""Makes the game's font: a subset of a CJK font from a Debian package that holds printable ASCII
and every other character the content and the program's own texts use.

    python3 tools/make_font.py OUT.ttf [--font FILE] [--face N] [--scan DIR ...]

The characters are gathered from the text files under each --scan folder (content: .json, .xml,
.txt, .csv; code: .cpp, .h, whose texts the debug console shows). The character list is written
beside the font (OUT.chars); when it has not changed and the font exists, nothing is written, so
the build redoes nothing. Needs python3-fonttools; the default font is WenQuanYi Zen Hei
(fonts-wqy-zenhei), face 0 of its collection.
"""
import argparse
import os
import sys

TEXT_SUFFIXES = (".json", ".xml", ".txt", ".csv", ".cpp", ".h")
DEFAULT_FONT = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"


def characters(folders):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.add("\ufffd")  # what a broken text draws, where the font has it
    for folder in folders:
        for top, dirs, files in os.walk(folder):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(TEXT_SUFFIXES):
                    continue
                with open(os.path.join(top, name), encoding="utf-8", errors="replace") as f:
                    chars.update(c for c in f.read() if ord(c) >= 0xA0)
    return "".join(sorted(chars))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--font", default=DEFAULT_FONT)
    parser.add_argument("--face", type=int, default=0)
    parser.add_argument("--scan", action="append", default=[])
    args = parser.parse_args()

    chars = characters(args.scan)
    list_file = os.path.splitext(args.out)[0] + ".chars"
    if os.path.exists(args.out) and os.path.exists(list_file):
        with open(list_file, encoding="utf-8") as f:
            if f.read() == chars:
                return 0
    try:
        from fontTools import subset
    except ImportError:
        sys.exit("make_font: fontTools is missing (install python3-fonttools)")
    if not os.path.exists(args.font):
        sys.exit(f"make_font: the font '{args.font}' is missing (install fonts-wqy-zenhei)")

    options = subset.Options()
    options.name_IDs = ["*"]  # the copyright and licence records go with the font
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.layout_features = ["*"]
    options.font_number = args.face
    font = subset.load_font(args.font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=chars)
    subsetter.subset(font)
    font.recalcTimestamp = False  # the same characters make the same bytes
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    subset.save_font(font, args.out, options)
    with open(list_file, "w", encoding="utf-8") as f:
        f.write(chars)
    return 0


if __name__ == "__main__":
    sys.exit(main())
