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
import re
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


def comparable(path):
    """The output's bytes, its time of writing (a text of minutes) left out: runs that
    cross a minute differ there and only there."""
    if not os.path.exists(path):
        return b""
    with open(path, "rb") as f:
        return re.sub(rb"Date:\d\d/\d\d/\d\d \d\d:\d\d", b"Date:", f.read())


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
            solo.append(comparable(out))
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
                    check(comparable(out) == solo[i], "%d at once, run %d: output differs from its solo run"
                          % (width, i))
        # A run holding the shared files for ever (a window left open) makes no one wait.
        lock = open(sb.path("program", "$QX_DAT$.LCK"), "a")
        import fcntl
        fcntl.flock(lock, fcntl.LOCK_EX)
        out = sb.path("out", "beside", "d1.dxf")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        # The holder never lets go: a run that waited for it would not end.
        rc, err = sb.run([sources[1], "D", out], timeout=300)
        check(rc == 0 and comparable(out) == solo[1],
              "a run beside a holder of the shared files: exit %d %s" % (rc, err))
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
        deadline = time.time() + 120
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


def case_cp932_names():
    """Names whose CP932 form reads back as other characters reach no other file."""
    sb = Sandbox()
    try:
        src = sb.path("in", "s.dxf")
        drawing(src, 1, 20)
        for asked, existing in (("a\u301cb.dxf", "a\uff5eb.dxf"),
                                ("m\u2212.dxf", "m\uff0d.dxf"),
                                ("y\u00a5.dxf", "y\uffe5.dxf")):
            with open(sb.path("out", existing), "wb") as f:
                f.write(b"keep")
            rc, err = sb.run([src, "D", sb.path("out", asked)])
            check(rc == 1, "writing %r: exit %d (refusal expected) %s" % (asked, rc, err))
            check(open(sb.path("out", existing), "rb").read() == b"keep",
                  "writing %r changed %r" % (asked, existing))
            check(not os.path.exists(sb.path("out", asked)), "%r was written" % asked)
        shutil.copy(src, sb.path("in", "s\uff5e.dxf"))
        rc, err = sb.run([sb.path("in", "s\u301c.dxf"), "D", sb.path("out", "r.dxf")])
        check(rc == 2, "reading s\u301c.dxf beside s\uff5e.dxf: exit %d %s" % (rc, err))
        check(not os.path.exists(sb.path("out", "r.dxf")), "another file than asked was read")
    finally:
        sb.close()


