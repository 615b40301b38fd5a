#!/usr/bin/python3
"""Fails when two paths of the source tree differ only in letter case.

Usage: check_letter_case.py <source root>

On a case-insensitive file system (a Windows or macOS checkout) such a pair
is one file, and which of the two survives a checkout is chance. Folders
count as well as files: `Panels/x.h` beside `panels/y.h` is the same trap.
"""
import sys
from collections import defaultdict

from source_tree import tree_files


def paths_with_folders(files):
    paths = set(files)
    for f in files:
        parts = f.split("/")
        for n in range(1, len(parts)):
            paths.add("/".join(parts[:n]))
    return paths


def case_twins(paths):
    """Groups of paths that are equal when letter case is ignored."""
    by_folded = defaultdict(set)
    for p in paths:
        by_folded[p.casefold()].add(p)
    return sorted(sorted(group) for group in by_folded.values() if len(group) > 1)


def main(root):
    twins = case_twins(paths_with_folders(tree_files(root)))
    for group in twins:
        print("paths that differ only in letter case (one file on a case-insensitive disk): "
              + ", ".join(group))
    if twins:
        print(f"{len(twins)} case clash(es): rename one path of each group.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
