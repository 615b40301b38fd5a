"""Reads the target map that cmake/VeltronaTargetMap.cmake writes: each
target's type, folder, sources, link libraries and include folders."""
import os
import re
from dataclasses import dataclass, field

# Names inside generator expressions such as $<LINK_ONLY:settingmodel>.
GENEX_WORD = re.compile(r"[A-Za-z0-9_.+-]+")


@dataclass
class Target:
    name: str
    type: str
    folder: str
    sources: list = field(default_factory=list)   # absolute paths
    links: set = field(default_factory=set)       # names of project targets only
    include_dirs: list = field(default_factory=list)

    @property
    def is_library(self):
        return self.type.endswith("_LIBRARY")


def _items(value):
    return [v for v in value.split(";") if v]


def _project_targets_in(item, names):
    """The project targets an entry of a link list names. A plain name is
    itself; a generator expression counts every project target named inside
    it, so a conditional link is taken as a link (the check may then miss a
    fault, but never reports one that is not there)."""
    if "$<" not in item:
        return {item} & names
    return {w for w in GENEX_WORD.findall(item) if w in names}


def _include_dir(item):
    match = re.fullmatch(r"\$<BUILD_INTERFACE:(.*)>", item)
    if match:
        item = match.group(1)
    return None if "$<" in item else item


class TargetMap:
    def __init__(self, targets):
        self.targets = targets
        self._closures = {}

    def __getitem__(self, name):
        return self.targets[name]

    def __iter__(self):
        return iter(self.targets.values())

    def link_closure(self, name):
        """Every project target `name` links, directly or through others."""
        if name in self._closures:
            return self._closures[name]
        seen, pending = set(), [name]
        while pending:
            for linked in self.targets[pending.pop()].links:
                if linked not in seen:
                    seen.add(linked)
                    pending.append(linked)
        seen.discard(name)
        self._closures[name] = frozenset(seen)
        return self._closures[name]

    def include_dirs_under(self, root):
        """The include folders of all targets that lie in the source tree."""
        root = os.path.realpath(root)
        dirs = []
        for t in self:
            for d in t.include_dirs:
                real = os.path.realpath(d)
                if (real == root or real.startswith(root + os.sep)) and real not in dirs:
                    dirs.append(real)
        return dirs


def read_target_map(path):
    rows = []
    with open(path, encoding="utf-8") as text:
        for line in text:
            kind, name, *values = line.rstrip("\n").split("\t")
            rows.append((kind, name, values))
    targets = {name: Target(name, values[0], values[1])
               for kind, name, values in rows if kind == "target"}
    names = set(targets)
    for kind, name, values in rows:
        target = targets[name]
        items = _items(values[0]) if values else []
        if kind == "sources":
            target.sources = [os.path.normpath(os.path.join(target.folder, s))
                              for s in items if "$<" not in s]
        elif kind == "links":
            for item in items:
                target.links |= _project_targets_in(item, names)
        elif kind == "includes":
            target.include_dirs = [d for d in map(_include_dir, items) if d]
    return TargetMap(targets)
