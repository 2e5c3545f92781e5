#!/usr/bin/python3
"""Runs one command (argument vector, no shell) and prints "SECONDS PEAK_MB": its wall time
and the peak resident memory of that process, from the kernel's resource usage."""
import os
import subprocess
import sys
import time

start = time.monotonic()
child = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL)
_, status, usage = os.wait4(child.pid, 0)
seconds = time.monotonic() - start
code = os.waitstatus_to_exitcode(status)
if code != 0:
    sys.stderr.write("measure: %s ended with %d\n" % (sys.argv[1], code))
    sys.exit(1)
print("%.2f %.1f" % (seconds, usage.ru_maxrss / 1024.0))
