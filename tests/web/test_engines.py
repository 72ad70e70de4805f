#!/usr/bin/env python3
"""The show's page in Chromium, Firefox and WebKit (tests/web/engines.py),
on a phone (Chromium's mobile emulation, WebKit in a phone-sized window),
and with the network gone:

  test_engines.py --site build-web/site --capture build/bin/zentrova-capture
                  --data-dir build/bin [--shots-out DIR] [test names]

One browser per engine runs the whole tour in sequence (a launch costs
more than a check): the question, a run with the music clock, the sound
taken away and given back, the picture's context lost and restored (and
the Try again offered after 5 s), Escape and the end page, the page's error
cases, and ?at=T frames against the native shader renderer's frames within
that engine's measured tolerance.
"""
import argparse
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import engines
from test_web import Site, frame_difference, read_png

ARGS = None
DESKTOP = None  # the Xvfb display and PulseAudio server, started once for Firefox and WebKit

# The moments compared with the native frames in every engine: the iris and
# flowers, the ribbons, the glow ring, the closing picture.
STILL_TIMES = (6.0, 19.0, 45.0, 66.5)

# Each engine's tolerance against zentrova-capture --renderer=shader on
# Mesa's llvmpipe: (levels a channel may differ by, the share of pixels that
# may differ by more, the largest mean channel difference). Firefox and
# WebKit draw with the same Mesa llvmpipe as the native frames, through
# their own GL layers: measured over STILL_TIMES, no channel differs by more
# than 2 levels but for a few pixels of WebKit's (0.0006 % at 66.5 s) and
# the mean difference is 0.000 to 0.013 levels. So: 2 levels, at most
# 0.01 % of the pixels beyond, a mean below 0.05. The native frame one step
# (1/60 s) later differs by a mean of 2.3 levels with 18 % of the pixels
# beyond 2 (checked at 19 s). Chromium draws on SwiftShader, whose
# filtering and blending differ a little in precision: its frames are
# compared by test_web.py (SamePicture) within 8 levels (see docs/web.md).
TOLERANCE = {
    "Firefox": (2, 0.0001, 0.05),
    "WebKit": (2, 0.0001, 0.05),
}


NATIVE = {}


def native_frame(seconds):
    """zentrova-capture --renderer=shader --at `seconds`, PNG bytes (made once per moment)."""
    if seconds not in NATIVE:
        folder = tempfile.mkdtemp(prefix="zentrova-native-")
        try:
            run = subprocess.run([ARGS.capture, "--renderer=shader", "--at", "%.9f" % seconds, "--frames", folder,
                                  "--data-dir", ARGS.data_dir], capture_output=True, text=True)
            if run.returncode != 0:
                raise AssertionError("zentrova-capture --at %g: %s" % (seconds, run.stderr))
            [name] = os.listdir(folder)
            with open(os.path.join(folder, name), "rb") as f:
                NATIVE[seconds] = f.read()
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    return NATIVE[seconds]


def wait_for(page, expression, timeout=60, what=None):
    """Polls a JavaScript expression until it is true; its last value otherwise fails the test."""
    deadline = time.time() + timeout
    while True:
        value = page.js(expression)
        if value:
            return value
        if time.time() > deadline:
            raise AssertionError("%s: waited %g s for %s; page state %r, error text %r" % (
                page.name, timeout, what or expression, page.js("document.documentElement.dataset.state"),
                page.js("document.getElementById('error-words').textContent")))
        time.sleep(0.1)


def wait_state(page, *states, timeout=120):
    wait_for(page, "%r.split(' ').indexOf(document.documentElement.dataset.state) >= 0" % " ".join(states),
             timeout, "state " + "/".join(states))
    return page.js("document.documentElement.dataset.state")


def shown(page, element_id):
    """The element takes room on the page and lies within the view (reachable without scrolling sideways)."""
    return page.js("(function (e) { var r = e.getBoundingClientRect(); return r.width > 0 && r.height > 0 && "
                   "r.left >= 0 && r.right <= window.innerWidth + 1; })(document.getElementById('%s'))" % element_id)


