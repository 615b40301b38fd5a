#!/usr/bin/python3
"""Checks the filter designs, their 5.23 words and the analog magnitude curves
against independent references from scipy.

Usage: check_filters.py <filter_probe>

The probe answers one request per line (see FilterProbe.cpp). Every check below
is a table of cases; a failure names the case, what was expected and what came
back. The tolerances are those of the maths: the second-order designs are the
audio-EQ cookbook sections, which equal scipy's bilinear transform of the analog
prototype prewarped at the design frequency; the display curves are the analog
prototypes themselves.

Deliberately not "fixed" here: the first-order pole 2.7^(-w) (not e^(-w)), which
has no scipy counterpart and is checked by its properties; Q = 0 conventions and
the pass-through record, which the C++ tests hold.
"""
import math
import subprocess
import sys
import warnings

import numpy as np
from scipy import signal

FS = 48000.0

# Panel extremes: crossover and parametric frequencies from 20 Hz to 20480 Hz
# (index N*60), equaliser bands up to 20 kHz, crossover stage factors that move
# a corner towards Nyquist; EQ gains +6 .. -15 dB, parametric up to 25 dB;
# Qs from 0.5 to 15 (tenths 5 .. 150); the filter tables' Qs 0.5 .. 8.
FREQUENCIES = [20.0, 24.6, 31.5, 63.0, 100.0, 250.0, 440.0, 1000.0, 2500.0,
               5000.0, 8000.0, 10000.0, 12000.0, 16000.0, 20000.0, 20480.0, 23000.0]
EQ_GAINS = [-15.0, -6.0, -0.5, 0.0, 0.5, 3.0, 6.0, 12.0, 25.0]
EQ_QS = [0.5, 0.7, 1.0, 2.0, 4.3, 10.0, 15.0]
CROSSOVER_QS = [0.5, 0.52, 0.54, 0.58, 0.71, 1 / math.sqrt(2), 0.81, 1.0, 1.31,
                2.0, 3.56, 8.82]
CROSSOVER_GAINS = [0.0, -6.0, 6.0]


class Report:
    def __init__(self):
        self.failures = []
        self.checked = {}
        self.worst = {}

    def check(self, name, ok, deviation, case):
        self.checked[name] = self.checked.get(name, 0) + 1
        if deviation == deviation:  # not NaN
            self.worst[name] = max(self.worst.get(name, 0.0), deviation)
        if not ok:
            self.failures.append(f"{name}: {case}")

    def finish(self):
        for name in sorted(self.checked):
            print(f"{name:44s} {self.checked[name]:7d} cases, worst {self.worst.get(name, 0.0):.3g}")
        if self.failures:
            print(f"\n{len(self.failures)} failures; the first ones:")
            for line in self.failures[:30]:
                print("  " + line)
            return 1
        return 0