def case_odd_outputs():
    """A link is written through; a FIFO, a device and a protected file are refused."""
    sb = Sandbox()
    try:
        src = sb.path("in", "s.dxf")
        drawing(src, 2, 20)
        target = sb.path("out", "target.dxf")
        with open(target, "wb") as f:
            f.write(b"old")
        os.symlink("target.dxf", sb.path("out", "link.dxf"))
        rc, err = sb.run([src, "D", sb.path("out", "link.dxf")])
        check(rc == 0 and os.path.islink(sb.path("out", "link.dxf")),
              "output through a link: exit %d, the link %s" % (
                  rc, "stays" if os.path.islink(sb.path("out", "link.dxf")) else "is gone"))
        check(not audit(target) and open(target, "rb").read() != b"old",
              "the link's target was not replaced by the drawing")
        os.mkfifo(sb.path("out", "fifo.dxf"))
        rc, err = sb.run([src, "D", sb.path("out", "fifo.dxf")], timeout=60)
        check(rc == 1 and stat.S_ISFIFO(os.lstat(sb.path("out", "fifo.dxf")).st_mode),
              "output to a FIFO: exit %d %s" % (rc, err))
        try:
            os.mknod(sb.path("out", "null.dxf"), 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        except PermissionError:
            print("  (no device node: mknod needs the superuser)")
        else:
            rc, err = sb.run([src, "D", sb.path("out", "null.dxf")])
            check(rc == 1 and stat.S_ISCHR(os.lstat(sb.path("out", "null.dxf")).st_mode),
                  "output to a device: exit %d %s" % (rc, err))
        protected = sb.path("out", "ro.dxf")
        with open(protected, "wb") as f:
            f.write(b"keep")
        os.chmod(protected, 0o444)
        rc, err = sb.run([src, "D", protected])
        check(rc == 1 and open(protected, "rb").read() == b"keep",
              "output to a protected file (also for the superuser): exit %d %s" % (rc, err))
    finally:
        sb.close()


def case_stale_temp_files():
    """Temporary files of a killed run go at the next write; a living run's stay."""
    import fcntl
    sb = Sandbox()
    try:
        src = sb.path("in", "s.dxf")
        drawing(src, 3, 20)
        stale = sb.path("out", ".~ordavin-Ab12Cd")
        held = sb.path("out", ".~ordavin-Ef34Gh")
        foreign = sb.path("out", ".~other-Ij56Kl")
        for path in (stale, held, foreign):
            with open(path, "wb") as f:
                f.write(b"x")
        holder = open(held, "rb")
        fcntl.flock(holder, fcntl.LOCK_EX)
        rc, err = sb.run([src, "D", sb.path("out", "o.dxf")])
        check(rc == 0, "conversion beside stale files: exit %d %s" % (rc, err))
        check(not os.path.exists(stale), "a killed run's temporary file stays")
        check(os.path.exists(held), "a living run's temporary file was removed")
        check(os.path.exists(foreign), "a file of another naming was removed")
        holder.close()
    finally:
        sb.close()


def case_file_size_limit():
    """A write past the file-size limit: exit 1 with a message, not SIGXFSZ, and no work
    files left behind."""
    import resource
    sb = Sandbox()
    try:
        src = sb.path("in", "big.dxf")
        drawing(src, 4, 30000)
        rc, err = sb.run([src, "D", sb.path("out", "solo.dxf")])
        check(rc == 0, "solo run: exit %d %s" % (rc, err))
        after_solo = set(os.listdir(sb.path("program")))
        for limit in (200000, 1500000, os.path.getsize(sb.path("out", "solo.dxf")) - 1000):
            out = sb.path("out", "limited%d.dxf" % limit)

            def limited(limit=limit):
                resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
            rc, err = sb.run([src, "D", out], preexec=limited)
            check(rc == 1 and err.strip(),
                  "file-size limit %d: exit %d (1 and a message expected) %s" % (limit, rc, err))
            check(not os.path.exists(out), "file-size limit %d: an output was left" % limit)
            left = set(os.listdir(sb.path("program"))) - after_solo
            check(not left, "file-size limit %d: work files left: %s" % (limit, sorted(left)))
    finally:
        sb.close()


def case_block_circles():
    """Blocks that insert themselves or each other: a valid DXF, the closing references
    left out with a note."""
    sb = Sandbox()
    try:
        doc = ezdxf.new("R2000")
        a, b, s = doc.blocks.new("A"), doc.blocks.new("B"), doc.blocks.new("S")
        a.add_line((0, 0), (1, 1))
        a.add_blockref("B", (2, 0))
        b.add_circle((0, 0), 1)
        b.add_blockref("A", (0, 3))
        s.add_line((0, 0), (1, 0))
        s.add_blockref("S", (1, 1))
        msp = doc.modelspace()
        msp.add_blockref("A", (0, 0))
        msp.add_blockref("S", (10, 0))
        src = sb.path("in", "circles.dxf")
        doc.saveas(src)
        out = sb.path("out", "circles.dxf")
        rc, err = sb.run([src, "D", out])
        check(rc == 0, "circles: exit %d %s" % (rc, err))
        found = audit(out) if os.path.exists(out) else ["no output"]
        check(not found, "circles: ezdxf finds %s" % found[:3])
        check("B" in err and "A" in err and "S" in err and err.count("\n") == 2,
              "circles: the notes on standard error: %r" % err)
        if not found:
            out_doc = ezdxf.readfile(out)
            check(len(out_doc.blocks.get("A").query("INSERT")) == 1 and
                  len(out_doc.blocks.get("B").query("CIRCLE")) == 1,
                  "circles: more than the closing references left out")
    finally:
        sb.close()


def case_damaged_numbers():
    """Numbers that are no numbers, or far out: refused, or left out, never written."""
    sb = Sandbox()
    try:
        template = ("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n"
                    "0\nLINE\n8\n0\n10\n%s\n20\n1\n11\n5\n21\n%s\n"
                    "0\nINSERT\n8\n0\n2\nB\n10\n1\n20\n1\n41\n%s\n42\n1\n0\nENDSEC\n"
                    "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n"
                    "0\nLINE\n8\n0\n10\n%s\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n0\nENDSEC\n0\nEOF\n")
        for i, (a, b, c, d) in enumerate((("nan", "1", "1", "0"), ("1", "inf", "1", "0"),
                                          ("1e999", "1", "1", "0"), ("1e300", "-1e300", "1", "0"),
                                          ("1", "1", "1e300", "1e300"), ("1", "1", "1e308", "1e10"),
                                          ("1e19", "1", "1", "-1e200"))):
            src = sb.path("in", "n%d.dxf" % i)
            with open(src, "w") as f:
                f.write(template % (a, b, c, d))
            out = sb.path("out", "n%d.dxf" % i)
            rc, err = sb.run([src, "D", out])
            check(rc in (0, 1) and err.strip(), "numbers %s: exit %d, message %r"
                  % ((a, b, c, d), rc, err))
            if rc == 0:
                bad = [v for v in coordinates(out) if not math.isfinite(v)]
                check(not bad, "numbers %s: the output holds %s" % ((a, b, c, d), bad[:3]))
                found = audit(out)
                check(not found, "numbers %s: ezdxf finds %s" % ((a, b, c, d), found[:3]))
            else:
                check(not os.path.exists(out), "numbers %s: refused, but written" % ((a, b, c, d),))
    finally:
        sb.close()


def case_window_without_display():
    """Window mode without a display ends at once with a message and a non-zero exit (it
    ran unseen on the offscreen platform and never ended); conversions are unchanged."""
    sb = Sandbox()
    try:
        sb.env.pop("QT_QPA_PLATFORM", None)
        src = sb.path("in", "plan.dxf")
        drawing(src, 7, 3)
        for args in ([], [src], ["-x"], [src, "D"]):
            try:
                rc, err = sb.run(args, timeout=10)
            except subprocess.TimeoutExpired:
                check(False, "window mode %r without a display did not end" % (args,))
                continue
            check(rc != 0, "window mode %r without a display: exit %d" % (args, rc))
            check("ディスプレイが必要" in err and "kelvora 入力ファイル D|J|P 出力ファイル" in err,
                  "window mode %r without a display: message %r" % (args, err))
        out = sb.path("out", "plan.dxf")
        rc, err = sb.run([src, "D", out])
        check(rc == 0 and os.path.exists(out), "conversion without a display: exit %d %r" % (rc, err))
    finally:
        sb.close()


def case_window_module():
    """The program links no GUI library: a conversion starts without them, and window mode
    loads its window module from beside the program and stays up (on the offscreen
    platform) until it is ended, instead of stopping at once because the module or a
    symbol it takes from the program is missing."""
    libraries = subprocess.run(["ldd", KELVORA], capture_output=True, text=True).stdout
    check("libQt" not in libraries, "kelvora links the GUI libraries: %s" % libraries)
    sb = Sandbox()
    try:
        sb.env["QT_QPA_PLATFORM"] = "offscreen"
        p = sb.start([])
        try:
            _, err = p.communicate(timeout=8)
            check(False, "window mode ended at once: exit %d %r" % (p.returncode, err.decode()))
        except subprocess.TimeoutExpired:
            p.kill()
            _, err = p.communicate()
            check(b"kelvora:" not in err, "window mode: %r" % err.decode())
    finally:
        sb.close()


def in_small_disk(sb, folder, options, args):
    """Runs kelvora with `folder` (emptied) on a file system of its own (tmpfs with the mount
    `options`, such as "size=8192" or "ro"), in a mount namespace of the run's own
    (unshare -rm); None when the system allows none."""
    probe = subprocess.run(["unshare", "-rm", "true"], capture_output=True)
    if probe.returncode != 0:
        return None
    p = subprocess.Popen(["unshare", "-rm", sys.executable, os.path.abspath(__file__),
                          "--in-small-disk", folder, options, KELVORA] + list(args),
                         env=sb.env, cwd=sb.root, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out, err = p.communicate(timeout=300)
    return p.returncode, err.decode("utf-8", "replace")


def small_disk_then_exec(argv):
    """Inside the namespace: the small file system over the folder, then kelvora."""
    folder, options, program = argv[0], argv[1], argv[2]
    subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", folder], check=True)
    os.execv(program, [program] + argv[3:])


def case_write_failures():
    """A write that fails ends with 1, one message naming the file asked for and the
    system's reason in Japanese words, and no output. Prints the table of the messages."""
    import resource
    sb = Sandbox()
    try:
        # The shipped data (templates, reference headers) in the program folder, as installed.
        share = os.path.join(os.path.dirname(KELVORA), "share")
        for name in os.listdir(share):
            if os.path.isfile(os.path.join(share, name)):
                shutil.copy(os.path.join(share, name), sb.path("program", name))
        src = sb.path("in", "s.dxf")
        drawing(src, 5, 3000)
        big = sb.path("in", "big.dxf")
        drawing(big, 6, 30000)
        os.makedirs(sb.path("out", "ro"))
        os.chmod(sb.path("out", "ro"), 0o555)
        os.makedirs(sb.path("out", "full"))
        os.makedirs(sb.path("out", "rofs"))
        os.symlink(sb.path("out", "gone", "target.dxf"), sb.path("out", "link.dxf"))

        def limited():
            resource.setrlimit(resource.RLIMIT_FSIZE, (400000, 400000))

        rows = []
        for ext, letter in ((".dxf", "D"), (".jww", "J"), (".jwc", "J"), (".pdf", "P")):
            cases = [
                ("missing folder", src, sb.path("out", "missing", "o" + ext), None, None,
                 "保存先のフォルダがありません"),
                ("read-only folder", src, sb.path("out", "ro", "o" + ext), None, None,
                 "保存先のフォルダに書き込む権限がありません"),
                ("file-size limit (ulimit -f)", big, sb.path("out", "limited" + ext), limited,
                 None, "ファイルの大きさの上限(ulimit -f)を超えます"),
                ("read-only file system", src, sb.path("out", "rofs", "o" + ext), None,
                 (sb.path("out", "rofs"), "ro"), "読み取り専用のディスクです"),
                ("full disk (8 KiB tmpfs)", src, sb.path("out", "full", "o" + ext), None,
                 (sb.path("out", "full"), "size=8192"), "ディスクの空き容量が足りません"),
                ("no space for the work files (work folder on a 1 MiB tmpfs)", big,
                 sb.path("out", "w" + ext), None, (sb.path("program"), "size=1048576"),
                 "作業フォルダ"),
            ]
            if ext == ".dxf":
                cases.insert(1, ("dangling link", src, sb.path("out", "link.dxf"), None, None,
                                 "リンク先のフォルダがありません(リンクが切れています)"))
            for what, source, out, preexec, disk, reason in cases:
                if what == "read-only folder" and os.geteuid() == 0:
                    # The superuser passes every permission check.
                    continue
                args = [source, letter, out]
                if disk:
                    result = in_small_disk(sb, disk[0], disk[1], args)
                    if result is None:
                        print("  (no mount namespace: %s left out)" % what)
                        continue
                    rc, err = result
                else:
                    rc, err = sb.run(args, preexec=preexec)
                told = [line for line in err.splitlines() if line.strip()]
                boxes = err.count("を保存できませんでした") + err.count("を読み込めませんでした")
                check(rc == 1, "%s %s: exit %d %s" % (ext, what, rc, err))
                check(boxes == 1 and reason in err and (out in err or source in err),
                      "%s %s: not one message with the file and the reason: %r" % (ext, what, err))
                if not disk or disk[0] == sb.path("program"):
                    check(not os.path.exists(out), "%s %s: an output was left" % (ext, what))
                rows.append((ext, what, " / ".join(told)))
        print("  write failures:")
        for ext, what, message in rows:
            print("  | %s | %s | %s |" % (ext, what, message.replace(sb.root, "…")))
    finally:
        os.chmod(sb.path("out", "ro"), 0o755)
        sb.close()


def case_source_names():
    """A source that is there under a name this program cannot take: exit 1 and what is
    wrong with the name, never "not found"."""
    sb = Sandbox()
    try:
        src = sb.path("in", "s.dxf")
        drawing(src, 7, 20)
        deep = sb.path("in", *(["d" * 60] * 4))
        os.makedirs(deep)
        names = (("too long", os.path.join(deep, "s.dxf").encode(), "ファイル名が長すぎます"),
                 ("no CP932 form", sb.path("in", "s\u00e9\u4e02.dxf").encode(),
                  "Jw_cadのファイルが扱えない文字"),
                 ("no UTF-8", sb.path("in").encode() + b"/s\xff\xfe.dxf",
                  "文字として読めないバイト"))
        for what, name, text in names:
            shutil.copy(src, name)
            p = subprocess.run([KELVORA.encode(), name, b"D", sb.path("out", "o.dxf").encode()],
                               env=sb.env, cwd=sb.root, capture_output=True, timeout=120)
            err = p.stderr.decode("utf-8", "replace")
            check(p.returncode == 1 and text in err and "ファイルが見つかりません" not in err,
                  "%s: exit %d %r" % (what, p.returncode, err))
            check(not os.path.exists(sb.path("out", "o.dxf")), "%s: an output was written" % what)
        rc, err = sb.run([sb.path("in", "gone\u00e9\u4e02.dxf"), "D", sb.path("out", "o.dxf")])
        check(rc == 2 and "ファイルが見つかりません" in err,
              "a missing source of such a name: exit %d %r" % (rc, err))
    finally:
        sb.close()


def main(argv):
    global KELVORA
    if len(argv) > 1 and argv[1] == "--in-small-disk":
        small_disk_then_exec(argv[2:])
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