def save_shot(page, name):
    if ARGS.shots_out:
        os.makedirs(ARGS.shots_out, exist_ok=True)
        with open(os.path.join(ARGS.shots_out, name), "wb") as f:
            f.write(page.screenshot())


def report(line):
    print("  " + line, file=sys.stderr)


class Tour:
    """The checks every engine runs, in one browser."""

    def __init__(self, test, page, site):
        self.test, self.page, self.site = test, page, site

    def demo_music(self):
        return self.page.js("[window.zentrova.demoTime(), window.zentrova.musicTime(), window.zentrova.framesDrawn()]")

    def assert_with_music(self, when, allowed=0.3):
        demo, music, _ = self.demo_music()
        self.test.assertLess(abs(demo - music), allowed, "%s, %s: demo %.3f s, music %.3f s" % (
            self.page.name, when, demo, music))

    def run(self):
        p, t = self.page, self.test
        p.get(self.site.url)
        wait_state(p, "question")
        t.assertIn("Would You Like To Run In Fullscreen Mode?", p.js("document.getElementById('question').textContent"))
        t.assertIsNone(p.js("window.zentrova.audioContext"), "an audio context before the click")
        loaded, total = p.js("[window.zentrova.bytesLoaded, window.zentrova.bytesTotal]")
        t.assertGreater(total, 2000000, "the page does not know the site's size")
        t.assertEqual(loaded, total, "the bytes loaded do not add up to the site's size")

        p.click("answer-window")
        wait_state(p, "playing", timeout=120)
        report("%s: click to first frame %.0f ms" % (p.name, p.js("window.zentrova.clickToFirstFrame")))
        t.assertEqual(p.js("window.zentrova.audioContext.state"), "running")
        # The heard music starts when the audio output does (WebKit's half a
        # second after the first frame, while its clock has begun); the
        # pictures take a second or two to be with it.
        wait_for(p, "window.zentrova.musicTime() > 2.0", 15, "the music to be heard")
        demo0, _, frames0 = self.demo_music()
        time.sleep(2.0)
        demo1, music1, frames1 = self.demo_music()
        t.assertGreater(frames1, frames0, "no frames drawn")
        t.assertGreater(demo1 - demo0, 1.5, "the demo time does not advance")
        t.assertGreater(music1, 1.0, "no music heard")
        self.assert_with_music("playing")
        self.check_console("playing")
        t.assertIn("zentrova.wasm", self.site.sent_compressed, "the program was not sent compressed")
        save_small_shot(p, "web-engine-%s.png" % p.name.lower(), 640)

        self.sound_taken_away()
        self.picture_taken_away()

        escape_at = p.js("window.zentrova.demoTime()")
        p.key("Escape")
        wait_state(p, "ended", timeout=60)
        end_time = p.js("window.zentrova.demoTime()")
        t.assertGreater(end_time - escape_at, 2.5, "the fade-out was cut short")
        t.assertLess(end_time - escape_at, 5.0, "the fade-out took too long")
        t.assertIn("The show is over.", p.js("document.getElementById('ended').textContent"))
        t.assertTrue(shown(p, "play-again"))

        self.errors()
        # Chromium's frames are compared at more moments by test_web.py
        # (SamePicture), within the same tolerance.
        if p.name != "Chromium":
            self.still_frames()
        self.second_visit_offline()

    def second_visit_offline(self):
        # The site was visited: its copy is kept. With the server gone, the
        # page loads again and plays.
        p, t = self.page, self.test
        p.get(self.site.url)
        wait_state(p, "question")
        t.assertTrue(p.js("navigator.serviceWorker.ready.then(function (r) { return !!r.active; })"))
        self.site.close()
        p.get(self.site.url + "?offline")
        wait_state(p, "question")
        p.click("answer-window")
        wait_state(p, "playing")
        wait_for(p, "window.zentrova.demoTime() > 1.0", 30, "the show to play offline")

    def sound_taken_away(self):
        # The browser suspends the audio context (another app takes the
        # sound): the picture holds with the music; one button goes on.
        p, t = self.page, self.test
        p.js("window.zentrova.audioContext.suspend().then(function () { return 0; })")
        wait_for(p, "document.documentElement.dataset.sound === 'held'", 10, "the page to see the sound held")
        t.assertTrue(shown(p, "sound-go-on"), "no button to go on")
        time.sleep(0.3)
        demo_a, music_a, _ = self.demo_music()
        time.sleep(1.0)
        demo_b, music_b, _ = self.demo_music()
        t.assertEqual(demo_a, demo_b, "the picture moved while the sound was held")
        t.assertAlmostEqual(music_a, music_b, delta=0.02, msg="the heard music moved while held")
        p.click("sound-go-on")
        wait_for(p, "!document.documentElement.dataset.sound", 10, "the sound back")
        wait_for(p, "window.zentrova.demoTime() > %r" % (demo_b + 1.0), 20, "the show to go on")
        self.assert_with_music("after the sound came back")

    def picture_taken_away(self):
        # The browser takes the WebGL context away and gives it back: frames
        # stop meanwhile, the music plays on, and the pictures come back in
        # step with it; without it for 5 s the page offers Try again.
        p, t = self.page, self.test
        p.js("(window.zentrovaLoss = document.getElementById('zentrova-canvas').getContext('webgl2')"
             ".getExtension('WEBGL_lose_context')) !== null")
        t.assertTrue(p.js("!!window.zentrovaLoss"), "no WEBGL_lose_context")
        p.js("window.zentrovaLoss.loseContext(), 0")
        wait_for(p, "document.documentElement.dataset.picture === 'lost'", 10, "the page to say the picture is lost")
        t.assertIn("being restored", p.js("document.getElementById('picture-words').textContent"))
        t.assertFalse(shown(p, "picture-retry"), "Try again before 5 s")
        _, music_a, frames_a = self.demo_music()
        time.sleep(1.0)
        _, music_b, frames_b = self.demo_music()
        t.assertEqual(frames_a, frames_b, "frames drawn without a context")
        t.assertGreater(music_b - music_a, 0.8, "the music stopped with the picture")
        p.js("window.zentrovaLoss.restoreContext(), 0")
        wait_for(p, "!document.documentElement.dataset.picture", 20, "the picture back")
        wait_for(p, "window.zentrova.framesDrawn() > %d" % (frames_b + 5), 20, "frames after the restore")
        time.sleep(1.0)
        self.assert_with_music("after the picture came back")

        p.js("window.zentrovaLoss.loseContext(), 0")
        wait_for(p, "document.documentElement.dataset.picture === 'lost'", 10)
        wait_for(p, "document.documentElement.dataset.picture === 'gone'", 8, "the page to give up after 5 s")
        t.assertTrue(shown(p, "picture-retry"), "no Try again after 5 s")
        t.assertIn("has not given the picture back", p.js("document.getElementById('picture-words').textContent"))
        p.js("window.zentrovaLoss.restoreContext(), 0")
        wait_for(p, "!document.documentElement.dataset.picture", 20, "the picture back late")
        frames_c = p.js("window.zentrova.framesDrawn()")
        wait_for(p, "window.zentrova.framesDrawn() > %d" % (frames_c + 5), 20)
        time.sleep(1.0)
        self.assert_with_music("after the picture came back late")
        # The engines say on the console that the test took the context.
        errors = p.console_errors()
        if errors is not None:
            t.assertEqual([e for e in errors if "lost" not in e.lower() and "loseContext" not in e], [])

    def errors(self):
        p, t = self.page, self.test
        for value in ("abc", "80"):
            p.get(self.site.url + "?at=" + value)
            wait_state(p, "error", "still")
            t.assertIn("?at=%s is not a moment of the show" % value,
                       p.js("document.getElementById('error-words').textContent"))
        # Another origin, so that the first site's kept copy does not answer.
        broken = Site(ARGS.site)
        broken.hidden.add("textures/louloudi.jpg")
        try:
            p.get(broken.url)
            wait_state(p, "error", "question")
            words = p.js("document.getElementById('error-words').textContent")
            t.assertIn("textures/louloudi.jpg", words)
            t.assertIn("404", words)
            t.assertTrue(shown(p, "reload"))
        finally:
            broken.close()

    def still_frames(self):
        p, t = self.page, self.test
        levels, fraction, mean_allowed = TOLERANCE[p.name]
        for seconds in STILL_TIMES:
            p.get(self.site.url + "?at=%g" % seconds)
            state = wait_state(p, "still", "error", timeout=300)
            t.assertEqual(state, "still", p.js("document.getElementById('error-words').textContent"))
            url = p.js("document.getElementById('zentrova-canvas').toDataURL('image/png')")
            web = base64.b64decode(url.split(",", 1)[1])
            ww, wh, web_rgb = read_png(web)
            nw, nh, native_rgb = read_png(native_frame(seconds))
            t.assertEqual((ww, wh), (nw, nh))
            mean, over = frame_difference(web_rgb, native_rgb, levels)
            report("%s ?at=%g: mean channel difference %.3f levels, %.3f %% of the pixels off by more than %d"
                   % (p.name, seconds, mean, over * 100, levels))
            if ARGS.frames_out:
                os.makedirs(ARGS.frames_out, exist_ok=True)
                with open(os.path.join(ARGS.frames_out, "%s-%g.png" % (p.name.lower(), seconds)), "wb") as f:
                    f.write(web)
            t.assertLess(mean, mean_allowed, "%s ?at=%g" % (p.name, seconds))
            t.assertLessEqual(over, fraction, "%s ?at=%g" % (p.name, seconds))
            if seconds == 19.0:
                _, _, later = read_png(native_frame(seconds + 1.0 / 60))
                mean, over = frame_difference(web_rgb, later, levels)
                t.assertTrue(mean >= mean_allowed or over > fraction,
                             "%s: one frame later is within the tolerance: mean %.3f, %.3f %% over" % (
                                 p.name, mean, over * 100))
        errors = p.console_errors()
        if errors is not None:
            t.assertEqual(errors, [])

    def check_console(self, when):
        errors = self.page.console_errors()
        if errors is not None:
            self.test.assertEqual(errors, [], "%s, %s" % (self.page.name, when))


