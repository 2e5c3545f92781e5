#!/usr/bin/python3
"""The peer of the benchmarks: ezdxf only reading a DXF file into its document."""
import sys

import ezdxf

ezdxf.readfile(sys.argv[1])
