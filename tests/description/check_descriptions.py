#!/usr/bin/python3
"""Independent reader of description files: parses each file with Python's
struct module at the offsets of the file layout and compares what it finds
with what descdump reports through the C++ accessors.

usage: check_descriptions.py DESCDUMP FILE.ZEL...
"""
import struct
import subprocess
import sys

SIZE = 2864
MAGIC = 0x240267

# (name, offset, kind, count): kind 'i' one 32-bit integer per entry,
# 'a' one 8-byte address entry (u32 address, u8 block, 3 reserved bytes).
LAYOUT = [
    ("ninthDelay", 4, "i", 1),
    ("variablePhase", 8, "i", 8),
    ("inputCount", 40, "i", 1),
    ("channelCount", 44, "i", 1),
    ("opticalInputCount", 48, "i", 1),
    ("loopChannelCount", 52, "i", 1),
    ("configurationFlag", 56, "i", 1),
    ("brandVariant", 60, "i", 1),
    ("subwooferCapable", 64, "i", 9),
    ("levelMeter", 100, "a", 8),
    ("eqBypassSwitch", 164, "a", 8),
    ("eqBypassWord", 228, "a", 1),
    ("filterStage8", 236, "a", 8),
    ("filterStage7", 300, "a", 8),
    ("filterStage4", 364, "a", 8),
    ("filterStage5", 428, "a", 8),
    ("filterStage6", 492, "a", 8),
    ("filterStage3", 556, "a", 8),
    ("filterStage0", 620, "a", 8),
    ("filterStage1", 684, "a", 8),
    ("filterStage2", 748, "a", 8),
    ("mute", 812, "a", 8),
    ("polarity", 876, "a", 8),
    ("delay", 940, "a", 9),
    ("gain", 1012, "a", 8),
    ("eqBlock", 1076, "a", 16),
    ("routingSelector", 1204, "a", 32),
    ("phaseAllPass", 1460, "a", 8),
    ("routingCode", 1764, "i", 11),
    ("crossoverResolution", 1808, "i", 1),
    ("deviceGeneration", 1812, "i", 1),
    ("minEqQ", 1816, "i", 1),
    ("masterVolumeSwitch", 1820, "a", 1),
    ("subwooferVolumeSwitch", 1828, "a", 8),
    ("mixerGain", 1892, "a", 8),
    ("levelMeterSelector", 1956, "a", 1),
    ("detectorEnvelope", 1964, "a", 3),
    ("mixerChannelCount", 1988, "i", 1),
    ("deviceFamily", 1992, "i", 1),
    ("deviceConfiguration", 1996, "a", 18),
]
NAMES_OFFSET = 1524

# The whole layout as one struct string; it must cover exactly 2864 bytes.
WHOLE = ("<iI8iiiiiii9i" + "16i" * 2 + "2i" + "16i" * 11 + "18i16i32i64i16i"
         + "240s11iiii2i16i16i2i6iii36i724s")


def parse(data):
    if len(data) != SIZE:
        raise ValueError("size %d" % len(data))
    if struct.unpack_from("<I", data, 0)[0] != MAGIC:
        raise ValueError("magic")
    lines = set()
    values = {}
    for name, offset, kind, count in LAYOUT:
        for i in range(count):
            if kind == "i":
                (v,) = struct.unpack_from("<i", data, offset + 4 * i)
                values[(name, i)] = v
                lines.add("%s %d %d" % (name, i, v))
            else:
                address, block = struct.unpack_from("<IB", data, offset + 8 * i)
                lines.add("%s %d 0x%08X %u" % (name, i, address, block))
    # A routing code is reported only when it lies inside the selector.
    selector = 2 * values[("opticalInputCount", 0)] + values[("inputCount", 0)] + 1
    for v in range(11):
        code = values[("routingCode", v)]
        lines.discard("routingCode %d %d" % (v, code))
        lines.add("routingCode %d %d" % (v, code if 0 <= code < selector else -1))
    for c in range(8):
        raw = data[NAMES_OFFSET + 30 * c:NAMES_OFFSET + 30 * (c + 1)]
        lines.add('channelName %d "%s"' % (c, raw.split(b"\0", 1)[0].decode("latin-1")))
    return lines


def main():
    if struct.calcsize(WHOLE) != SIZE:
        print("layout string covers %d bytes" % struct.calcsize(WHOLE))
        return 1
    descdump, files = sys.argv[1], sys.argv[2:]
    failed = 0
    for path in files:
        with open(path, "rb") as f:
            expected = parse(f.read())
        out = subprocess.run([descdump, path], check=True, capture_output=True)
        reported = set(out.stdout.decode("latin-1").splitlines())
        missing = sorted(expected - reported)
        extra = sorted(reported - expected)
        if missing or extra:
            failed += 1
            print("%s: the C++ reader differs from the Python one" % path)
            for line in missing[:10]:
                print("  python: " + line)
            for line in extra[:10]:
                print("  c++:    " + line)
        else:
            print("%s: %d fields agree" % (path, len(expected)))
    print("%d passed, %d failed" % (len(files) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
