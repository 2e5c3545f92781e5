#!/usr/bin/python3
"""Mutates seed DXF files and converts each mutant with kelvora (DXF to DXF), best a build
with -DORDAVIN_SANITIZE=ON (run_sanitized.sh makes one and runs this over it).

Usage: dxf_fuzz.py KELVORA [--count N] [--seed N] [--jobs N] [--keep FOLDER] [SEED.dxf...]

Mutations: byte flips, cut and doubled lines, duplicated and deleted groups, huge,
non-finite and malformed numbers, long lines, deep chains of nested blocks and blocks that
insert themselves or each other. Without seed files the driver uses the suite's sample
drawings and one of its own with nested blocks.

A case holds when kelvora ends by itself within the time limit with an exit code of its
own (0 to 4), prints no sanitizer report, and, when it exits 0, leaves an output that
ezdxf's loader reads and its audit finds no error in, whose numbers are all finite. The
exit code is 0 when every case held; the cases that did not are listed (and kept in
FOLDER with their output when --keep is given).
"""
import argparse
import concurrent.futures
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
DEFAULT_SEEDS = [
    os.path.join(ROOT, "samples", "sample.dxf"),
    os.path.join(ROOT, "dxf", "testdata", "reader", "r12_sample.dxf"),
    os.path.join(ROOT, "dxf", "testdata", "reader", "r2000_sample.dxf"),
    os.path.join(ROOT, "dxf", "testdata", "reader", "r2018_sample.dxf"),
]
TIME_LIMIT = 60
SANITIZER_MARKS = (b"AddressSanitizer", b"LeakSanitizer", b"runtime error:",
                   b"UndefinedBehaviorSanitizer")
NUMBERS = ["1e308", "-1e308", "1e300", "-1e300", "1e200", "1e20", "-1e19", "1e18", "nan",
           "NaN", "inf", "-inf", "1e999", "-1e999", "1e-320", "0", "-0", "4294967296",
           "2147483648", "-2147483649", "99999999999999999999999", "1.#INF", "1.#QNAN", "",
           "1e", "--1", "0x10", "1,5", " 7 ", "12abc"]


def nested_seed():
    """A drawing with blocks nested three deep, inserted in the model space."""
    lines = ["0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "0", "ENDSEC",
             "0", "SECTION", "2", "BLOCKS"]
    for name, inner in (("N0", "N1"), ("N1", "N2"), ("N2", None)):
        lines += ["0", "BLOCK", "8", "0", "2", name, "70", "0", "10", "0.0", "20", "0.0",
                  "30", "0.0", "3", name,
                  "0", "LINE", "8", "0", "10", "0.0", "20", "0.0", "30", "0.0",
                  "11", "10.0", "21", "5.0", "31", "0.0",
                  "0", "CIRCLE", "8", "0", "10", "3.0", "20", "3.0", "30", "0.0", "40", "2.0"]
        if inner:
            lines += ["0", "INSERT", "8", "0", "2", inner, "10", "20.0", "20", "0.0", "30",
                      "0.0", "41", "0.5", "42", "0.5", "50", "30.0"]
        lines += ["0", "ENDBLK", "8", "0"]
    lines += ["0", "ENDSEC", "0", "SECTION", "2", "ENTITIES",
              "0", "INSERT", "8", "0", "2", "N0", "10", "0.0", "20", "0.0", "30", "0.0",
              "0", "TEXT", "8", "0", "10", "1.0", "20", "1.0", "30", "0.0", "40", "2.5",
              "1", "text", "0", "ENDSEC", "0", "EOF"]
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def split_lines(data):
    return data.split(b"\n")


def join_lines(lines):
    return b"\n".join(lines)


def pairs_of(lines):
    """(index of the code line) for every group whose code line is a number."""
    return [i for i in range(0, len(lines) - 1, 2) if lines[i].strip().lstrip(b"-").isdigit()]


def code_at(lines, i):
    try:
        return int(lines[i].strip())
    except ValueError:
        return None