class ThreeEngines(unittest.TestCase):
    """The tour in each engine."""

    def tour(self, opener):
        site = Site(ARGS.site)
        page = opener()
        try:
            Tour(self, page, site).run()
        finally:
            page.close()
            site.close()

    def test_chromium(self):
        self.tour(lambda: engines.open_chromium())

    def test_firefox(self):
        self.tour(lambda: engines.FirefoxPage(desktop()))

    def test_webkit(self):
        self.tour(lambda: engines.open_webkit(desktop()))


# Chromium's mobile emulation: a phone of 390 x 844 CSS pixels at 3 device
# pixels each, with touch.
PHONE = {"deviceMetrics": {"width": 390, "height": 844, "pixelRatio": 3.0, "touch": True}}
# What Safari on an iPhone lacks: element fullscreen.
NO_ELEMENT_FULLSCREEN = ("delete Element.prototype.requestFullscreen;"
                         "Object.defineProperty(Document.prototype, 'fullscreenEnabled', {get: function () { return false; }});")


def rect(page, element_id):
    return page.js("(function (r) { return [r.left, r.top, r.width, r.height]; })"
                   "(document.getElementById('%s').getBoundingClientRect())" % element_id)


def tap(page, element_id):
    """A touch tap on the element's middle, through Chromium's input pipeline
    (a real gesture: the browser makes the click of it)."""
    left, top, width, height = rect(page, element_id)
    page.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
        "type": "touchStart", "touchPoints": [{"x": left + width / 2, "y": top + height / 2}]})
    page.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def save_small_shot(page, name, width):
    """The view as a PNG in --shots-out, scaled to `width` pixels across (small files for the docs)."""
    if not ARGS.shots_out:
        return
    from PIL import Image
    import io
    image = Image.open(io.BytesIO(page.screenshot())).convert("RGB")
    if image.width > width:
        image = image.resize((width, round(image.height * width / image.width)), Image.LANCZOS)
    os.makedirs(ARGS.shots_out, exist_ok=True)
    image.save(os.path.join(ARGS.shots_out, name), optimize=True)


