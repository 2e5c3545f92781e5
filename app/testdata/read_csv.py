#!/usr/bin/python3
"""Reads a CSV report as a spreadsheet would, with Python's csv module.

Usage: read_csv.py CSV RESULT [SKIP]. Decodes CSV as CP932, leaves out its first SKIP
lines (a report's notes above its table) and writes each row to RESULT as one JSON list
(UTF-8, one row a line).
"""
import csv
import io
import json
import sys

path, result = sys.argv[1], sys.argv[2]
skip = int(sys.argv[3]) if len(sys.argv) > 3 else 0
with open(path, "rb") as f:
    text = f.read().decode("cp932")
for _ in range(skip):
    text = text[text.index("\r\n") + 2:]
with open(result, "w", encoding="utf-8") as out:
    for row in csv.reader(io.StringIO(text, newline="")):
        out.write(json.dumps(row, ensure_ascii=False) + "\n")