def run_probe(probe, requests):
    text = "".join(line + "\n" for line in requests)
    done = subprocess.run([probe], input=text, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        sys.exit(f"filter_probe failed ({done.returncode}): {done.stderr}")
    answers = done.stdout.splitlines()
    if len(answers) != len(requests):
        sys.exit(f"filter_probe answered {len(answers)} of {len(requests)} requests")
    return answers


def parse(answer):
    """'OP v v v | W W W' -> ([floats], [word ints])."""
    head, _, words = answer.partition("|")
    values = [float(v) for v in head.split()[1:]]
    return values, [int(w, 16) for w in words.split()]


def reference_word(v):
    """5.23: v * 2^23 truncated toward zero, saturated to the 28-bit range, NaN -> 0."""
    if math.isnan(v):
        return 0
    units = v * 2.0 ** 23
    if units >= 2 ** 27:
        return 0x07FFFFFF
    if units <= -(2 ** 27):
        return 0xF8000000
    return int(units) & 0xFFFFFFFF


def fmt(v):
    return repr(float(v))


# --- second-order designs -----------------------------------------------------

def analog_prototype(kind, f, gain_db, q):
    """The section's analog prototype, prewarped so that the bilinear transform
    puts its corner exactly at f."""
    w0 = 2.0 * FS * math.tan(math.pi * f / FS)
    g = 10.0 ** (gain_db / 20.0)
    A = 10.0 ** (gain_db / 40.0)
    if kind == "LP2":
        return [g * w0 * w0], [1.0, w0 / q, w0 * w0]
    if kind == "HP2":
        return [g, 0.0, 0.0], [1.0, w0 / q, w0 * w0]
    if kind == "PEQ":
        return [1.0, w0 * A / q, w0 * w0], [1.0, w0 / (A * q), w0 * w0]
    if kind == "AP":
        return [1.0, -w0 / q, w0 * w0], [1.0, w0 / q, w0 * w0]
    raise ValueError(kind)


def left_pad(coefficients, n=3):
    c = np.atleast_1d(np.asarray(coefficients, dtype=float))
    return np.concatenate([np.zeros(n - len(c)), c])


def second_order_cases():
    cases = []
    for f in FREQUENCIES:
        for gain in EQ_GAINS:
            for q in EQ_QS:
                cases.append(("PEQ", f, gain, q))
        for q in CROSSOVER_QS:
            for gain in CROSSOVER_GAINS:
                cases.append(("LP2", f, gain, q))
                cases.append(("HP2", f, gain, q))
        cases.append(("AP", f, 0.0, 1.0))
        cases.append(("AP", f, 0.0, 0.5))
    # The phase all-pass steps of the subwoofer channels.
    for f in [10000, 500, 280, 200, 160, 140, 120, 108, 100, 88, 80, 70, 60, 50, 37, 20, 10]:
        cases.append(("AP", float(f), 0.0, 1.0))
    return cases


def second_order_request(kind, f, gain, q):
    if kind == "AP":
        return f"AP {fmt(f)} {fmt(q)}"
    return f"{kind} {fmt(f)} {fmt(gain)} {fmt(q)}"


def check_second_order(report, probe):
    cases = second_order_cases()
    answers = run_probe(probe, [second_order_request(*c) for c in cases])
    for (kind, f, gain, q), answer in zip(cases, answers):
        (a0, a1, a2, b0, b1, b2), words = parse(answer)
        case = f"{kind} f={f} dB={gain} Q={q}"
        b_ours = np.array([b0, b1, b2])
        a_ours = np.array([1.0, -a1, -a2])  # a1 and a2 travel negated

        with warnings.catch_warnings():
            # At alpha = 1 (12 kHz, Q 0.5) the all-pass's b0 is 0 and scipy drops
            # it with this warning; left_pad puts it back.
            warnings.simplefilter("ignore", signal.BadCoefficients)
            b_ref, a_ref = signal.bilinear(*analog_prototype(kind, f, gain, q), fs=FS)
        b_ref, a_ref = left_pad(b_ref), left_pad(a_ref)
        dev = max(np.max(np.abs(b_ours - b_ref)), np.max(np.abs(a_ours - a_ref)))
        report.check(f"{kind} coefficients vs bilinear", dev <= 1e-12, dev,
                     f"{case}: ours b={b_ours} a={a_ours}, scipy b={b_ref} a={a_ref}")

        # The same section as a frequency response, at the corner and across the
        # band. Near DC the poles sit close to z = 1 and freqz magnifies the last
        # bit of a coefficient, hence 1e-8 dB rather than the coefficients' 1e-12.
        test_f = np.array([20.0, 100.0, 1000.0, 10000.0, 20000.0, f])
        _, h_ours = signal.freqz(b_ours, a_ours, worN=test_f, fs=FS)
        _, h_ref = signal.freqz(b_ref, a_ref, worN=test_f, fs=FS)
        dev = float(np.max(np.abs(20 * np.log10(np.abs(h_ours)) - 20 * np.log10(np.abs(h_ref)))))
        report.check(f"{kind} magnitude vs bilinear (dB)", dev <= 1e-8, dev, case)

        if kind == "PEQ":
            # The prewarped section meets its gain exactly at f.
            dev = abs(20 * math.log10(abs(h_ours[-1])) - gain)
            report.check("PEQ gain at its frequency (dB)", dev <= 1e-9, dev, case)
            report.check("PEQ a0", a0 == 1.0, abs(a0 - 1.0), f"{case}: a0={a0}")
        if kind == "AP":
            dev = float(np.max(np.abs(np.abs(h_ours) - 1.0)))
            report.check("AP unit magnitude", dev <= 1e-10, dev, case)
            phase = math.degrees(np.angle(h_ours[-1]))
            dev = abs(abs(phase) - 180.0)
            report.check("AP phase -180 deg at f", dev <= 1e-6, dev, f"{case}: {phase} deg")
            d = 1.0 + math.sin(2 * math.pi * f / FS) / (2 * q)
            report.check("AP a0 = 1 + alpha", abs(a0 - d) <= 1e-15, abs(a0 - d), f"{case}: a0={a0}")
        if kind in ("LP2", "HP2") and q == 1 / math.sqrt(2) and gain == 0.0:
            b_bw, a_bw = signal.butter(2, f, btype="low" if kind == "LP2" else "high", fs=FS)
            dev = max(np.max(np.abs(b_ours - b_bw)), np.max(np.abs(a_ours - a_bw)))
            report.check(f"{kind} Q=1/sqrt2 vs butter(2)", dev <= 1e-14, dev,
                         f"{case}: ours b={b_ours} a={a_ours}, butter b={b_bw} a={a_bw}")

        expect = [reference_word(v) for v in (b0, b1, b2, a1, a2)]
        report.check("5.23 words of the designs", words == expect, 0.0,
                     f"{case}: {['%08X' % w for w in words]} != {['%08X' % w for w in expect]}")

    check_gain_scaling(report, cases, answers)


def check_gain_scaling(report, cases, answers):
    """The gain of LP2/HP2 scales the numerator by 10^(dB/20) and leaves the poles."""
    by_case = {c: parse(a)[0] for c, a in zip(cases, answers)}
    for (kind, f, gain, q), (a0, a1, a2, b0, b1, b2) in by_case.items():
        if kind not in ("LP2", "HP2") or gain == 0.0:
            continue
        _, p1, p2, n0, n1, n2 = by_case[(kind, f, 0.0, q)]
        g = 10.0 ** (gain / 20.0)
        dev = max(abs(b / (n * g) - 1.0) for b, n in ((b0, n0), (b1, n1), (b2, n2)))
        ok = dev <= 1e-14 and (a1, a2) == (p1, p2)
        report.check(f"{kind} gain scales the numerator only", ok, dev, f"{kind} f={f} dB={gain} Q={q}")


# --- first-order designs ----------------------------------------------------------

def check_first_order(report, probe):
    cases = [(kind, f, gain) for kind in ("LP1", "HP1")
             for f in FREQUENCIES + [5000.0, 30720.0] for gain in (0.0, -6.0, 6.0)]
    answers = run_probe(probe, [f"{k} {fmt(f)} {fmt(g)}" for k, f, g in cases])
    for (kind, f, gain), answer in zip(cases, answers):
        (a1, b0, b1), words = parse(answer)
        case = f"{kind} f={f} dB={gain}"
        g = 10.0 ** (gain / 20.0)
        p = 2.7 ** -(2 * math.pi * f / FS)  # the pole's base is 2.7, not e
        dev = abs(a1 / p - 1.0)
        report.check("first-order pole 2.7^-w", dev <= 1e-14, dev, f"{case}: a1={a1} p={p}")
        b, a = [b0, b1], [1.0, -a1]
        _, h = signal.freqz(b, a, worN=[0.0, FS / 2], fs=FS)
        if kind == "LP1":
            dev = abs(abs(h[0]) / g - 1.0)
            report.check("LP1 gain at DC = g", dev <= 1e-12, dev, case)
        else:
            report.check("HP1 zero at DC", abs(h[0]) <= 1e-15, abs(h[0]), case)
            dev = abs(abs(h[1]) / (2 * p * g / (1 + p)) - 1.0)
            report.check("HP1 gain at Nyquist = 2pg/(1+p)", dev <= 1e-12, dev, case)
        expect = [reference_word(v) for v in (b0, b1, a1)]
        report.check("5.23 words of the designs", words == expect, 0.0, f"{case}: {words} != {expect}")

    # The digital first-order sections are not the analog curve: at 5 kHz the
    # low-pass is -2.89 dB and the high-pass -5.96 dB at the corner (-3.01 analog).
    for kind, expected_db in (("LP1", -2.89), ("HP1", -5.96)):
        (a1, b0, b1), _ = parse(run_probe(probe, [f"{kind} 5000 0"])[0])
        _, h = signal.freqz([b0, b1], [1.0, -a1], worN=[5000.0], fs=FS)
        db = 20 * math.log10(abs(h[0]))
        report.check("first-order digital level at 5 kHz", abs(db - expected_db) <= 0.01,
                     abs(db - expected_db), f"{kind}: {db:.4f} dB, expected {expected_db}")


# --- analog magnitude functions -------------------------------------------------------

def display_grid():
    """The response curve's frequencies, 24.6 Hz .. 288 kHz, every 9th point, plus the panel ends."""
    points = [2.0 ** (i * 0.012300123001230012) * 24.6 for i in range(0, 1100, 9)]
    return points + [20.0, 20000.0]


def analog_normalised(kind, q, gain_db):
    """Numerator and denominator in s = jx, x = f / fc."""
    A = 10.0 ** (gain_db / 40.0)
    if kind == "RPEQ":
        return [1.0, A / q, 1.0], [1.0, 1.0 / (A * q), 1.0]
    if kind == "RHP2":
        return [1.0, 0.0, 0.0], [1.0, 1.0 / q, 1.0]
    if kind == "RLP2":
        return [1.0], [1.0, 1.0 / q, 1.0]
    if kind == "RHP1":
        return [1.0, 0.0], [1.0, 1.0]
    if kind == "RLP1":
        return [1.0], [1.0, 1.0]
    raise ValueError(kind)


def magnitude_cases():
    cases = []
    corners = [20.0, 100.0, 1000.0, 5000.0, 20000.0, 20480.0, 30720.0]
    for fc in corners:
        for q in (0.5, 0.71, 1.31, 4.3, 15.0):
            for gain in (-15.0, 6.0, 25.0):
                cases.append(("RPEQ", fc, q, gain))
        for q in CROSSOVER_QS:
            cases.append(("RHP2", fc, q, 0.0))
            cases.append(("RLP2", fc, q, 0.0))
        cases.append(("RHP1", fc, 0.0, 0.0))
        cases.append(("RLP1", fc, 0.0, 0.0))
    return cases


def magnitude_request(kind, f, fc, q, gain):
    if kind == "RPEQ":
        return f"RPEQ {fmt(f)} {fmt(fc)} {fmt(q)} {fmt(gain)}"
    if kind in ("RHP2", "RLP2"):
        return f"{kind} {fmt(f)} {fmt(fc)} {fmt(q)}"
    return f"{kind} {fmt(f)} {fmt(fc)}"


def check_magnitudes(report, probe):
    grid = display_grid()
    requests, expected, labels = [], [], []
    for kind, fc, q, gain in magnitude_cases():
        b, a = analog_normalised(kind, q, gain)
        x = np.array(grid + [fc]) / fc
        _, h = signal.freqs(b, a, worN=x)
        ref = 20 * np.log10(np.abs(h))
        for f, r in zip(grid + [fc], ref):
            requests.append(magnitude_request(kind, f, fc, q, gain))
            expected.append(r)
            labels.append(f"{kind} f={f:.6g} fc={fc} Q={q} dB={gain}")
    answers = run_probe(probe, requests)
    for answer, r, label in zip(answers, expected, labels):
        (ours,), _ = parse(answer)
        dev = abs(ours - r)
        report.check(f"{label.split()[0]} vs freqs (dB)", dev <= 1e-9, dev, f"{label}: {ours} vs {r}")


# --- the encoder alone --------------------------------------------------------------------

def check_encoder(report, probe):
    step = 2.0 ** -23
    values = [0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 0.25, step, -step, 0.999 * step, -0.999 * step,
              16.0 - step, -16.0, 16.0, -16.0 - step, 15.9999, 255.9, 256.0, -256.0, 1e300,
              -1e300, math.inf, -math.inf, math.nan, 0.33333333333333, 0.8780810714975,
              -0.8780810714975]
    rng = np.random.default_rng(6)
    values += list(rng.uniform(-20.0, 20.0, 3000))
    values += [k * step + d for k in rng.integers(-2 ** 27, 2 ** 27, 500) for d in (0.0, step / 3)]
    answers = run_probe(probe, [f"ENC {fmt(v)}" for v in values])
    for v, answer in zip(values, answers):
        _, (word,) = parse(answer.replace("ENC", "ENC |"))
        expect = reference_word(v)
        report.check("EncodeFraction vs int(v*2^23)", word == expect, 0.0,
                     f"{v!r}: {word:08X} != {expect:08X}")

    gains = [x * 0.5 for x in range(-240, 81)] + [300.0, -400.0, math.inf, -math.inf, math.nan]
    answers = run_probe(probe, [f"GAIN {fmt(g)}" for g in gains])
    for g, answer in zip(gains, answers):
        _, (word,) = parse(answer.replace("GAIN", "GAIN |"))
        expect = reference_word(10.0 ** (g * 0.05)) if not math.isnan(g) else 0
        report.check("GainWord vs 10^(dB/20)", word == expect, 0.0, f"{g} dB: {word:08X} != {expect:08X}")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    probe = sys.argv[1]
    report = Report()
    check_second_order(report, probe)
    check_first_order(report, probe)
    check_magnitudes(report, probe)
    check_encoder(report, probe)
    return report.finish()


if __name__ == "__main__":
    sys.exit(main())