def value_at(lines, i):
    return lines[i + 1].strip(b"\r \t")


def block_names(lines):
    names = []
    in_block = False
    for i in pairs_of(lines):
        if code_at(lines, i) == 0:
            in_block = value_at(lines, i) == b"BLOCK"
        elif in_block and code_at(lines, i) == 2:
            names.append(value_at(lines, i))
            in_block = False
    return names


def eol(lines):
    return b"\r" if lines and lines[0].endswith(b"\r") else b""


def mutate(data, r):
    """One to three mutations of `data`; the names of the mutations made."""
    made = []
    for _ in range(r.randint(1, 3)):
        lines = split_lines(data)
        pairs = pairs_of(lines)
        kind = r.randrange(12)
        if kind == 0 and data:  # byte flips
            b = bytearray(data)
            for _ in range(r.randint(1, 8)):
                b[r.randrange(len(b))] ^= r.randint(1, 255)
            data = bytes(b)
            made.append("flip")
        elif kind == 1 and lines:  # the file cut at a line
            data = join_lines(lines[:r.randrange(len(lines))])
            made.append("cut")
        elif kind == 2 and lines:  # a line deleted or doubled (the pairs shift)
            at = r.randrange(len(lines))
            if r.random() < 0.5:
                del lines[at]
            else:
                lines.insert(at, lines[at])
            data = join_lines(lines)
            made.append("line")
        elif kind == 3 and pairs:  # groups deleted
            at = r.choice(pairs)
            n = r.randint(1, 6)
            del lines[at:at + 2 * n]
            data = join_lines(lines)
            made.append("delete")
        elif kind == 4 and pairs:  # groups duplicated
            at = r.choice(pairs)
            n = r.randint(1, 6)
            lines[at:at] = lines[at:at + 2 * n] * r.randint(1, 3)
            data = join_lines(lines)
            made.append("duplicate")
        elif kind in (5, 6, 7) and pairs:  # a number made huge, non-finite or malformed
            numeric = [i for i in pairs if (code_at(lines, i) or 0) in range(10, 60)
                       or (code_at(lines, i) or 0) in range(70, 100)
                       or (code_at(lines, i) or 0) in range(1010, 1060)]
            at = r.choice(numeric or pairs)
            lines[at + 1] = r.choice(NUMBERS).encode() + eol(lines)
            data = join_lines(lines)
            made.append("number")
        elif kind == 8 and pairs:  # a long line
            at = r.choice(pairs) + r.randint(0, 1)
            lines[at] = bytes([r.choice(b"A9 .-\x82\xa0")]) * r.choice(
                (300, 4096, 70000, 300000)) + eol(lines)
            data = join_lines(lines)
            made.append("long")
        elif kind == 9:  # a deep chain of nested blocks
            data = deep_blocks(lines, r.choice((10, 63, 64, 65, 200, 2000)))
            made.append("deep")
        elif kind in (10, 11):  # a block that inserts itself or one of its inserters
            data = circular_blocks(lines, r)
            made.append("circle")
    return data, made


def section_end(lines, name):
    """Index of the ENDSEC code line of section `name`, or None."""
    inside = False
    for i in pairs_of(lines):
        c, v = code_at(lines, i), value_at(lines, i)
        if c == 2 and v == name and i >= 2 and value_at(lines, i - 2) == b"SECTION":
            inside = True
        elif inside and c == 0 and v == b"ENDSEC":
            return i
    return None


