#!/usr/bin/env python3
"""Checks that the suite's folders depend on each other one way only.

Reads every #include "..." of the project's C++ sources and fails when a file includes a
header of a folder on a higher floor, or of another folder on its own floor. The floors run
from the bottom up; a folder may include its own headers and those of lower floors.

The one allowance: the tests of a folder of the app (files named *_test.cpp or
*test_support.h) may use the test support of any app room, as the window-level tests of
every room run inside the program's main window (app/start/window_test_support.h).

Also checks that the root CMakeLists.txt lists ORDAVIN_FOLDERS from the bottom floor up.

  include_order.py [SOURCE_ROOT]
"""

import os
import re
import sys

# Bottom up. Folders on one floor do not include each other.
FLOORS = [
    ["platform"],
    ["core"],
    ["store"],
    ["settings"],
    ["dxf"],
    ["view"],
    ["export"],
    ["jwcad"],
    ["resources"],
    ["app/convert"],
    ["app/reports", "app/output_settings"],
    ["app/commands"],
    ["app/start"],
    ["analysis_editor", "installer", "launcher"],
    ["tools", "bench"],
]

# Folders whose tests may use each other's test support.
SHARED_TEST_SUPPORT = "app"

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
SKIPPED_DIRS = {".git", "build", "node_modules", "__pycache__"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(path, floors):
    """The floor folder that holds `path` (relative, '/'-separated), or None."""
    best = None
    for floor in floors:
        for folder in floor:
            if path == folder or path.startswith(folder + "/"):
                if best is None or len(folder) > len(best):
                    best = folder
    return best


def floor_index(folder, floors):
    for i, floor in enumerate(floors):
        if folder in floor:
            return i
    raise KeyError(folder)


def is_test(path):
    name = os.path.basename(path)
    return name.endswith("_test.cpp") or name.endswith("test_support.h")


def sources(root):
    for base, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("build"))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(base, name), root).replace(os.sep, "/")


def resolve(root, including, target):
    """The project path of an included header, or None when it is not one of the tree's."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), target)).replace(os.sep, "/")
    if os.path.isfile(os.path.join(root, beside)):
        return beside
    if os.path.isfile(os.path.join(root, target)):
        return target
    return None


def check_includes(root, floors=FLOORS):
    """The faults as texts: upward and sideways includes, and sources outside every floor."""
    faults = []
    for path in sources(root):
        folder = folder_of(path, floors)
        if folder is None:
            if "/" in path:
                faults.append(f"{path}: its folder is on no floor of tools/include_order")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            header = resolve(root, path, m.group(1))
            if header is None:
                continue
            other = folder_of(header, floors)
            if other is None or other == folder:
                continue
            mine, theirs = floor_index(folder, floors), floor_index(other, floors)
            if theirs < mine:
                continue
            if (is_test(path) and header.endswith("test_support.h")
                    and folder.startswith(SHARED_TEST_SUPPORT + "/")
                    and other.startswith(SHARED_TEST_SUPPORT + "/")):
                continue
            where = "above" if theirs > mine else "beside"
            faults.append(f"{path}:{number}: includes {header} of {other}, {where} {folder}")
    return faults


def listed_folders(cmake_text):
    m = re.search(r"set\(ORDAVIN_FOLDERS\s+(.*?)\)", cmake_text, re.S)
    return m.group(1).split() if m else []


def check_folder_list(root, floors=FLOORS):
    """ORDAVIN_FOLDERS of the root CMakeLists.txt runs from the bottom floor up."""
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
        listed = listed_folders(f.read())
    if not listed:
        return ["CMakeLists.txt: no ORDAVIN_FOLDERS"]
    faults = []
    last = -1
    for entry in listed:
        folder = folder_of(entry, floors)
        if folder is None:
            faults.append(f"CMakeLists.txt: ORDAVIN_FOLDERS names {entry}, which is on no floor")
            continue
        index = floor_index(folder, floors)
        if index < last:
            faults.append(f"CMakeLists.txt: ORDAVIN_FOLDERS lists {entry} after a folder above it")
        last = max(last, index)
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    faults = check_folder_list(root) + check_includes(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include order faults")
        return 1
    print("includes follow the folder order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
