#!/usr/bin/env python3
"""Fails when code outside engine/platform reaches the system by itself.

    python3 tools/check_platform.py [--root DIR]

engine/platform owns every platform fact: how files are read and folders listed (a phone reads
its assets from the application package, where neither std::filesystem nor a system path
reaches), where the data folder and the shipped files are, the log sink, device facts. So in
engine/, basic/, game/ and app/, apart from engine/platform/, no C++ code may
  - use std::filesystem (or include <filesystem>),
  - name a system path in a string ("/etc/...", "/proc/...", "/sys/...", "/usr/...", "/tmp", ...),
  - read the environment variables that locate folders (HOME, XDG_*, TMPDIR, ...),
  - use the build's folder names (CC_SOURCE_DIR, CC_ASSET_DIR, CC_COOKED_DIR, CC_FONT_FILE, ...).
Comments are not code: a comment may speak of these. Prints one line per finding,
"FILE:LINE: what", and exits 1 when there is any; 0 when the tree is clean.
"""
import argparse
import os
import re
import sys

FOLDERS = ("engine", "basic", "game", "app")
EXEMPT = ("engine/platform/",)
SUFFIXES = (".cpp", ".h", ".hpp", ".cc", ".inl")

SYSTEM_PATH = re.compile(r"^(/(etc|proc|sys|usr|tmp|var|home|dev|opt|root|mnt|data|sdcard|storage)(/|$)|[A-Za-z]:\\)")
FOLDER_VARIABLES = {"HOME", "TMPDIR", "TMP", "TEMP", "USERPROFILE", "APPDATA", "LOCALAPPDATA"}
BUILD_FOLDERS = re.compile(r"\bCC_(SOURCE_DIR|ASSET_DIR|COOKED_DIR|COOKED_ROOT|FONT_FILE|BINARY_DIR)\b")
CODE_RULES = [
    (re.compile(r"\bstd\s*::\s*filesystem\b|#\s*include\s*<filesystem>|\bnamespace\s+\w+\s*=\s*std\s*::\s*filesystem"),
     "uses std::filesystem (file access goes through engine/platform/files.h)"),
    (BUILD_FOLDERS, "uses a folder of the build (the shipped files' folders come from engine/platform/asset_folders.h)"),
]


def split_code(text):
    """Returns (code, strings): the text with comments blanked and string contents removed, and
    every string literal as (line, value). Line breaks are kept so that lines stay true."""
    code, strings = [], []
    i, line, n = 0, 1, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            code.append("\n" * text.count("\n", i, end))
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            close = text.find(")" + delimiter + '"', open_paren)
            close = n if close < 0 else close
            strings.append((line, text[open_paren + 1:close]))
            line += text.count("\n", i, close)
            code.append('""' + "\n" * text.count("\n", i, close))
            i = close + len(delimiter) + 2
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            if c == '"':
                strings.append((line, text[i + 1:j]))
            code.append(c + c)
            i = j + 1
        else:
            if c == "\n":
                line += 1
            code.append(c)
            i += 1
    return "".join(code), strings


def check_file(path, shown):
    with open(path, encoding="utf-8", errors="replace") as f:
        code, strings = split_code(f.read())
    findings = []
    lines = code.split("\n")
    for number, text in enumerate(lines, 1):
        for rule, what in CODE_RULES:
            if rule.search(text):
                findings.append(f"{shown}:{number}: {what}")
    for number, value in strings:
        if SYSTEM_PATH.search(value):
            findings.append(f"{shown}:{number}: names the system path \"{value}\" (folders come from engine/platform)")
        if value in FOLDER_VARIABLES or value.startswith("XDG_"):
            if re.search(r"getenv\s*\(", lines[number - 1]):
                findings.append(f"{shown}:{number}: reads ${value} to find a folder (folders come from engine/platform)")
    return findings


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    findings = []
    for folder in FOLDERS:
        top = os.path.join(args.root, folder)
        for here, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SUFFIXES):
                    continue
                path = os.path.join(here, name)
                shown = os.path.relpath(path, args.root).replace(os.sep, "/")
                if shown.startswith(EXEMPT):
                    continue
                findings += check_file(path, shown)
    for finding in findings:
        print(finding)
    if findings:
        print(f"check_platform: {len(findings)} finding(s) outside engine/platform", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
