#!/usr/bin/python3
"""Writes the image of the microcontroller's application flash (0x0000-0x37FF,
0xFF where the file has no data) that an Intel-HEX file describes, read with
Debian's python3-intelhex, an Intel-HEX reader independent of ours.

Usage: hex_image.py FILE.hex IMAGE.bin
"""
import sys

from intelhex import IntelHex

APPLICATION_FLASH = 0x3800


def main():
    source, target = sys.argv[1], sys.argv[2]
    image = IntelHex(source)
    image.padding = 0xFF
    with open(target, "wb") as out:
        out.write(image.tobinarray(start=0, size=APPLICATION_FLASH).tobytes())


if __name__ == "__main__":
    main()
