#!/usr/bin/python3
"""Checks the crossover families and the equaliser bands against independent
references from scipy.

Usage: check_crossovers.py <crossover_probe>

The probe answers one request per line (see CrossoverProbe.cpp). Each check is
a table of cases; a failure names the case, the expected and the returned value.

References and tolerances:
- Family tables: the pole Qs and corner factors of scipy's analog prototypes:
  butter; bessel with norm='mag' (-3 dB at the corner); cheby1 with 1 dB ripple,
  renormalised to unity DC gain and -3 dB (relative to DC) at the corner;
  Linkwitz-Riley rows 1 and 2 as squared Butterworth. The table values are
  rounded (Qs to 2 decimals, factors to 3 digits): dQ <= 0.005, LP factors
  within 1 %, HP factors = 1 / LP factor within 0.5 %.
- Display curves (analog, by definition) against scipy.signal.freqs of the
  family's filter over 0.1 F .. 10 F where the reference is above -60 dB:
  Butterworth and Bessel 0.1 dB, Tschebyscheff 0.5 dB, Linkwitz rows 1-2
  0.01 dB; the level at F: -3.01 dB +- 0.25 (Linkwitz -6.02 +- 0.01).
- Linkwitz row 3 (Q 0.57 / 0.74 / 1.17) is not the textbook LR6 (squared
  3rd-order Butterworth has Q 0.5 / 1.0 / 1.0); its magnitude stays within
  0.15 dB of butter(3) squared, and that is all that is asked of it.
- The processor's words, decoded, against scipy's digital filters: only the
  even Butterworth orders and Linkwitz rows 1-2, whose sections are the
  bilinear sections scipy designs: 0.1 dB where the reference is above
  -30 dB (worst 0.067, the tables' rounded Qs); further down the stop band
  the words' own rounding shows (0.1 dB at -40 dB for a 250 Hz high-pass). Odd orders are not compared
  digitally: their first-order stage has the pole 2.7^(-w), not a bilinear one.
- Equaliser bands: the frequency of every band of every generation from the
  nominal series and the step tables, the design's words against an
  independent peaking design (+-1 LSB), and scipy.signal.freqz of the decoded
  words at the band frequency against the band gain (0.05 dB from 100 Hz up;
  0.25 dB below, where the words' rounding of poles close to z = 1 shows).
  Our deliberate departure is kept: a band of an older generation that lands
  at or above Nyquist (table C's 1.5 on band 29: 30 kHz) is designed at
  23.9 kHz, where the section stays stable.
"""
import math
import os
import sys

import numpy as np
from scipy import optimize, signal

# The report, the probe runner and the 5.23 reference word of the filter checks.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "filter"))
from check_filters import Report, reference_word as encode, run_probe  # noqa: E402

FS = 48000.0
TWO_PI = 6.283185307179586
CORNERS = [40.0, 250.0, 1000.0, 3000.0]
# Below about 200 Hz the words' own rounding shows in the stop band (the two
# zeros at DC of a truncated high-pass no longer cancel its poles exactly,
# 0.6 dB at 60 Hz, 10 Hz): that is the processor's arithmetic, not the design,
# and the analog checks cover the low corners.
DIGITAL_CORNERS = [250, 1000, 3000, 8000, 16000]

NOMINAL = [25, 32, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
           800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000,
           10000, 12500, 16000, 20000]
TABLE_A = [0.94, 1.0, 1.06, 1.12]
TABLE_B = [0.94, 0.97, 1.0, 1.03, 1.06, 1.09, 1.12, 1.15, 1.19]
TABLE_C = [0.89, 0.94, 1.0, 1.06, 1.12, 1.19, 1.26, 1.33, 1.41, 1.5]
GEN3_STEP = 0.039677816133


def values(answer):
    head, _, words = answer.partition("|")
    return [float(v) for v in head.split()[1:]], [int(w, 16) for w in words.split()]


def decode(word):
    return (word - (1 << 32) if word >= 1 << 31 else word) / float(1 << 23)


# ---- family references (analog, corner at w = 1) -------------------------

def pole_sections(poles):
    """(Qs of the pole pairs sorted by Q, their |p|, the real pole or None)."""
    pairs = sorted((p for p in poles if p.imag > 1e-12), key=lambda p: abs(p) / (2 * abs(p.real)))
    real = [p for p in poles if abs(p.imag) <= 1e-12]
    qs = [abs(p) / (2 * abs(p.real)) for p in pairs]
    return qs, [abs(p) for p in pairs], (abs(real[0].real) if real else None)


