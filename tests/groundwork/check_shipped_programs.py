#!/usr/bin/python3
"""Fails when a built program that the package ships holds a test driver.

Usage: check_shipped_programs.py <program file>...

The drivers of the end-to-end tests (tests/drivers/) print "autotest: ..." and
take --autotest-* options, and their classes are named Autotest*; none of that
may be found in a shipped program's bytes (text, options or symbol names).
check_target_links.py catches the same from the build's description; this
check looks at what was really built.
"""
import re
import sys

MARKER = re.compile(rb"autotest", re.IGNORECASE)


def main(programs):
    broken = []
    for program in programs:
        with open(program, "rb") as file:
            data = file.read()
        hits = sorted({m.group(0).decode() for m in MARKER.finditer(data)})
        if hits:
            context = set()
            for m in MARKER.finditer(data):
                start = m.start()
                while start > 0 and 0x20 <= data[start - 1] < 0x7F and m.start() - start < 40:
                    start -= 1
                end = m.end()
                while end < len(data) and 0x20 <= data[end] < 0x7F and end - m.end() < 40:
                    end += 1
                context.add(data[start:end].decode())
            broken.append(f"{program} holds test equipment: " + "; ".join(sorted(context)[:5]))
    for message in broken:
        print(message)
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
