#!/usr/bin/python3
"""Checks the response curve against an independent computation.

Usage: check_response_curve.py <curve_probe>

The reference is built here from the formulas alone: the frequency grid
24.6 * 2^(i / 81.3); each equaliser band and the parametric filter as the
analog peaking prototype (s^2 + s (A/Q) w0 + w0^2) / (s^2 + s w0 / (A Q) + w0^2)
with A = 10^(dB/40); the crossover display curves as the analog high-pass and
low-pass sections of the family tables (first order s/(s+w0), w0/(s+w0); second
order s^2 / (s^2 + s w0/Q + w0^2), w0^2 / (...)); all evaluated with
scipy.signal.freqs and summed in dB, times 5 (0.2 dB units). A section with a
corner of 0 Hz or a Q of 0 adds 0 dB. Band frequencies follow the generation:
the nominal third-octave series with Q 4.3 on generation 0, step tables A, B
and C below generation 3, and the 255-step scale from generation 3 on, where a
frequency outside 20 Hz .. 20 kHz reads as the edge and moves the band's index
back to its previous one; the reference makes that read once per grid point,
as the plain definition does. Tolerance: 1e-6 curve units (plus 1e-9 relative).
"""
import math
import os
import subprocess
import sys

import numpy as np
from scipy import signal

POINTS = 1100
GRID = np.array([2.0 ** (i * 0.012300123001230012) * 24.6 for i in range(POINTS)])
W = 2 * np.pi * GRID

NOMINAL = [25, 32, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
           800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000,
           10000, 12500, 16000, 20000]
TABLE_A = [0.94, 1.0, 1.06, 1.12]
TABLE_B = [0.94, 0.97, 1.0, 1.03, 1.06, 1.09, 1.12, 1.15, 1.19]
TABLE_C = [0.89, 0.94, 1.0, 1.06, 1.12, 1.19, 1.26, 1.33, 1.41, 1.5]
GEN3_STEP = 0.039677816133

# Family tables: row -> (first-order factor, Q1, Q2, Q3, HP 1st, HP1, HP2, HP3, LP 1st, LP1, LP2, LP3).
ONES = [1.0] * 8
BUTTERWORTH = [[0, 0, 0, 0] + ONES, [1, 0, 0, 0] + ONES, [0, 0.71, 0, 0] + ONES, [1, 1.0, 0, 0] + ONES,
               [0, 0.54, 1.31, 0] + ONES, [1, 0.62, 1.62, 0] + ONES, [0, 0.52, 0.71, 1.93] + ONES,
               [1, 0.55, 0.8, 2.25] + ONES]
BESSEL = [
    [0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1],
    [1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1],
    [0, 0.58, 0, 0, 1, 0.787, 1, 1, 1, 1.27, 1, 1],
    [1, 0.69, 0, 0, 0.756, 0.69, 1, 1, 1.323, 1.45, 1, 1],
    [0, 0.52, 0.81, 0, 1, 0.694, 0.625, 1, 1, 1.44, 1.6, 1],
    [1, 0.56, 0.92, 0, 0.666, 0.641, 0.568, 1, 1.502, 1.56, 1.76, 1],
    [0, 0.51, 0.61, 1.02, 1, 0.625, 0.588, 0.526, 1, 1.6, 1.7, 1.9],
    [1, 0.53, 0.66, 1.13, 0.595, 0.581, 0.549, 0.489, 1.68, 1.72, 1.82, 2.045]]
TSCHEBYSCHEFF = [
    [0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1],
    [1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1],
    [0, 0.96, 0, 0, 1, 1.242, 1, 1, 1, 0.805, 1, 1],
    [1, 2.02, 0, 0, 2.217, 1.1, 1, 1, 0.451, 0.91, 1, 1],
    [0, 0.78, 3.56, 0, 1, 2.02, 1.09, 1, 1, 0.495, 0.92, 1],
    [1, 1.4, 5.56, 0, 3.57, 1.58, 1.04, 1, 0.28, 0.635, 0.96, 1],
    [0, 0.76, 2.2, 8.0, 1, 2.935, 1.39, 1.034, 1, 0.341, 0.72, 0.967],
    [1, 1.3, 3.16, 10.9, 4.95, 2.123, 1.258, 1.02, 0.202, 0.471, 0.795, 0.98]]
