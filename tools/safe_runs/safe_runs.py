#!/usr/bin/python3
"""Runs the built kelvora in a sandbox through the troubles real machines give, and checks
that no run loses or mixes up data without a message.

Usage: safe_runs.py KELVORA [CASE...]   (no CASE: every case; exit code 0 when all held)

Each case gets a sandbox of its own: HOME, XDG_CONFIG_HOME and XDG_DATA_HOME in a temporary
folder, the program and work folder recorded in its registry stand-in, no display. Outputs
are judged by ezdxf (its loader and its audit: no errors).
"""
import math
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

import ezdxf

KELVORA = None
FAILURES = []


class Sandbox:
    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="safe-runs-")
        for sub in ("home", "config/Ordavin", "data", "program", "in", "out"):
            os.makedirs(os.path.join(self.root, sub))
        reg = os.path.join(self.root, "config/Ordavin/registry")
        with open(reg, "w") as f:
            f.write('[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion'
                    '\\Uninstall\\Ordavin]\n"UninstallString"="\\"%s/program/warnel\\" /u"\n\n'
                    '[HKEY_CURRENT_USER\\Software\\Halvet\\Ordavin]\n"WorkDir"="%s/program/"\n'
                    % (self.root, self.root))
        self.env = dict(os.environ)
        self.env.update(HOME=self.path("home"), XDG_CONFIG_HOME=self.path("config"),
                        XDG_DATA_HOME=self.path("data"))
        self.env.pop("DISPLAY", None)
        self.env.pop("WAYLAND_DISPLAY", None)

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def start(self, args, preexec=None):
        return subprocess.Popen([KELVORA] + list(args), env=self.env, cwd=self.root,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                preexec_fn=preexec)

    def run(self, args, preexec=None, timeout=120):
        p = self.start(args, preexec)
        out, err = p.communicate(timeout=timeout)
        return p.returncode, err.decode("utf-8", "replace")

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("  FAILED: " + what)
    return ok


def audit(path):
    """ezdxf's loader and audit: the list of what it found wrong (empty: a valid DXF)."""
    try:
        doc = ezdxf.readfile(path)
    except Exception as e:  # noqa: BLE001 - any load failure is the verdict
        return ["load: %s" % e]
    return [e.message for e in doc.audit().errors]


def coordinates(path):
    """Every number of the DXF's groups 10-59 and 1010-1059 (coordinates and distances)."""
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    values = []
    for i in range(0, len(lines) - 1, 2):
        try:
            code = int(lines[i].strip())
        except ValueError:
            continue
        if 10 <= code <= 59 or 1010 <= code <= 1059:
            values.append(float(lines[i + 1].strip()))
    return values


def drawing(path, seed, count):
    """A drawing that differs from those of other seeds in every part (a mix-up shows)."""
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    doc.layers.add("L%d" % seed)
    blk = doc.blocks.new("B%d" % seed)
    blk.add_circle((seed, 0), 1 + seed)
    for i in range(count):
        x = seed * 1000 + i
        msp.add_line((x, 0), (x, seed + i % 7), dxfattribs={"layer": "L%d" % seed})
        if i % 5 == 0:
            msp.add_text("s%d-%d" % (seed, i), dxfattribs={"insert": (x, -5), "height": 2})
        if i % 11 == 0:
            msp.add_blockref("B%d" % seed, (x, 20))
    doc.saveas(path)


# --- cases


def case_concurrent():
    """Two and eight conversions at once in the same folders, each output byte for byte
    that of a run of its own."""
    sb = Sandbox()
    try:
        sources = []
        for seed in range(8):
            src = sb.path("in", "d%d.dxf" % seed)
            drawing(src, seed, 6000 + 1500 * seed)
            sources.append(src)
        solo = []
        for i, src in enumerate(sources):
            # The output names itself inside: every run of a drawing writes the same name,
            # each into a folder of its own.
            out = sb.path("out", "solo", "d%d.dxf" % i)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            rc, err = sb.run([src, "D", out])
            check(rc == 0, "solo run %d: exit %d %s" % (i, rc, err))
            solo.append(open(out, "rb").read() if os.path.exists(out) else b"")
        for width in (2, 8):
            for round_ in range(3):
                runs = []
                for i in range(width):
                    out = sb.path("out", "w%d-%d" % (width, round_), "d%d.dxf" % i)
                    os.makedirs(os.path.dirname(out), exist_ok=True)
                    runs.append((i, out, sb.start([sources[i], "D", out])))
                for i, out, p in runs:
                    _, err = p.communicate(timeout=300)
                    check(p.returncode == 0, "%d at once, run %d: exit %d %s"
                          % (width, i, p.returncode, err.decode("utf-8", "replace")))
                    got = open(out, "rb").read() if os.path.exists(out) else b""
                    check(got == solo[i], "%d at once, run %d: output differs from its solo run"
                          % (width, i))
        # A run holding the shared files for ever (a window left open) makes no one wait.
        lock = open(sb.path("program", "$QX_DAT$.LCK"), "a")
        import fcntl
        fcntl.flock(lock, fcntl.LOCK_EX)
        out = sb.path("out", "beside", "d1.dxf")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        start = time.time()
        rc, err = sb.run([sources[1], "D", out], timeout=60)
        check(rc == 0 and open(out, "rb").read() == solo[1],
              "a run beside a holder of the shared files: exit %d %s" % (rc, err))
        check(time.time() - start < 30, "a run beside a holder of the shared files waited")
        lock.close()
        leftovers = [n for n in os.listdir(sb.path("program")) if n.startswith(".~ordavin")]
        check(not leftovers, "private folders or temporary files left: %s" % leftovers)
    finally:
        sb.close()


def case_killed_private_folder():
    """A run killed while it works in a private folder: the next run removes the folder."""
    sb = Sandbox()
    try:
        src = sb.path("in", "big.dxf")
        drawing(src, 3, 60000)
        import fcntl
        lock = open(sb.path("program", "$QX_DAT$.LCK"), "a")
        fcntl.flock(lock, fcntl.LOCK_EX)  # the next runs go private
        p = sb.start([src, "D", sb.path("out", "killed.dxf")])
        deadline = time.time() + 20
        private = []
        while time.time() < deadline and not private:
            private = [n for n in os.listdir(sb.path("program")) if n.startswith(".~ordavin-run-")]
            time.sleep(0.01)
        p.kill()
        p.wait()
        check(bool(private), "a run beside a holder made no private folder")
        lock.close()
        rc, err = sb.run([sb.path("in", "big.dxf"), "D", sb.path("out", "next.dxf")])
        check(rc == 0, "the run after a killed one: exit %d %s" % (rc, err))
        left = [n for n in os.listdir(sb.path("program")) if n.startswith(".~ordavin")]
        check(not left, "a killed run's private folder or temporary file stays: %s" % left)
        check(not os.path.exists(sb.path("out", "killed.dxf")), "a killed run left an output")
    finally:
        sb.close()


def main(argv):
    global KELVORA
    KELVORA = os.path.abspath(argv[1])
    cases = {name[5:]: f for name, f in globals().items() if name.startswith("case_")}
    chosen = argv[2:] or sorted(cases)
    for name in chosen:
        print("case %s" % name)
        cases[name]()
    print("%d case(s), %d failure(s)" % (len(chosen), len(FAILURES)))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
