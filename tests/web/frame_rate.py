#!/usr/bin/env python3
"""Measures (does not test) the frame rate of the web page in headless
Chromium on SwiftShader: the show played from the start for SECONDS of demo
time in a 800 x 600 canvas, frames drawn over wall-clock seconds.

  frame_rate.py --site build-web/site [--seconds 60]
"""
import argparse
import os
import sys
import time

from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_web  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True)
    parser.add_argument("--seconds", type=float, default=60.0)
    args = parser.parse_args()
    site = test_web.Site(args.site)
    # This headless window (its viewport 143 pixels lower) leaves the canvas
    # 800 x 600 CSS pixels (the page's title takes 7.5 rem above it), one
    # pixel each.
    driver = test_web.make_browser(["--force-device-scale-factor=1"], window_size="1000,863")
    try:
        driver.get(site.url)
        test_web.wait_state(driver, ("question",))
        driver.find_element(By.ID, "answer-window").click()
        test_web.wait_state(driver, ("playing",))
        size = test_web.js(driver, "[document.getElementById('zentrova-canvas').width,"
                                   " document.getElementById('zentrova-canvas').height]")
        frames0, demo0, wall0 = test_web.js(driver, "[window.zentrova.framesDrawn(), window.zentrova.demoTime(),"
                                                    " performance.now()]")
        samples = []
        while True:
            time.sleep(1.0)
            frames, demo, wall = test_web.js(driver, "[window.zentrova.framesDrawn(), window.zentrova.demoTime(),"
                                                     " performance.now()]")
            samples.append((demo, frames))
            if demo - demo0 >= args.seconds:
                break
        seconds = (wall - wall0) / 1000.0
        print("canvas %dx%d: %d frames in %.1f s (demo time %.1f to %.1f): %.1f frames per second"
              % (size[0], size[1], frames - frames0, seconds, demo0, demo, (frames - frames0) / seconds))
        previous = (demo0, frames0)
        for demo_t, frames_t in samples[::10]:
            print("  by demo %5.1f s: %5.1f frames per second over the last stretch"
                  % (demo_t, (frames_t - previous[1]) / max(demo_t - previous[0], 1e-9)))
            previous = (demo_t, frames_t)
    finally:
        test_web.close_browser(driver)
        site.close()


if __name__ == "__main__":
    main()