LINKWITZ = [[0, 0, 0, 0] + ONES, [0, 0.5, 0, 0] + ONES, [0, 0.707, 0.707, 0] + ONES,
            [0, 0.57, 0.74, 1.17] + ONES]
TABLES = {0: BUTTERWORTH, 1: BUTTERWORTH, 2: BESSEL, 3: TSCHEBYSCHEFF, 4: LINKWITZ}


def db(b, a):
    _, h = signal.freqs(b, a, worN=W)
    return 20 * np.log10(np.abs(h))


def peaking_db(fc, q, gain):
    if fc == 0 or q == 0:
        return np.zeros(POINTS)
    w0 = 2 * np.pi * fc
    big_a = 10 ** (gain / 40.0)
    return db([1, big_a / q * w0, w0 * w0], [1, w0 / (big_a * q), w0 * w0])


def second_order_db(highpass, fc, q):
    if fc == 0 or q == 0:
        return np.zeros(POINTS)
    w0 = 2 * np.pi * fc
    return db([1, 0, 0] if highpass else [w0 * w0], [1, w0 / q, w0 * w0])


def first_order_db(highpass, fc):
    if fc == 0:
        return np.zeros(POINTS)
    w0 = 2 * np.pi * fc
    return db([1, 0] if highpass else [w0], [1, w0])


def crossover_hz(index, n):
    return 20 * (2 ** (1 / (6 * n))) ** index


def crossover_units(highpass, xo, n):
    """The display curve: type, freq, slope, q, hz, bypass as the probe takes them."""
    kind, freq, slope, q, hz, bypass = xo
    if bypass:
        return np.zeros(POINTS)
    f = float(freq) if hz else crossover_hz(freq, n)
    if kind == 5:
        return 5 * second_order_db(highpass, f, q / 10)
    deepest = 3 if kind == 4 else 7
    row = TABLES[kind][min(-slope, deepest) if kind != 0 else 0]
    first = 4 if highpass else 8
    total = first_order_db(highpass, f * row[0] * row[first])
    for k in (1, 2, 3):
        total = total + second_order_db(highpass, f * row[first + k], row[k])
    return 5 * total


class Band:
    def __init__(self, index):
        self.index = index
        self.previous = 0  # a fresh program


