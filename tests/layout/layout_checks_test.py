#!/usr/bin/env python3
"""The layout checks run on fixture_tree/, a small tree shaped like the
project's: each must name exactly the faulty lines, and spare the places
that are allowed (the drawing layer for GL, the stand-in driver, pi's home,
the drivers that own a show).
"""
import pathlib
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import constants_once  # noqa: E402
import gl_calls  # noqa: E402
import show_owners  # noqa: E402

TREE = HERE / "fixture_tree"
FOLDERS = ["src", "bench"]


def places(found):
    """file:line of each reported line."""
    return [":".join(line.split(":")[:2]) for line in found]


class LayoutChecks(unittest.TestCase):
    def test_gl_calls_names_the_benchmark_and_spares_gfx_and_the_stand_in(self):
        self.assertEqual(places(gl_calls.offences(TREE, FOLDERS)), ["bench/gfx/raw_bench.cpp:4"])

    def test_constants_once_names_every_pi_but_its_home(self):
        self.assertEqual(places(constants_once.offences(TREE, FOLDERS)),
                         ["src/gfx/own_pi.cpp:6", "bench/gfx/raw_bench.cpp:6"])

    def test_show_owners_names_shows_made_or_held_outside_the_drivers(self):
        self.assertEqual(places(show_owners.offences(TREE, ["src", "tools", "bench"])),
                         ["src/app/driver.cpp:10", "src/gfx/cache.cpp:3",
                          "tools/capture/tool.cpp:3", "tools/capture/tool.cpp:4"])


if __name__ == "__main__":
    unittest.main()
