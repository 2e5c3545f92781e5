#!/usr/bin/env python3
"""The include order check on small made-up trees: what it lets pass and what it reports."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_order  # noqa: E402

FOLDERS = "set(ORDAVIN_FOLDERS\n  platform/text core dxf app/convert app/reports app/start tools)\n"


def make_tree(root, files, cmake=FOLDERS):
    with open(os.path.join(root, "CMakeLists.txt"), "w", encoding="utf-8") as f:
        f.write(cmake)
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


HEADERS = {
    "platform/text/cp932.h": "",
    "core/settings.h": "",
    "dxf/writer.h": "",
    "dxf/names.h": "",
    "app/convert/load.h": "",
    "app/output_settings/dialog.h": "",
    "app/reports/tally.h": "",
    "app/start/main_window.h": "",
    "app/start/window_test_support.h": "",
}

# (case, including file, its text, the expected fault texts' starts)
CASES = [
    ("own and lower folders", "dxf/writer.cpp",
     '#include "dxf/writer.h"\n#include "core/settings.h"\n#include "platform/text/cp932.h"\n', []),
    ("a higher folder", "core/settings.cpp", '#include "dxf/writer.h"\n',
     ["core/settings.cpp:1: includes dxf/writer.h of dxf, above core"]),
    ("a higher room of the app", "app/convert/load.cpp", '\n#include "app/start/main_window.h"\n',
     ["app/convert/load.cpp:2: includes app/start/main_window.h of app/start, above app/convert"]),
    ("a room on the same floor", "app/reports/tally.cpp", '#include "app/output_settings/dialog.h"\n',
     ["app/reports/tally.cpp:1: includes app/output_settings/dialog.h of app/output_settings, "
      "beside app/reports"]),
    ("a test uses the window's test support", "app/reports/tally_test.cpp",
     '#include "app/start/window_test_support.h"\n', []),
    ("library code may not use it", "app/reports/tally.cpp",
     '#include "app/start/window_test_support.h"\n',
     ["app/reports/tally.cpp:1: includes app/start/window_test_support.h"]),
    ("a test may not use other headers above", "app/reports/tally_test.cpp",
     '#include "app/start/main_window.h"\n',
     ["app/reports/tally_test.cpp:1: includes app/start/main_window.h"]),
    ("a folder outside the app may not use the app's test support", "dxf/writer_test.cpp",
     '#include "app/start/window_test_support.h"\n',
     ["dxf/writer_test.cpp:1: includes app/start/window_test_support.h"]),
    ("a header beside the file, by its own name", "dxf/writer.cpp", '#include "names.h"\n', []),
    ("a relative path upward", "core/settings.cpp", '#include "../dxf/names.h"\n',
     ["core/settings.cpp:1: includes dxf/names.h of dxf, above core"]),
    ("a header from outside the tree", "core/settings.cpp", '#include "gtest/gtest.h"\n', []),
    ("a folder on no floor", "widgets/button.cpp", '#include "core/settings.h"\n',
     ["widgets/button.cpp: its folder is on no floor"]),
]


class IncludeOrderTest(unittest.TestCase):
    def test_includes(self):
        for name, path, text, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                make_tree(root, {**HEADERS, path: text})
                faults = include_order.check_includes(root)
                self.assertEqual(len(faults), len(expected), faults)
                for fault, start in zip(faults, expected):
                    self.assertTrue(fault.startswith(start), fault)

    def test_folder_list(self):
        cases = [
            ("bottom up", FOLDERS, []),
            ("a folder before one below it",
             "set(ORDAVIN_FOLDERS\n  core dxf platform/text app/start)\n",
             ["CMakeLists.txt: ORDAVIN_FOLDERS lists platform/text after a folder above it"]),
            ("a folder on no floor", "set(ORDAVIN_FOLDERS core widgets)\n",
             ["CMakeLists.txt: ORDAVIN_FOLDERS names widgets, which is on no floor"]),
            ("no list", "project(x)\n", ["CMakeLists.txt: no ORDAVIN_FOLDERS"]),
        ]
        for name, cmake, expected in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                make_tree(root, {}, cmake)
                self.assertEqual(include_order.check_folder_list(root), expected)

    def test_command_fails_on_a_fault(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {**HEADERS, "core/settings.cpp": '#include "dxf/writer.h"\n'})
            self.assertEqual(include_order.main(["include_order.py", root]), 1)
            os.remove(os.path.join(root, "core/settings.cpp"))
            self.assertEqual(include_order.main(["include_order.py", root]), 0)


if __name__ == "__main__":
    unittest.main()