def band_hz(b, band, gen, family, steps):
    """The band frequency read as the designs read it (may move the index)."""
    i = min(band.index, steps)
    if gen >= 3:
        f = NOMINAL[b] * 2 ** ((i - b * 255 // 30) * GEN3_STEP)
        if f < 20 or f > 20000:
            band.index = band.previous
            f = min(max(f, 20.0), 20000.0)
        band.previous = band.index
        return f
    table = TABLE_A if steps <= 3 else (TABLE_C if family in (1, 2) else TABLE_B)
    return NOMINAL[b] * table[min(max(i, 0), len(table) - 1)]


def reference(case):
    gen, family, n = case.get("gen", 3), case.get("family", 1), case.get("N", 4)
    steps = case.get("steps", 255 if gen >= 3 else (7 if gen == 2 else 3))
    gains, qs = [0] * 30, [43] * 30
    bands = [Band(b * 255 // 30 if gen >= 3 else (2 if gen == 2 else 1)) for b in range(30)]
    for b, gain, q, index in case.get("bands", []):
        gains[b], qs[b], bands[b].index = gain, q, index
    curve = np.zeros(POINTS)
    if not case.get("eqbypass", 0):
        for i in range(POINTS):
            total = 0.0
            for b in range(30):
                if gen >= 1:
                    fb, qb = band_hz(b, bands[b], gen, family, steps), qs[b] * 0.1
                else:
                    fb, qb = NOMINAL[b], 4.3
                # One point at a time: the band's frequency may differ at point 0.
                total += 5 * peaking_point_db(GRID[i], fb, qb, gains[b])
            curve[i] = total
        pgain, pfreq, pq, phz, pbypass = case.get("par", (0, 20, 10, 0, 0))
        pf = float(pfreq) if phz else crossover_hz(pfreq, n)
        curve = curve + 5 * peaking_db(pf, pq * 0.1, 0 if pbypass else pgain)
    default = (1, 20, 0, 10, 0, 0)
    curve = curve + crossover_units(True, case.get("hp", default), n)
    curve = curve + crossover_units(False, case.get("lp", default), n)
    return curve, [band.index for band in bands]


_peaking_cache = {}


def peaking_point_db(f, fc, q, gain):
    """The peaking prototype at one grid frequency (freqs over the whole grid, kept per section)."""
    key = (fc, q, gain)
    if key not in _peaking_cache:
        _peaking_cache[key] = dict(zip(GRID.tolist(), peaking_db(fc, q, gain).tolist()))
    return _peaking_cache[key][f]


def request(case):
    words = ["CURVE"]
    for key in ("gen", "family", "N"):
        if key in case:
            words.append(f"{key}={case[key]}")
    words.append(f"sel={case.get('sel', 0)}")
    if "steps" in case:
        words.append(f"steps={case['steps']}")
    if "eqbypass" in case:
        words.append(f"eqbypass={case['eqbypass']}")
    for band in case.get("bands", []):
        words.append("band=" + ",".join(str(v) for v in band))
    for key in ("par", "hp", "lp"):
        if key in case:
            words.append(f"{key}=" + ",".join(str(v) for v in case[key]))
    return " ".join(words)


FLAT_XO = (0, 20, 0, 10, 0, 0)
BOOST_6 = (10, 6, 43, 85)  # band 10 (250 Hz) +6 dB, Q 4.3, its default index

CASES = [
    ("flat: default setting", {}),
    ("flat: crossovers off", {"hp": FLAT_XO, "lp": FLAT_XO}),
    ("one band +6 dB at 250 Hz", {"bands": [BOOST_6]}),
    ("that band with Q 0 adds nothing", {"bands": [(10, 6, 0, 85)]}),
    ("parametric +6 dB with Q 0 adds nothing", {"par": (6, 120, 0, 0, 0)}),
    ("parametric +6 dB Q 2.0 at index 120", {"par": (6, 120, 20, 0, 0)}),
    ("parametric bypassed", {"par": (6, 120, 20, 0, 1)}),
    ("parametric in Hz", {"par": (-9, 80, 7, 1, 0)}),
    ("equaliser bypass: only the crossovers",
     {"eqbypass": 1, "bands": [BOOST_6], "par": (6, 120, 20, 0, 0), "hp": (1, 60, -3, 10, 0, 0)}),
    ("a mixed setting on channel 2",
     {"sel": 2, "bands": [(0, -12, 20, 0), (3, 4, 71, 30), (14, -25, 5, 119), (22, 6, 120, 200),
                          (29, 3, 43, 246)],
      "par": (-6, 150, 35, 0, 0), "hp": (2, 60, -3, 10, 0, 0), "lp": (1, 200, -4, 10, 0, 0)}),
    ("Tschebyscheff and Linkwitz", {"hp": (3, 40, -6, 10, 0, 0), "lp": (4, 180, -2, 10, 0, 0),
                                   "bands": [(5, 5, 30, 42)]}),
    ("Self define in Hz and a bypassed low-pass",
     {"sel": 3, "hp": (5, 80, 0, 7, 1, 0), "lp": (3, 190, -7, 10, 0, 1), "bands": [(8, -3, 10, 68)]}),
    ("a steep Bessel, N = 2", {"N": 2, "hp": (2, 30, -7, 10, 0, 0), "lp": (2, 100, -5, 10, 0, 0)}),
    ("generation 0: nominal frequencies, Q 4.3", {"gen": 0, "bands": [(12, 6, 20, 3), (20, -8, 5, 0)]}),
    ("generation 1: table A", {"gen": 1, "bands": [(0, 6, 43, 3), (7, -4, 25, 0)]}),
    ("generation 2, family 0: table B", {"gen": 2, "family": 0, "bands": [(12, 6, 43, 4), (13, 3, 43, 9)]}),
    ("generation 2, family 1: table C", {"gen": 2, "family": 1, "bands": [(29, 6, 43, 9), (1, -6, 15, 0)]}),
    ("generation 3: an index past 20 kHz moves back, point 0 differs",
     {"bands": [(0, 6, 43, 255), (29, -5, 43, 255)]}),
    ("generation 3: an index below 20 Hz", {"bands": [(0, 6, 43, 0), (1, 6, 43, 0)]}),
]


def main():
    probe = sys.argv[1]
    text = "".join(request(c) + "\n" for _, c in CASES)
    done = subprocess.run([probe], input=text, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        sys.exit(f"curve_probe failed ({done.returncode}): {done.stderr}")
    answers = done.stdout.splitlines()
    if len(answers) != len(CASES):
        sys.exit(f"curve_probe answered {len(answers)} of {len(CASES)} requests")
    failures = []
    worst = 0.0
    curves = {}
    for (name, case), answer in zip(CASES, answers):
        head, _, tail = answer.partition("|")
        got = np.array([float(v) for v in head.split()[1:]])
        indices = [int(v) for v in tail.split()]
        expected, expected_indices = reference(case)
        curves[name] = got
        if got.shape != expected.shape:
            failures.append(f"{name}: {got.size} points, expected {POINTS}")
            continue
        deviation = np.abs(got - expected)
        worst = max(worst, float(deviation.max()))
        bad = np.nonzero(deviation > 1e-6 + 1e-9 * np.abs(expected))[0]
        for i in bad[:3]:
            failures.append(f"{name}: point {i} ({GRID[i]:.2f} Hz) is {got[i]!r}, expected {expected[i]!r}")
        if indices != expected_indices:
            failures.append(f"{name}: band indices afterwards {indices}, expected {expected_indices}")

    # The statements the curve must make, read off the curves themselves.
    for name in ("flat: default setting", "flat: crossovers off", "that band with Q 0 adds nothing",
                 "parametric +6 dB with Q 0 adds nothing", "parametric bypassed"):
        if np.any(curves[name] != 0.0):
            failures.append(f"{name}: not 0 everywhere (largest {np.abs(curves[name]).max()!r})")
    nearest = int(np.argmin(np.abs(GRID - 250.0)))
    peak = curves["one band +6 dB at 250 Hz"][nearest]
    if not 29.5 <= peak <= 30.0:
        failures.append(f"+6 dB band: {peak!r} units at the grid point nearest 250 Hz, expected about 30")
    bypassed = curves["equaliser bypass: only the crossovers"]
    hp_only = 5 * (first_order_db(True, crossover_hz(60, 4)) + second_order_db(True, crossover_hz(60, 4), 1.0))
    if np.abs(bypassed - hp_only).max() > 1e-6:
        failures.append("equaliser bypass: the curve is more than the high-pass")
    moved = curves["generation 3: an index past 20 kHz moves back, point 0 differs"]
    rest, _ = reference({"bands": [(0, 6, 43, 0), (29, -5, 43, 0)]})
    if np.abs(moved[1:] - rest[1:]).max() > 1e-6 or abs(moved[0] - rest[0]) < 1e-3:
        failures.append("an index moved back: only point 0 may differ from the moved-back setting")

    print(f"{len(CASES)} settings x {POINTS} points, worst deviation {worst:.3g} units")
    if failures:
        print(f"{len(failures)} failures; the first ones:")
        for line in failures[:30]:
            print("  " + line)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
