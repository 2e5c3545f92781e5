#!/usr/bin/python3
"""Judges every DXF file of a folder with ezdxf's strict loader and its audit.

Usage: check_dxf_folder.py FOLDER RESULT. Writes to RESULT one line per file (names sorted):
"NAME OK", "NAME errors N" (audit errors) or "NAME load" (the file does not load).
"""
import os
import sys

import ezdxf

folder, result = sys.argv[1], sys.argv[2]
lines = []
for name in sorted(os.listdir(folder)):
    if not name.lower().endswith(".dxf"):
        continue
    try:
        doc = ezdxf.readfile(os.path.join(folder, name))
    except Exception:  # noqa: BLE001 - any load failure is the verdict
        lines.append("%s load" % name)
        continue
    errors = len(doc.audit().errors)
    lines.append("%s OK" % name if errors == 0 else "%s errors %d" % (name, errors))
with open(result, "w", encoding="utf-8") as f:
    f.write("\n".join(lines) + "\n")
