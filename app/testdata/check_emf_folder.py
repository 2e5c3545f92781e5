#!/usr/bin/python3
"""Judges every EMF file of a folder with an independent reader (emf2svg-conv).

Usage: check_emf_folder.py FOLDER RESULT. Writes to RESULT one line per file (names sorted):
"NAME SHAPES" when emf2svg-conv reads the file and gives an SVG that parses, SHAPES being the
number of drawn elements in it (paths, lines, polylines, polygons, ellipses, texts, images),
or "NAME bad" with the reader's complaint.
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SHAPES = {"path", "line", "polyline", "polygon", "ellipse", "circle", "rect", "text", "image"}

folder, result = sys.argv[1], sys.argv[2]
lines = []
with tempfile.TemporaryDirectory() as tmp:
    svg = os.path.join(tmp, "page.svg")
    for name in sorted(os.listdir(folder)):
        if not name.lower().endswith(".emf"):
            continue
        read = subprocess.run(["emf2svg-conv", "-i", os.path.join(folder, name), "-o", svg],
                              capture_output=True, text=True)
        if read.returncode != 0 or not os.path.exists(svg):
            complaint = (read.stderr or read.stdout).strip().splitlines()
            lines.append("%s bad %s" % (name, complaint[0] if complaint else read.returncode))
            continue
        try:
            root = ET.parse(svg).getroot()
        except ET.ParseError as e:
            lines.append("%s bad %s" % (name, e))
            continue
        finally:
            os.remove(svg)
        shapes = sum(1 for e in root.iter() if e.tag.rsplit("}", 1)[-1] in SHAPES)
        lines.append("%s %d" % (name, shapes))
with open(result, "w", encoding="utf-8") as f:
    f.write("\n".join(lines) + "\n")
