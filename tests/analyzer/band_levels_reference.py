#!/usr/bin/python3
"""Independent reference for the analyzer's band levels, written with numpy from the
description of the analysis (not from its code).

usage: band_levels_reference.py <samples.f32> <window> <bin smoothing 0|1> [rate]
samples.f32 holds 65536 native float32 samples; prints 30 levels in dB, one per line
("-inf" for a band without power, "open" for a band the walk never closes).
"""
import sys

import numpy as np

N = 65536
EDGES = [(22, 27), (28, 34), (35, 43), (44, 55), (56, 70), (71, 88), (89, 112),
         (111, 139), (142, 178), (177, 223), (221, 279), (279, 351), (354, 446),
         (443, 558), (558, 702), (708, 892), (885, 1115), (1106, 1394), (1416, 1784),
         (1770, 2230), (2213, 2788), (2832, 3568), (3540, 4460), (4425, 5575),
         (5576, 7025), (7080, 8920), (8850, 11150), (11063, 13938), (14160, 17840),
         (17700, 22300)]


def window(name):
    n = np.arange(N, dtype=np.float64)
    name = name.strip().lower()
    if name in ("", "hann"):
        w = 0.5 * (1.0 - np.cos(2.0 * np.pi * n / (N - 1)))
    elif name == "hamming":
        w = 0.54 - 0.46 * np.cos(2.0 * np.pi * n / (N - 1))
    elif name == "rectangular":
        w = np.ones(N)
    else:
        raise SystemExit("unknown window " + name)
    return w.astype(np.float32)


def main():
    samples = np.fromfile(sys.argv[1], dtype=np.float32)
    assert samples.size == N, samples.size
    smooth = sys.argv[3] == "1"
    rate = float(sys.argv[4]) if len(sys.argv) > 4 else 48000.0

    x = (samples * window(sys.argv[2])).astype(np.float64)  # the window is applied in float
    spectrum = np.fft.rfft(x)
    power = spectrum.real ** 2 + spectrum.imag ** 2
    if smooth:
        # Ascending and in place: P[k-1] is already smoothed when P[k] is computed.
        for k in range(1, N // 2 - 1):
            power[k] = (power[k - 1] + power[k] + power[k + 1]) / 3.0

    bin_width = rate * 2.0 ** -16
    close = None
    for lower, upper in EDGES:
        first = int(np.float32(lower / bin_width))
        last = int(np.float32(upper / bin_width))
        # After the bin that closed the previous band, a band sums its own bins up to
        # its last one; the bin after that closes it.
        start = first if close is None else max(first, close + 1)
        end_closed = max(last + 1, start if close is None else close + 1)
        if end_closed > N // 2 - 1:
            print("open")
            close = end_closed
            continue
        total = power[start:last + 1].sum() if start <= last else 0.0
        print("-inf" if total == 0 else repr(10.0 * np.log10(total)))
        close = end_closed


if __name__ == "__main__":
    main()