class Phones(unittest.TestCase):
    """Touch and small screens: taps answer the question, the picture takes
    the screen in both orientations, the end is a tap away."""

    def test_chromium_phone_emulation(self):
        site = Site(ARGS.site)
        page = engines.open_chromium(mobile=PHONE)
        try:
            p = page
            p.get(site.url)
            wait_state(p, "question")
            self.assertEqual(p.js("document.documentElement.dataset.input"), "touch")
            self.assertNotIn("Return", p.js("document.getElementById('question').innerText"),
                             "keyboard hints on a touch screen")
            self.assertNotIn("Escape", p.js("document.querySelector('main > .help').innerText"))
            save_small_shot(p, "web-phone-question.png", 390)
            tap(p, "answer-window")
            wait_state(p, "playing")
            time.sleep(1.5)
            # Upright: the picture the whole width, 4:3, its pixels the device's.
            left, top, width, height = rect(p, "zentrova-canvas")
            self.assertAlmostEqual(width, 390, delta=1)
            self.assertAlmostEqual(height, 390 * 3 / 4, delta=1)
            self.assertAlmostEqual(p.js("document.getElementById('zentrova-canvas').width"), 390 * 3, delta=3)
            self.assertTrue(shown(p, "end-show"))
            self.assertLessEqual(sum(rect(p, "end-show")[1::2]), 844, "the Stop button is off the screen")
            save_small_shot(p, "web-phone-portrait.png", 390)
            # On its side: the whole screen's height, the bar over the picture.
            p.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": 844, "height": 390, "deviceScaleFactor": 3, "mobile": True,
                "screenOrientation": {"type": "landscapePrimary", "angle": 90}})
            wait_for(p, "document.getElementById('zentrova-canvas').getBoundingClientRect().height > 380", 10,
                     "the picture to take the screen's height")
            left, top, width, height = rect(p, "zentrova-canvas")
            self.assertAlmostEqual(top, 0, delta=1)
            self.assertAlmostEqual(height, 390, delta=1)
            self.assertAlmostEqual(width, 520, delta=1)
            self.assertLessEqual(sum(rect(p, "end-show")[1::2]), 390, "the Stop button is off the screen")
            time.sleep(1.0)
            save_small_shot(p, "web-phone-landscape.png", 844)
            tap(p, "end-show")
            wait_state(p, "ended", timeout=60)
            p.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

            # Without element fullscreen (Safari on an iPhone), the answer
            # says what it does, and the stage fills the viewport.
            p.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": NO_ELEMENT_FULLSCREEN})
            p.get(site.url + "?t=20")
            wait_state(p, "question")
            self.assertEqual(p.js("document.getElementById('answer-fullscreen').textContent"), "Fill the screen")
            self.assertTrue(shown(p, "no-fullscreen"))
            tap(p, "answer-fullscreen")
            wait_state(p, "playing")
            self.assertEqual(p.js("document.documentElement.dataset.fill"), "on")
            self.assertEqual([round(v) for v in rect(p, "stage")], [0, 0, 390, 844])
            self.assertAlmostEqual(rect(p, "zentrova-canvas")[2], 390, delta=1)
            self.assertEqual(p.js("document.getElementById('fullscreen-button').textContent"), "Window")
            time.sleep(1.0)
            save_small_shot(p, "web-phone-filled.png", 390)
            tap(p, "fullscreen-button")
            wait_for(p, "!document.documentElement.dataset.fill", 5, "the fill undone")
            tap(p, "end-show")
            wait_state(p, "ended", timeout=60)
            self.assertEqual(p.console_errors(), [])
        finally:
            page.close()
            site.close()

    def test_webkit_phone_window(self):
        site = Site(ARGS.site)
        page = engines.open_webkit(desktop())
        try:
            p = page
            p.set_window_size(390, 844)
            p.get(site.url)
            wait_state(p, "question")
            # MiniBrowser's toolbar keeps its window at least 447 CSS pixels
            # wide: narrower than 600, so the page lays out as on a phone.
            view_width = p.js("window.innerWidth")
            self.assertLessEqual(view_width, 460, "the window is not phone-sized")
            p.click("answer-window")
            wait_state(p, "playing")
            time.sleep(1.5)
            self.assertAlmostEqual(rect(p, "zentrova-canvas")[2], view_width, delta=1)
            self.assertTrue(shown(p, "end-show"))
            save_small_shot(p, "web-webkit-phone-window.png", 390)
            p.click("end-show")
            wait_state(p, "ended", timeout=60)
        finally:
            page.close()
            site.close()