def cheby_normalised(order):
    """1 dB Tschebyscheff low-pass, unity DC gain, -3 dB (re DC) at w = 1."""
    z, p, k = signal.cheby1(order, 1.0, 1.0, analog=True, output="zpk")
    def level(w):
        _, h = signal.freqs_zpk(z, p, k, worN=[1e-9, w])
        return 20 * math.log10(abs(h[1]) / abs(h[0]))
    w3 = optimize.brentq(lambda w: level(w) + 3.0103, 1.0, 10.0)
    p = p / w3
    k = np.real(np.prod(-p))
    return z, p, k


def family_lowpass(type_, order):
    """zpk of the family's low-pass of this order with its corner at w = 1."""
    if type_ == 1:
        return signal.butter(order, 1.0, analog=True, output="zpk")
    if type_ == 2:
        return signal.bessel(order, 1.0, analog=True, output="zpk", norm="mag")
    if type_ == 3:
        return cheby_normalised(order)
    raise ValueError(type_)


def check_tables(report, probe):
    cases = [(t, -r) for t in (1, 2, 3) for r in range(8)] + [(4, -r) for r in range(4)]
    answers = run_probe(probe, [f"ROW {t} {s}" for t, s in cases])
    for (type_, slope), answer in zip(cases, answers):
        row, _ = values(answer)
        order = -slope
        case = f"type {type_} row {order}: {row}"
        if order == 0:
            report.check("table row 0 passes", row[1:4] == [0, 0, 0] and row[0] == 0, 0, case)
            continue
        if type_ == 4:
            # Linkwitz rows 1, 2: squared Butterworth of order 1, 2.
            if order <= 2:
                qs, _, _ = pole_sections(signal.butter(order, 1.0, analog=True, output="zpk")[1])
                want = [0.5] if order == 1 else qs * 2
                got = [q for q in row[1:4] if q != 0]
                dq = max(abs(a - b) for a, b in zip(sorted(got), sorted(want)))
                report.check("Linkwitz rows 1-2 Qs vs butter^2", dq <= 0.001 and len(got) == len(want), dq, case)
            report.check("Linkwitz factors are 1, no first order",
                         row[0] == 0 and all(v == 1 for v in row[4:]), 0, case)
            continue
        z, p, k = family_lowpass(type_, order)
        qs, lp_factors, real = pole_sections(p)
        table_qs = [q for q in row[1:4] if q != 0]
        name = {1: "Butterworth", 2: "Bessel", 3: "Tschebyscheff"}[type_]
        dq = max([abs(a - b) for a, b in zip(table_qs, qs)] + [0])
        report.check(f"{name} Qs vs scipy", len(table_qs) == len(qs) and dq <= 0.005, dq, case + f" want {qs}")
        report.check(f"{name} first order in odd rows", (row[0] == 1) == (real is not None), 0, case)
        for k_, lp in enumerate(lp_factors):
            table_lp = row[9 + k_]
            table_hp = row[5 + k_]
            dev = abs(table_lp / lp - 1)
            report.check(f"{name} LP factors vs |p|", dev <= 0.01, dev, case + f" biquad {k_ + 1} want {lp}")
            dev = abs(table_hp * table_lp - 1)
            report.check(f"{name} HP factor = 1/LP factor", dev <= 0.005, dev, case + f" biquad {k_ + 1}")
        if real is not None:
            dev = abs(row[8] / real - 1)
            report.check(f"{name} LP first-order factor", dev <= 0.01, dev, case + f" want {real}")
            dev = abs(row[4] * row[8] - 1)
            report.check(f"{name} HP first-order = 1/LP", dev <= 0.005, dev, case)


# ---- display curves ---------------------------------------------------------

def reference_db(type_, order, side, corner, freqs):
    w = TWO_PI * np.asarray(freqs)
    wo = TWO_PI * corner
    if type_ == 4:
        base = order if order <= 2 else 3  # row 3 against butter(3)^2
        z, p, k = signal.butter(base, 1.0, analog=True, output="zpk")
        squared = True
    else:
        z, p, k = family_lowpass(type_, order)
        squared = False
    if side == "HP":
        z, p, k = signal.lp2hp_zpk(z, p, k, wo=wo)
    else:
        z, p, k = signal.lp2lp_zpk(z, p, k, wo=wo)
    _, h = signal.freqs_zpk(z, p, k, worN=w)
    db = 20 * np.log10(np.abs(h))
    return 2 * db if squared else db


