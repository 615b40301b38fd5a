#!/usr/bin/python3
"""Fails when a target includes a header of a library it does not link, or
when a program links test equipment.

Usage: check_target_links.py <source root> <target map>

The target map is written by CMake at the end of configuring
(cmake/VeltronaTargetMap.cmake): each target's sources and link libraries.

Who owns a header: the targets that list it among their sources; else those
that compile the .c/.cpp of the same name beside it; else the folder's
library, the library compiling sources in that folder that links none of the
others there (a header of devicelink/windows/ without a source of its own belongs
to the firmware-update steps, not to the connect window built on them). A header nobody owns (a test's helper) belongs to
whoever includes it.

What a target uses: the includes of its sources and of the headers it owns,
followed through headers it owns or nobody owns, and stopped at a header of
another target (whose own includes are that target's business). An included
header must belong to the target itself or to a target in its link closure
(what it links, directly or through others); a static library linked PRIVATE
still counts, since its users link it too.

A program (an executable outside tests/ and bench/) must hold no test
equipment: no `*_testing` library and no target of tests/ or bench/ in its
link closure, and no source of tests/, bench/ or a `testing/` folder among its
own sources or those of the libraries it links (the drivers of the end-to-end
tests live in tests/drivers/, in test programs of their own).
"""
import os
import sys
from collections import defaultdict

import source_tree
from target_map import read_target_map

COMPILED = (".c", ".cc", ".cpp")
TEST_EQUIPMENT_SUFFIX = "_testing"
NOT_PROGRAM_FOLDERS = ("tests", "bench")
TEST_EQUIPMENT_FOLDER = "testing"


class Ownership:
    def __init__(self, targets, root):
        self.targets = targets
        self.root = root
        self.listed = defaultdict(set)          # tree path -> targets listing it
        self.compiled_in_folder = defaultdict(set)
        for t in targets:
            for source in t.sources:
                path = self.tree_path(source)
                if path is None:
                    continue
                self.listed[path].add(t.name)
                if path.endswith(COMPILED) and t.is_library:
                    self.compiled_in_folder[os.path.dirname(path)].add(t.name)

    def tree_path(self, absolute):
        relative = os.path.relpath(absolute, self.root)
        return None if relative.startswith("..") else relative.replace(os.sep, "/")

    def owners(self, header):
        if self.listed.get(header):
            return self.listed[header]
        stem = os.path.splitext(header)[0]
        by_name = set().union(*(self.listed.get(stem + s, set()) for s in COMPILED))
        if by_name:
            return by_name
        return self.folder_library(os.path.dirname(header))

    def folder_library(self, folder):
        candidates = self.compiled_in_folder.get(folder, set())
        return {c for c in candidates
                if not (self.targets.link_closure(c) & (candidates - {c}))}

    def headers_of(self, target_name, files):
        return [f for f in files
                if not f.endswith(COMPILED) and target_name in self.owners(f)]


def include_dirs_for(targets, name):
    dirs = []
    for t in [name, *sorted(targets.link_closure(name))]:
        dirs += [d for d in targets[t].include_dirs if d not in dirs]
    return dirs


def unlinked_includes(targets, ownership, root, files):
    found = []
    for target in targets:
        usable = {target.name} | targets.link_closure(target.name)
        include_dirs = include_dirs_for(targets, target.name)
        own = [p for p in map(ownership.tree_path, target.sources)
               if p and p.endswith(source_tree.C_SUFFIXES) and os.path.isfile(f"{root}/{p}")]
        pending = own + ownership.headers_of(target.name, files)
        seen = set(pending)
        while pending:
            path = pending.pop()
            for line, kind, name in source_tree.includes(f"{root}/{path}"):
                if kind != '"':
                    continue
                header = source_tree.resolve(root, path, name, include_dirs)
                if header is None:
                    continue
                owners = ownership.owners(header)
                if owners and not (owners & usable):
                    found.append(
                        f"{target.name}: {path}:{line} includes \"{name}\", a header of "
                        f"{' / '.join(sorted(owners))}, which {target.name} neither is nor links")
                elif header not in seen and (not owners or target.name in owners):
                    seen.add(header)
                    pending.append(header)
    return found


def top_folder(path, root):
    return os.path.relpath(path, root).split(os.sep)[0]


def is_test_equipment_target(target, root):
    return target.name.endswith(TEST_EQUIPMENT_SUFFIX) or top_folder(target.folder, root) in NOT_PROGRAM_FOLDERS


def is_test_equipment_source(path, root):
    relative = os.path.relpath(path, root)
    if relative.startswith(".."):
        return False
    parts = relative.split(os.sep)
    return parts[0] in NOT_PROGRAM_FOLDERS or TEST_EQUIPMENT_FOLDER in parts[:-1]


def programs_linking_test_equipment(targets, root):
    found = []
    for target in targets:
        if target.type != "EXECUTABLE" or top_folder(target.folder, root) in NOT_PROGRAM_FOLDERS:
            continue
        closure = targets.link_closure(target.name)
        equipment = sorted(t for t in closure if is_test_equipment_target(targets[t], root))
        if equipment:
            found.append(f"{target.name} is a program and links test equipment: "
                         f"{', '.join(equipment)}; test equipment is for tests and benchmarks only")
        for name in sorted({target.name} | closure):
            for source in targets[name].sources:
                if is_test_equipment_source(source, root):
                    via = "" if name == target.name else f" (through {name})"
                    found.append(f"{target.name} is a program and compiles test equipment{via}: "
                                 f"{os.path.relpath(source, root)}")
    return found


def main(root, map_file):
    root = os.path.realpath(root)
    targets = read_target_map(map_file)
    files = source_tree.source_files(root)
    broken = unlinked_includes(targets, Ownership(targets, root), root, files)
    broken += programs_linking_test_equipment(targets, root)
    for message in sorted(set(broken)):
        print(message)
    if broken:
        print(f"{len(set(broken))} target link fault(s).")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