def write_gz(path):
    import gzip
    with open(path, "rb") as f, gzip.open(path + ".gz", "wb", 9) as g:
        g.write(f.read())


class Offline(unittest.TestCase):
    """The kept copy: a second visit plays with the server gone, and a new
    build replaces the old copy."""

    def test_second_visit_plays_offline_and_a_new_build_replaces_the_copy(self):
        work = tempfile.mkdtemp(prefix="zentrova-offline-")
        copy = os.path.join(work, "site")
        shutil.copytree(ARGS.site, copy)
        site = Site(copy)
        port = site.port
        page = engines.open_chromium()
        try:
            p = page
            p.get(site.url)
            wait_state(p, "question")
            self.assertTrue(p.js("navigator.serviceWorker.ready.then(function (r) { return !!r.active; })"))
            first_cache = wait_for(p, "caches.keys().then(function (k) { return k.join(' '); })", 30)
            site.close()
            # The server is gone: the page, the program and the show come from the copy.
            p.get("http://127.0.0.1:%d/" % port)
            wait_state(p, "question")
            p.click("answer-window")
            wait_state(p, "playing")
            wait_for(p, "window.zentrova.demoTime() > 1.5", 30, "the show to play offline")

            # A new build (another version in its worker, a changed page).
            with open(os.path.join(copy, "index.html")) as f:
                html = f.read()
            with open(os.path.join(copy, "index.html"), "w") as f:
                f.write(html.replace("</main>", '<p id="second-build"></p></main>'))
            with open(os.path.join(copy, "sw.js")) as f:
                worker = f.read()
            with open(os.path.join(copy, "sw.js"), "w") as f:
                f.write(worker.replace(first_cache.replace("zentrova-", ""), "second0000000000"))
            for name in ("index.html", "sw.js"):
                write_gz(os.path.join(copy, name))
            site = Site(copy, port=port)
            p.get(site.url)
            wait_for(p, "caches.keys().then(function (k) { return k.join(' ') === 'zentrova-second0000000000'; })", 60,
                     "the new build's copy to replace the old one")
            p.get(site.url)
            wait_state(p, "question")
            self.assertTrue(p.js("document.getElementById('second-build') !== null"), "the old build's page")
            self.assertEqual(p.console_errors(), [])
        finally:
            page.close()
            site.close()
            shutil.rmtree(work, ignore_errors=True)


def desktop():
    global DESKTOP
    if DESKTOP is None:
        DESKTOP = engines.Desktop()
    return DESKTOP


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True)
    parser.add_argument("--capture", required=True, help="zentrova-capture of the native build")
    parser.add_argument("--data-dir", required=True, help="the native build's music/ and textures/")
    parser.add_argument("--shots-out", help="keep screenshots of the page (phone, engines) here")
    parser.add_argument("--frames-out", help="keep the engines' still frames here")
    parser.add_argument("tests", nargs="*", help="test names (unittest -k patterns)")
    ARGS = parser.parse_args()
    argv = [sys.argv[0], "-v"] + [a for t in ARGS.tests for a in ("-k", t)]
    try:
        result = unittest.main(argv=argv, exit=False).result
    finally:
        if DESKTOP is not None:
            DESKTOP.close()
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