def curve_tolerance(type_, order):
    if type_ == 4:
        return 0.15 if order == 3 else 0.01
    return {1: 0.1, 2: 0.1, 3: 0.5}[type_]


def check_curves(report, probe):
    cases = []
    for type_, rows in ((1, 7), (2, 7), (3, 7), (4, 3)):
        for order in range(1, rows + 1):
            for side in ("HP", "LP"):
                for corner in CORNERS:
                    cases.append((type_, order, side, corner))
    freqs = np.geomspace(0.1, 10.0, 121)
    requests = []
    for type_, order, side, corner in cases:
        points = " ".join(repr(float(corner * x)) for x in freqs)
        requests.append(f"DB {side} {type_} {-order} 0 {corner!r} {corner!r} {points}")
    answers = run_probe(probe, requests)
    names = {1: "Butterworth", 2: "Bessel", 3: "Tschebyscheff", 4: "Linkwitz"}
    for (type_, order, side, corner), answer in zip(cases, answers):
        got, _ = values(answer)
        at_corner, curve = got[0], np.array(got[1:])
        ref = reference_db(type_, order, side, corner, corner * freqs)
        mask = ref > -60
        dev = float(np.max(np.abs(curve[mask] - ref[mask])))
        name = names[type_] + (" row 3" if type_ == 4 and order == 3 else "")
        tol = curve_tolerance(type_, order)
        case = f"{names[type_]} order {order} {side} at {corner} Hz: deviation {dev:.4f} dB"
        report.check(f"curve vs freqs: {name}", dev <= tol, dev, case)
        want = -6.0206 if type_ == 4 else -3.0103
        level_tol = (0.15 if order == 3 else 0.01) if type_ == 4 else 0.25
        dev = abs(at_corner - want)
        report.check(f"level at the corner: {name}", dev <= level_tol, dev,
                     case + f", {at_corner:.4f} dB at F")


# ---- the processor's words, digitally ---------------------------------------

def stage_sos(words):
    """3 biquads (b0 b1 b2 a1 a2, a negated) and the first order (b0 b1 a1)."""
    sos = []
    for k in range(3):
        b0, b1, b2, a1, a2 = (decode(w) for w in words[5 * k:5 * k + 5])
        sos.append([b0, b1, b2, 1.0, -a1, -a2])
    b0, b1, a1 = (decode(w) for w in words[15:18])
    sos.append([b0, b1, 0.0, 1.0, -a1, 0.0])
    return np.array(sos)


def check_digital(report, probe):
    cases = []
    for order in (2, 4, 6):
        cases += [(1, order, side, f) for side in ("HP", "LP") for f in DIGITAL_CORNERS]
    for row in (1, 2):
        cases += [(4, row, side, f) for side in ("HP", "LP") for f in DIGITAL_CORNERS]
    answers = run_probe(probe, [f"WORDS {s} {t} {-o} 0 {f}" for t, o, s, f in cases])
    for (type_, order, side, corner), answer in zip(cases, answers):
        _, words = values(answer)
        sos = stage_sos(words)
        freqs = np.geomspace(max(corner * 0.1, 10), min(corner * 10, 22000), 200)
        _, h = signal.sosfreqz(sos, worN=freqs, fs=FS)
        btype = "highpass" if side == "HP" else "lowpass"
        if type_ == 4:
            ref_sos = signal.butter(order, corner, btype, fs=FS, output="sos")
            _, hr = signal.sosfreqz(ref_sos, worN=freqs, fs=FS)
            ref = 2 * 20 * np.log10(np.abs(hr))
        else:
            ref_sos = signal.butter(order, corner, btype, fs=FS, output="sos")
            _, hr = signal.sosfreqz(ref_sos, worN=freqs, fs=FS)
            ref = 20 * np.log10(np.abs(hr))
        got = 20 * np.log10(np.abs(h))
        mask = ref > -30
        dev = float(np.max(np.abs(got[mask] - ref[mask])))
        name = "Butterworth even orders" if type_ == 1 else "Linkwitz rows 1-2"
        report.check(f"words vs scipy digital: {name}", dev <= 0.1, dev,
                     f"type {type_} row {order} {side} at {corner} Hz: {dev:.4f} dB")


