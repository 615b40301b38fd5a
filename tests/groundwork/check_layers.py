#!/usr/bin/python3
"""Fails when a part of the tree includes a header of a part it must not use.

Usage: check_layers.py <source root> [<target map>]

Each source file belongs to the first area of LAYERS whose patterns match its
path; a quoted include that lands in the tree belongs to an area the same way,
and an include of Qt (<QString>, <QtCore/...>) counts as the area "Qt". A file
may include its own area, the areas its row lists, and Qt only where the row
says so. The target map (written by CMake, see cmake/VeltronaTargetMap.cmake)
adds the targets' include folders, so that "capture/AudioInfo.h" is found
under analyzer/.
"""
import fnmatch
import sys

import source_tree
from target_map import read_target_map

PLATFORM = ["platform/win", "platform/win desktop", "platform/d2xx", "platform/vcl"]
LINK = ["link core", "link flows", "link session"]
DSP_TOOL_BELOW_PANELS = PLATFORM + ["settingmodel"] + LINK + ["link pictures", "connect window"]
ANYTHING = "*"

# area, its files (first match wins), the areas it may include, Qt allowed
LAYERS = [
    ("platform/win desktop", ["platform/win/Desktop.*"], ["platform/win"], True),
    ("platform/win", ["platform/win/*"], [], False),
    ("platform/d2xx testing", ["platform/d2xx/testing/*"], ["platform/d2xx", "platform/win"], False),
    ("platform/d2xx", ["platform/d2xx/*"], ["platform/win"], False),
    ("platform/vcl testing", ["platform/vcl/testing/*"], ["platform/vcl", "platform/win"], True),
    ("platform/vcl", ["platform/vcl/*"], ["platform/win"], True),
    ("settingmodel testing", ["settingmodel/testing/*"], ["settingmodel"], False),
    ("settingmodel", ["settingmodel/*"], [], False),
    ("link pictures", ["devicelink/pictures/*"], ["platform/win", "platform/vcl"], True),
    ("flashing window steps", ["devicelink/windows/FirmwareUpdateWindowSteps.*"],
     ["platform/win", "platform/vcl", "link core", "link flows"], True),
    ("connect window", ["devicelink/windows/ConnectWindow.*"],
     ["platform/win", "platform/d2xx", "platform/vcl", "settingmodel", "link pictures", "flashing window steps"] + LINK,
     True),
    ("link session", ["devicelink/session/*"],
     ["platform/win", "platform/d2xx", "settingmodel", "link core", "link flows"], False),
    ("link flows", ["devicelink/flows/*"], ["platform/win", "platform/d2xx", "settingmodel", "link core"], False),
    ("link core", ["devicelink/core/*"], ["platform/win", "platform/d2xx", "settingmodel"], False),
    ("simulator", ["simulator/*"], ["platform/win", "platform/d2xx"], False),
    ("panels", ["panels/*"], DSP_TOOL_BELOW_PANELS, True),
    ("tonedesk", ["tonedesk/*"], DSP_TOOL_BELOW_PANELS + ["panels"], True),
    ("updater", ["updater/*"], PLATFORM + ["link core", "link flows", "link pictures", "flashing window steps"], True),
    ("analyzer", ["analyzer/*"], PLATFORM, True),
    ("test equipment and tools", ["tests/*", "bench/*", "tools/*"], ANYTHING, True),
]


def area_of(path):
    for area, patterns, _, _ in LAYERS:
        if any(fnmatch.fnmatchcase(path, p) for p in patterns):
            return area
    return None


def rule_of(area):
    for name, _, allowed, qt in LAYERS:
        if name == area:
            return allowed, qt
    raise KeyError(area)


def rule_text(area):
    allowed, qt = rule_of(area)
    if allowed == ANYTHING:
        return f"{area} may use anything"
    uses = f"only itself, {', '.join(allowed)}" if allowed else "nothing of the project but itself"
    return f"{area} may use {uses}" + (", and Qt" if qt else ", and no Qt")


def violations(root, include_dirs):
    found = []
    for path in source_tree.source_files(root):
        area = area_of(path)
        if area is None:
            found.append(f"{path}: no area of LAYERS covers this file; add a row for its folder "
                         f"to tests/groundwork/check_layers.py")
            continue
        allowed, qt_allowed = rule_of(area)
        if allowed == ANYTHING:
            continue
        for line, kind, name in source_tree.includes(f"{root}/{path}"):
            if kind == "<":
                if source_tree.is_qt_header(name) and not qt_allowed:
                    found.append(f"{path}:{line}: includes <{name}> (Qt); rule: {rule_text(area)}")
                continue
            target = source_tree.resolve(root, path, name, include_dirs)
            if target is None:
                continue
            target_area = area_of(target)
            if target_area != area and target_area not in allowed:
                found.append(f"{path}:{line}: includes \"{name}\" ({target_area or 'no area'}); "
                             f"rule: {rule_text(area)}")
    return found


def main(argv):
    root = argv[1]
    include_dirs = []
    if len(argv) > 2:
        include_dirs = read_target_map(argv[2]).include_dirs_under(root)
    broken = violations(root, include_dirs)
    for message in broken:
        print(message)
    if broken:
        print(f"{len(broken)} include(s) break the layer rules.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
