#!/usr/bin/python3
"""Judges every PDF file of a folder with qpdf.

Usage: check_pdf_folder.py FOLDER RESULT. Writes to RESULT one line per file (names sorted):
"NAME PAGES" when `qpdf --check` finds the file sound (PAGES from `qpdf --show-npages`), or
"NAME bad" with qpdf's first line of complaint.
"""
import os
import subprocess
import sys

folder, result = sys.argv[1], sys.argv[2]
lines = []
for name in sorted(os.listdir(folder)):
    if not name.lower().endswith(".pdf"):
        continue
    path = os.path.join(folder, name)
    check = subprocess.run(["/usr/bin/qpdf", "--check", path], capture_output=True, text=True)
    if check.returncode != 0:
        complaint = (check.stderr or check.stdout).strip().splitlines()
        lines.append("%s bad %s" % (name, complaint[0] if complaint else ""))
        continue
    pages = subprocess.run(["/usr/bin/qpdf", "--show-npages", path], capture_output=True, text=True)
    lines.append("%s %s" % (name, pages.stdout.strip()))
with open(result, "w", encoding="utf-8") as f:
    f.write("\n".join(lines) + "\n")