# ---- equaliser bands ---------------------------------------------------------

def band_hz(generation, family, steps, band, index, previous):
    """(Hz, index after the read, previous after the read), as the band's read."""
    i = min(index, steps)
    if generation >= 3:
        f = NOMINAL[band] * 2.0 ** ((i - band * 255 // 30) * GEN3_STEP)
        if f < 20 or f > 20000:
            f = 20.0 if f < 20 else 20000.0
            index = previous
        return f, index, index
    table = TABLE_A if steps <= 3 else (TABLE_C if family in (1, 2) else TABLE_B)
    return NOMINAL[band] * table[max(0, min(i, len(table) - 1))], index, previous


def peaking_words(f, gain, q):
    w = TWO_PI * f / FS
    a = 10.0 ** (gain * 0.025)
    alpha = math.sin(w) / (2 * q)
    d = 1 + alpha / a
    coeffs = [(1 + alpha * a) / d, -2 * math.cos(w) / d, (1 - alpha * a) / d,
              2 * math.cos(w) / d, -(1 - alpha / a) / d]
    return coeffs, [encode(v) for v in coeffs]


def eq_cases():
    cases = []
    for generation, family, steps in ((3, 1, 255), (3, 0, 255), (2, 1, 7), (2, 0, 7), (1, 0, 3), (1, 0, 8),
                                      (1, 1, 9), (0, 0, 3), (1, 0, 255)):
        indices = sorted({0, 1, 2, 3, steps // 2, steps, min(steps + 3, 255)})
        if generation >= 3:
            indices = sorted(set(indices) | {b * 255 // 30 for b in range(30)} | {110, 200, 246})
        for band in range(30):
            for index in indices:
                cases.append((generation, family, steps, band, index))
    return cases


def check_eq(report, probe):
    cases = eq_cases()
    qs = [43, 0, 7, 20]
    gains = [6, -15, 3, -1]
    requests = []
    for n, (generation, family, steps, band, index) in enumerate(cases):
        requests.append(f"EQ {generation} {family} {steps} {band} {index} {qs[n % 4]} {gains[n % 4]}")
    answers = run_probe(probe, requests)
    for n, ((generation, family, steps, band, index), answer) in enumerate(zip(cases, answers)):
        got, words = values(answer)
        q_tenths, gain = qs[n % 4], gains[n % 4]
        # The first read (what the panel shows), then the design's own read.
        f1, index1, previous1 = band_hz(generation, family, steps, band, index, 0)
        f2, _, _ = band_hz(generation, family, steps, band, index1, previous1)
        case = f"gen {generation} family {family} steps {steps} band {band} index {index}"
        dev = abs(got[0] / f1 - 1)
        report.check("band frequency vs nominal x step", dev <= 1e-12, dev, case + f": {got[0]} want {f1}")
        if generation == 0:
            design_f, design_q = float(NOMINAL[band]), 4.3
        else:
            design_f, design_q = min(max(f2, 5.0), 23900.0), (q_tenths / 10.0 if q_tenths else 4.3)
        coeffs, want = peaking_words(design_f, gain, design_q)
        lsb = max(abs(((a - b + (1 << 31)) % (1 << 32)) - (1 << 31)) for a, b in zip(words, want)) if words else 99
        report.check("band words vs peaking design (LSB)", len(words) == 5 and lsb <= 1, lsb,
                     case + f": {[hex(w) for w in words]} want {[hex(w) for w in want]}")
        if len(words) == 5 and design_f < 20000:
            b = [decode(w) for w in words[:3]]
            a = [1.0, -decode(words[3]), -decode(words[4])]
            _, h = signal.freqz(b, a, worN=[design_f], fs=FS)
            dev = abs(20 * math.log10(abs(h[0])) - gain)
            low = design_f < 100
            name = "band gain at its frequency, " + ("below 100 Hz" if low else "100 Hz and up")
            report.check(name, dev <= (0.25 if low else 0.05), dev,
                         case + f": {20 * math.log10(abs(h[0])):.4f} dB, want {gain}")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    probe = sys.argv[1]
    report = Report()
    check_tables(report, probe)
    check_curves(report, probe)
    check_digital(report, probe)
    check_eq(report, probe)
    return report.finish()


if __name__ == "__main__":
    sys.exit(main())