def deep_blocks(lines, depth):
    e = eol(lines)
    blocks_end = section_end(lines, b"BLOCKS")
    entities_end = section_end(lines, b"ENTITIES")
    if blocks_end is None or entities_end is None:
        return join_lines(lines)
    new = []
    for k in range(depth):
        new += [b"0", b"BLOCK", b"8", b"0", b"2", b"D%d" % k, b"70", b"0", b"10", b"0.0",
                b"20", b"0.0", b"30", b"0.0", b"3", b"D%d" % k,
                b"0", b"LINE", b"8", b"0", b"10", b"0.0", b"20", b"0.0", b"30", b"0.0",
                b"11", b"1.0", b"21", b"%d.0" % k, b"31", b"0.0"]
        if k + 1 < depth:
            new += [b"0", b"INSERT", b"8", b"0", b"2", b"D%d" % (k + 1), b"10", b"1.0",
                    b"20", b"0.0", b"30", b"0.0"]
        new += [b"0", b"ENDBLK", b"8", b"0"]
    insert = [b"0", b"INSERT", b"8", b"0", b"2", b"D0", b"10", b"0.0", b"20", b"0.0",
              b"30", b"0.0"]
    new = [x + e for x in new]
    insert = [x + e for x in insert]
    # The insert goes in first: it lies behind the blocks.
    lines[entities_end:entities_end] = insert
    lines[blocks_end:blocks_end] = new
    return join_lines(lines)


def circular_blocks(lines, r):
    """An INSERT inside a block renamed to that block or to another block; without inserts
    in blocks, one is added to a block naming itself or another block."""
    names = block_names(lines)
    if not names:
        return join_lines(lines)
    e = eol(lines)
    current = None
    candidates = []  # (index of the name's code line, the enclosing block)
    ends = []  # (index of ENDBLK's code line, its block)
    kind = None
    for i in pairs_of(lines):
        c, v = code_at(lines, i), value_at(lines, i)
        if c == 0:
            kind = v
            if v == b"ENDBLK" and current is not None:
                ends.append((i, current))
                current = None
        elif c == 2 and kind == b"BLOCK":
            current = v
        elif c == 2 and kind == b"INSERT" and current is not None:
            candidates.append((i, current))
    if candidates and r.random() < 0.7:
        at, own = r.choice(candidates)
        target = own if r.random() < 0.5 else r.choice(names)
        lines[at + 1] = target + e
    elif ends:
        at, own = r.choice(ends)
        target = own if r.random() < 0.5 else r.choice(names)
        lines[at:at] = [x + e for x in (b"0", b"INSERT", b"8", b"0", b"2", target, b"10",
                                        b"1.0", b"20", b"2.0", b"30", b"0.0")]
    return join_lines(lines)


def non_finite_numbers(path):
    """The first value of a numeric group that is no finite number, or None."""
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    for i in range(0, len(lines) - 1, 2):
        try:
            code = int(lines[i].strip())
        except ValueError:
            return b"code line %d: %r" % (i + 1, lines[i][:40])
        if 10 <= code <= 59 or 110 <= code <= 149 or 210 <= code <= 239 or \
                1010 <= code <= 1059:
            try:
                v = float(lines[i + 1].strip())
            except ValueError:
                return b"line %d: %r" % (i + 2, lines[i + 1][:40])
            if not math.isfinite(v):
                return b"line %d: %r" % (i + 2, lines[i + 1][:40])
    return None


JUDGE = r"""
import sys, ezdxf
try:
    doc = ezdxf.readfile(sys.argv[1])
except Exception as e:
    print("load: %s" % e); sys.exit(0)
for e in doc.audit().errors:
    print("audit: %s" % e.message)
"""


def judge(path):
    """ezdxf's verdict: empty when it loads the file and its audit finds nothing."""
    p = subprocess.run(["/usr/bin/python3", "-c", JUDGE, path], capture_output=True,
                       timeout=300)
    return (p.stdout.decode("utf-8", "replace") + p.stderr.decode("utf-8", "replace")).strip()


