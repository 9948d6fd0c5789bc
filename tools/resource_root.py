"""The command line shared by the content tools: where to write the resources."""

import argparse
import os

DEFAULT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources"))


def from_command_line(description):
    """Parses `--out DIR` (default: the repository's assets/Resources) and returns the folder."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--out", default=DEFAULT, help="resource root to write into (default: assets/Resources)")
    return os.path.normpath(parser.parse_args().out)
