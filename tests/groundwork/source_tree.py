"""What the tree checks share: the files of the source tree, the #include
lines of a file, and where a quoted include lands."""
import os
import re
import subprocess

C_SUFFIXES = (".h", ".hpp", ".inl", ".c", ".cc", ".cpp")

# `#include "x.h"` and `#include <x.h>`; the include's text and its kind.
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# Qt's headers: <QString>, <QtCore/QString>, <Qt>, <QtDebug>.
QT_HEADER = re.compile(r"^Qt?[A-Z0-9][A-Za-z0-9_]*(/|$)|^Qt$")


def tree_files(root):
    """Every file of the tree, as paths relative to root with '/' separators.

    In a git checkout: the tracked files plus the untracked ones git does not
    ignore (so a new file counts before it is added). Elsewhere: a walk of the
    folder that skips build folders and hidden folders."""
    try:
        listed = subprocess.run(
            ["git", "-C", root, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
            check=True, capture_output=True).stdout
        toplevel = subprocess.run(
            ["git", "-C", root, "rev-parse", "--show-toplevel"],
            check=True, capture_output=True, text=True).stdout.strip()
        if os.path.realpath(toplevel) == os.path.realpath(root):
            names = [n.decode() for n in listed.split(b"\0") if n]
            return sorted(set(names))
    except (OSError, subprocess.CalledProcessError):
        pass
    names = []
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [d for d in subfolders
                         if not d.startswith(".") and not d.startswith("build")]
        for f in files:
            names.append(os.path.relpath(os.path.join(folder, f), root).replace(os.sep, "/"))
    return sorted(names)


def source_files(root):
    return [f for f in tree_files(root) if f.endswith(C_SUFFIXES)]


def includes(path):
    """(line number, '"' or '<', included text) for each #include of a file."""
    found = []
    with open(path, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE_LINE.match(line)
            if match:
                found.append((number, match.group(1), match.group(2)))
    return found


def is_qt_header(name):
    return bool(QT_HEADER.match(name))


def resolve(root, including_file, name, include_dirs=()):
    """The tree path (relative to root) a quoted include lands on, or None for
    a header outside the tree. Searched as the compiler does for "...": the
    including file's folder first, then the include folders in order."""
    folders = [os.path.dirname(os.path.join(root, including_file)), root, *include_dirs]
    for folder in folders:
        candidate = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(candidate):
            relative = os.path.relpath(candidate, root)
            if not relative.startswith(".."):
                return relative.replace(os.sep, "/")
    return None