class Sandbox:
    def __init__(self, root):
        self.root = root
        for sub in ("home", "config/Ordavin", "data", "program", "cases"):
            os.makedirs(os.path.join(root, sub), exist_ok=True)
        with open(os.path.join(root, "config/Ordavin/registry"), "w") as f:
            f.write('[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion'
                    '\\Uninstall\\Ordavin]\n"UninstallString"="\\"%s/program/warnel\\" /u"\n\n'
                    '[HKEY_CURRENT_USER\\Software\\Halvet\\Ordavin]\n"WorkDir"="%s/program/"\n'
                    % (root, root))
        self.env = dict(os.environ)
        self.env.update(HOME=root + "/home", XDG_CONFIG_HOME=root + "/config",
                        XDG_DATA_HOME=root + "/data")
        self.env.pop("DISPLAY", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.setdefault("ASAN_OPTIONS", "abort_on_error=1:detect_leaks=1")
        self.env.setdefault("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1")


def run_case(kelvora, sandbox, n, data):
    """(n, fault or "", exit code, output path)."""
    src = os.path.join(sandbox.root, "cases", "c%d.dxf" % n)
    out = os.path.join(sandbox.root, "cases", "c%d-out.dxf" % n)
    with open(src, "wb") as f:
        f.write(data)
    try:
        p = subprocess.run([kelvora, src, "D", out], env=sandbox.env, cwd=sandbox.root,
                           capture_output=True, timeout=TIME_LIMIT)
    except subprocess.TimeoutExpired:
        return n, "no end within %d s" % TIME_LIMIT, None, src, out
    err = p.stderr
    if any(m in err for m in SANITIZER_MARKS):
        return n, "sanitizer report: " + err.decode("utf-8", "replace")[-2000:], p.returncode, \
            src, out
    if p.returncode < 0 or p.returncode > 4:
        return n, "exit %d: %s" % (p.returncode, err.decode("utf-8", "replace")[-500:]), \
            p.returncode, src, out
    if p.returncode == 0:
        if not os.path.exists(out):
            return n, "exit 0 without an output", 0, src, out
        bad = non_finite_numbers(out)
        if bad is not None:
            return n, "output holds no number: %s" % bad.decode("latin-1"), 0, src, out
        verdict = judge(out)
        if verdict:
            return n, "ezdxf: " + verdict[:1000], 0, src, out
    elif os.path.exists(out):
        return n, "exit %d, but an output was written" % p.returncode, p.returncode, src, out
    return n, "", p.returncode, src, out


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("kelvora")
    ap.add_argument("seeds", nargs="*")
    ap.add_argument("--count", type=int, default=3000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--keep")
    args = ap.parse_args(argv[1:])
    seeds = [open(p, "rb").read() for p in (args.seeds or DEFAULT_SEEDS)]
    if not args.seeds:
        seeds.append(nested_seed())
    r = random.Random(args.seed)
    # Every job shares one sandbox, as runs of one user share their folders.
    root = tempfile.mkdtemp(prefix="dxf-fuzz-")
    sandbox = Sandbox(root)
    counts = {}
    faults = []
    try:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            pending = set()
            for n in range(args.count):
                data, made = mutate(r.choice(seeds), r)
                pending.add(pool.submit(run_case, os.path.abspath(args.kelvora), sandbox, n,
                                        data))
                if len(pending) >= 4 * args.jobs or n == args.count - 1:
                    done, pending = concurrent.futures.wait(
                        pending, return_when=concurrent.futures.FIRST_COMPLETED
                        if n < args.count - 1 else concurrent.futures.ALL_COMPLETED)
                    for fut in done:
                        k, fault, code, src, out = fut.result()
                        counts[code] = counts.get(code, 0) + 1
                        if fault:
                            faults.append((k, fault))
                            print("case %d: %s" % (k, fault), flush=True)
                            if args.keep:
                                os.makedirs(args.keep, exist_ok=True)
                                shutil.copy(src, args.keep)
                                if os.path.exists(out):
                                    shutil.copy(out, args.keep)
                        for path in (src, out):
                            if os.path.exists(path):
                                os.remove(path)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    summary = ", ".join("exit %s: %d" % (k, v) for k, v in sorted(counts.items(),
                                                                   key=lambda x: str(x[0])))
    print("%d cases (%s), %d failed" % (args.count, summary, len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
