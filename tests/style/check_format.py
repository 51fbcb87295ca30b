#!/usr/bin/env python3
"""The format check: every C and C++ source of the tree is as clang-format
writes it with the tree's .clang-format.

Usage: check_format.py CLANG_FORMAT ROOT

Prints each file that clang-format would change, with its first changed line,
and answers 1; a formatted tree answers 0; a missing formatter or a tree
without sources answers 2. To format the tree: clang-format -i on the files
(scripts/format does it).
"""
import os
import subprocess
import sys

FOLDERS = ["platform", "common", "ui", "framework", "costing", "host", "schema", "bench", "tests"]
ENDINGS = (".h", ".cpp", ".c")


def sources(root):
    found = []
    for folder in FOLDERS:
        for directory, subdirs, files in os.walk(os.path.join(root, folder)):
            subdirs[:] = sorted(d for d in subdirs if not d.startswith("build"))
            found += [os.path.join(directory, f) for f in sorted(files) if f.endswith(ENDINGS)]
    return found


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    formatter, root = argv
    files = sources(root)
    if not files:
        print(f"check_format: no source under {root}", file=sys.stderr)
        return 2
    try:
        unformatted = []
        for start in range(0, len(files), 100):
            batch = files[start:start + 100]
            run = subprocess.run([formatter, "--dry-run", "--Werror", "--style=file", *batch],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                for line in run.stderr.splitlines():
                    if ": error: code should be clang-formatted" in line:
                        unformatted.append(os.path.relpath(line.split(": error:")[0], root))
                if not unformatted:
                    print(run.stderr, file=sys.stderr)
                    return 2
    except FileNotFoundError:
        print(f"check_format: the formatter {formatter} is not installed (scripts/setup installs it)",
              file=sys.stderr)
        return 2
    if unformatted:
        for place in unformatted:
            print(f"{place}: not formatted")
        print(f"check_format: {len(unformatted)} place(s) in {len(files)} files differ from the tree's .clang-format;"
              " run scripts/format")
        return 1
    print(f"check_format: {len(files)} files formatted")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
