#!/usr/bin/env python3
"""The show's web page in headless Chromium (WebDriver through Debian's
chromium-driver), served from 127.0.0.1:

  test_web.py --site build-web/site [--capture build/bin/zentrova-capture
              --data-dir build/bin] [--frames-out DIR]

Chromium draws WebGL 2 on SwiftShader (its software renderer), so no GPU or
display is needed. Nothing is downloaded: the driver is /usr/bin/chromedriver.
"""
import argparse
import base64
import functools
import http.server
import io
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

import engines


def read_png(data):
    """(width, height, RGB bytes with the top row first) of a PNG file's bytes; an alpha channel is dropped."""
    image = Image.open(io.BytesIO(data)).convert("RGB")
    return image.width, image.height, image.tobytes()


ARGS = None
# Demo times whose frames are compared with the native shader renderer's:
# the iris and flowers, the ribbons, the red flash, the glow ring, the
# closing picture.
STILL_TIMES = (6.0, 19.0, 33.0, 40.6, 45.0, 54.5, 66.5, 73.0)


class Site:
    """A static server for the site on 127.0.0.1 (on `port`, else a free
    one); paths in `hidden` answer 404. A file with a .gz copy beside it is
    sent compressed to a browser that accepts gzip, as a server with
    precompressed files does."""

    def __init__(self, folder, port=0):
        self.hidden = set()
        self.sent_compressed = set()
        site = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                              ".wasm": "application/wasm", ".js": "text/javascript",
                              ".webmanifest": "application/manifest+json"}

            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=folder, **kwargs)

            def send_head(self):
                path = self.path.split("?")[0].lstrip("/")
                if path in site.hidden:
                    self.send_error(404, "Not Found")
                    return None
                packed = os.path.join(folder, path + ".gz")
                if path and "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(packed):
                    site.sent_compressed.add(path)
                    f = open(packed, "rb")
                    self.send_response(200)
                    self.send_header("Content-Type", self.guess_type(path))
                    self.send_header("Content-Encoding", "gzip")
                    self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
                    self.send_header("Cache-Control", "no-cache")
                    self.end_headers()
                    return f
                return super().send_head()

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
        self.port = self.server.server_address[1]
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def make_browser(extra_flags=(), window_size="1024,900"):
    options, profile = engines.chromium_options(extra_flags, window_size)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.zentrova_profile = profile
    return driver


def close_browser(driver):
    driver.quit()
    shutil.rmtree(driver.zentrova_profile, ignore_errors=True)


def page_state(driver):
    return driver.execute_script("return document.documentElement.dataset.state")


def wait_state(driver, wanted, timeout=120):
    try:
        WebDriverWait(driver, timeout, poll_frequency=0.1).until(lambda d: page_state(d) in wanted)
    except Exception:
        raise AssertionError("page state %r, waited for %r; error text: %r" % (
            page_state(driver), wanted, error_words(driver)))
    return page_state(driver)


def error_words(driver):
    return driver.execute_script("return document.getElementById('error-words').textContent")


def console_errors(driver):
    """Errors on the console, and the GL's complaints (WebGL reports a bad call as a warning)."""
    return [e["message"] for e in driver.get_log("browser")
            if e["level"] == "SEVERE" or "WebGL:" in e["message"] or "GL_INVALID" in e["message"]]


def js(driver, expression):
    return driver.execute_script("return " + expression)


def visible(driver, element_id):
    return driver.find_element(By.ID, element_id).is_displayed()


class PageTest(unittest.TestCase):
    """A served site and a fresh browser for each test."""

    def setUp(self):
        self.site = Site(ARGS.site)
        self.driver = make_browser()

    def tearDown(self):
        close_browser(self.driver)
        self.site.close()


class ShowInBrowser(PageTest):
    """A whole run: question, click, music and frames, a hidden tab, Escape, the end page."""

    def test_question_click_music_hidden_tab_escape_end(self):
        d = self.driver
        d.get(self.site.url)
        wait_state(d, ("question",))
        self.assertTrue(visible(d, "question"))
        self.assertIn("Would You Like To Run In Fullscreen Mode?", d.find_element(By.ID, "question").text)
        self.assertEqual(d.find_element(By.ID, "answer-fullscreen").text, "Fullscreen")
        self.assertEqual(d.find_element(By.ID, "answer-window").text, "Window")
        self.assertIsNone(js(d, "window.zentrova.audioContext"), "an audio context before the click")
        self.assertEqual(js(d, "window.zentrova.framesDrawn()"), 0)

        d.find_element(By.ID, "answer-window").click()
        wait_state(d, ("playing",))
        self.assertEqual(js(d, "window.zentrova.audioContext.state"), "running")
        audio0, frames0, demo0 = js(d, "[window.zentrova.audioContext.currentTime, window.zentrova.framesDrawn(),"
                                       " window.zentrova.demoTime()]")
        time.sleep(2.0)
        audio1, frames1, demo1, music1 = js(d, "[window.zentrova.audioContext.currentTime,"
                                               " window.zentrova.framesDrawn(), window.zentrova.demoTime(),"
                                               " window.zentrova.musicTime()]")
        self.assertGreater(audio1 - audio0, 1.5, "the audio clock does not run")
        self.assertGreater(frames1, frames0, "no frames drawn")
        self.assertGreater(demo1 - demo0, 1.5, "the demo time does not advance")
        self.assertGreater(music1, 1.0, "no music heard")
        # The demo clock follows the music: at most a few frames apart (frames
        # on SwiftShader take tens of milliseconds).
        self.assertLess(abs(demo1 - music1), 0.3, "demo %.3f s, music %.3f s" % (demo1, music1))

        # Another tab in front hides the page; back again, the show goes on in step.
        show_tab = d.current_window_handle
        d.switch_to.new_window("tab")
        time.sleep(3.0)
        d.close()
        d.switch_to.window(show_tab)
        self.assertGreaterEqual(js(d, "window.zentrova.hiddenCount"), 1, "the page was never hidden")
        time.sleep(1.5)
        demo2, music2 = js(d, "[window.zentrova.demoTime(), window.zentrova.musicTime()]")
        self.assertGreater(music2 - music1, 4.0, "the music stopped while the page was hidden")
        self.assertLess(abs(demo2 - music2), 0.3, "after the hidden tab: demo %.3f s, music %.3f s" % (demo2, music2))

        # Escape fades out (about 2.85 s of demo time) and the end page shows.
        escape_at = js(d, "window.zentrova.demoTime()")
        webdriver.ActionChains(d).send_keys(Keys.ESCAPE).perform()
        wait_state(d, ("ended",), timeout=60)
        end_time = js(d, "window.zentrova.demoTime()")
        self.assertGreater(end_time - escape_at, 2.5, "the fade-out was cut short")
        self.assertLess(end_time - escape_at, 5.0, "the fade-out took too long")
        self.assertIn("The show is over.", d.find_element(By.ID, "ended").text)
        self.assertTrue(visible(d, "play-again"))
        self.assertEqual(console_errors(d), [])

        # Play again, by the keyboard this time.
        webdriver.ActionChains(d).send_keys(Keys.RETURN).perform()
        wait_state(d, ("playing", "error"))
        self.assertEqual(page_state(d), "playing", error_words(d))
        self.assertEqual(console_errors(d), [])


    def test_return_runs_fullscreen_and_leaving_it_fades_out(self):
        # Return answers Fullscreen; Alt+Return leaves it and the show goes
        # on. The browser takes Escape to leave fullscreen and does not pass
        # the key on: leaving fullscreen is the viewer's Escape, and the show
        # fades out.
        d = self.driver
        d.get(self.site.url)
        wait_state(d, ("question",))
        webdriver.ActionChains(d).send_keys(Keys.RETURN).perform()
        wait_state(d, ("playing",))
        self.assertEqual(js(d, "document.fullscreenElement && document.fullscreenElement.id"), "stage")
        webdriver.ActionChains(d).key_down(Keys.ALT).send_keys(Keys.RETURN).key_up(Keys.ALT).perform()
        WebDriverWait(d, 30).until(lambda d: js(d, "document.fullscreenElement") is None)
        time.sleep(1.0)
        self.assertEqual(page_state(d), "playing")
        webdriver.ActionChains(d).send_keys(Keys.ESCAPE).perform()
        wait_state(d, ("ended",), timeout=60)

        # Play again (Return), fullscreen again, and leave it as Escape would.
        webdriver.ActionChains(d).send_keys(Keys.RETURN).perform()
        wait_state(d, ("playing",))
        WebDriverWait(d, 30).until(lambda d: js(d, "document.fullscreenElement") is not None)
        time.sleep(1.0)
        left_at = js(d, "window.zentrova.demoTime()")
        d.execute_script("document.exitFullscreen()")
        wait_state(d, ("ended",), timeout=60)
        self.assertGreater(js(d, "window.zentrova.demoTime()") - left_at, 2.5, "no fade-out")
        self.assertIsNone(js(d, "document.fullscreenElement"))
        self.assertEqual(console_errors(d), [])


class PageErrors(unittest.TestCase):
    """What goes wrong is written on the page."""

    def test_missing_texture_is_named(self):
        site = Site(ARGS.site)
        site.hidden.add("textures/louloudi.jpg")
        d = make_browser()
        try:
            d.get(site.url)
            wait_state(d, ("error", "question"))
            words = error_words(d)
            self.assertEqual(page_state(d), "error")
            self.assertIn("textures/louloudi.jpg", words)
            self.assertIn("404", words)
            self.assertTrue(visible(d, "error"))
        finally:
            close_browser(d)
            site.close()

    def test_sound_blocked_without_a_gesture(self):
        # A click from the page's own script is no gesture: the browser keeps
        # the audio context suspended, the page asks for a click, and without
        # one says that sound is blocked.
        site = Site(ARGS.site)
        d = make_browser(["--autoplay-policy=document-user-activation-required"])
        try:
            d.get(site.url)
            wait_state(d, ("question",))
            d.execute_script("document.getElementById('answer-window').click()")
            wait_state(d, ("sound",))
            self.assertIn("click", d.find_element(By.ID, "sound").text)
            d.execute_script("document.getElementById('allow-sound').click()")
            wait_state(d, ("error",))
            self.assertIn("does not let this page play sound", error_words(d))
            self.assertEqual(js(d, "window.zentrova.framesDrawn()"), 0)
        finally:
            close_browser(d)
            site.close()

    def test_no_webgl2(self):
        site = Site(ARGS.site)
        d = make_browser(["--disable-webgl2"])
        try:
            d.get(site.url)
            wait_state(d, ("question",))
            d.find_element(By.ID, "answer-window").click()
            wait_state(d, ("error",))
            self.assertIn("WebGL 2", error_words(d))
        finally:
            close_browser(d)
            site.close()

    def test_bad_demo_times(self):
        site = Site(ARGS.site)
        d = make_browser()
        try:
            for value in ("abc", "-1", "80", ""):
                with self.subTest(at=value):
                    d.get(site.url + "?at=" + value)
                    wait_state(d, ("error", "still"))
                    self.assertEqual(page_state(d), "error")
                    self.assertIn("?at=%s is not a moment of the show" % value, error_words(d))
        finally:
            close_browser(d)
            site.close()


def canvas_shot(driver):
    """The canvas as the page shows it (an element screenshot), RGB bytes."""
    return read_png(driver.find_element(By.ID, "zentrova-canvas").screenshot_as_png)[2]


def music_offset(driver):
    """(|demo time - music|, the clock's step) of the last frame: the music
    as heard when that frame's clock stepped (the demo time moves a frame at
    a time, the music continuously, so this is how far the pictures are
    from the music)."""
    return js(driver, "[Math.abs(window.zentrova.demoTime() - window.zentrova.musicAtFrame()),"
                      " window.zentrova.frameStep()]")


def wait_demo_time(driver, at_least, timeout=30):
    WebDriverWait(driver, timeout, poll_frequency=0.05).until(
        lambda d: js(d, "window.zentrova.demoTime()") >= at_least)


class Controls(PageTest):
    """The control bar, the viewer's keys and links to a moment."""

    def play(self, suffix=""):
        d = self.driver
        d.get("about:blank")  # a link that differs only after '#' would not load the page again
        d.get(self.site.url + suffix)
        wait_state(d, ("question",))
        d.find_element(By.ID, "answer-window").click()
        wait_state(d, ("playing",))
        return d

    def test_bar_and_keys_pause_seek_and_stay_with_the_music(self):
        d = self.play()
        wait_demo_time(d, 3.0)
        self.assertTrue(visible(d, "controls"), "no control bar while the show plays")

        # Pause with the bar's button: the picture and the clock hold.
        d.find_element(By.ID, "play-pause").click()
        WebDriverWait(d, 5).until(lambda d: js(d, "window.zentrova.paused()"))
        self.assertEqual(d.find_element(By.ID, "play-pause").text, "Play")
        held = js(d, "window.zentrova.demoTime()")
        first = canvas_shot(d)
        time.sleep(1.0)
        self.assertEqual(js(d, "window.zentrova.demoTime()"), held)
        self.assertTrue(canvas_shot(d) == first, "the picture moved while paused")

        # The keys, with the bar's focus elsewhere: Right sets it 5 s on,
        # Home back to the first frame, Space resumes.
        d.find_element(By.ID, "zentrova-canvas").click()
        webdriver.ActionChains(d).send_keys(Keys.ARROW_RIGHT).perform()
        WebDriverWait(d, 5).until(lambda d: js(d, "window.zentrova.demoTime()") > held + 4)
        self.assertAlmostEqual(js(d, "window.zentrova.demoTime()"), held + 5, delta=1.0 / 60 + 1e-6)
        self.assertTrue(js(d, "window.zentrova.paused()"), "a seek while paused resumed the show")
        self.assertEqual(js(d, "window.scrollY"), 0, "a key scrolled the page")
        webdriver.ActionChains(d).send_keys(Keys.HOME).perform()
        WebDriverWait(d, 5).until(lambda d: js(d, "window.zentrova.demoTime()") < 0.1)
        webdriver.ActionChains(d).send_keys(Keys.SPACE).perform()
        WebDriverWait(d, 5).until(lambda d: not js(d, "window.zentrova.paused()"))
        wait_demo_time(d, 1.0)
        self.assertFalse(canvas_shot(d) == first, "the pictures did not move after resuming")

        # From a seek while playing, half a second on, the music is with the pictures.
        js(d, "Module._zentrova_seek(30.0) || 0")
        wait_demo_time(d, 30.0)
        time.sleep(0.5)
        # Within 50 ms, or within two of the clock's steps where frames take
        # longer than 25 ms (SwiftShader's take 50 to 200 ms here): the music
        # lock takes 5 % of the difference a frame and keeps the demo time
        # about a step from the music.
        offset, step = music_offset(d)
        self.assertLess(offset, max(0.05, 2 * step),
                        "demo time and music %.3f s apart after a seek (step %.3f s)" % (offset, step))
        self.assertEqual(console_errors(d), [])

    def test_dragging_the_slider_draws_the_frames_along_the_way(self):
        d = self.play()
        wait_demo_time(d, 1.0)
        d.execute_script("document.getElementById('time-slider').dispatchEvent(new PointerEvent('pointerdown'))")
        for t in range(10, 61, 5):
            with self.subTest(t=t):
                # Moved to t; the next frame drawn is read in the page's own
                # frame callback (a round trip to the driver takes longer
                # than a frame here).
                shown = d.execute_async_script("""
                    var done = arguments[arguments.length - 1], slider = document.getElementById('time-slider');
                    var frames = window.zentrova.framesDrawn();
                    slider.value = arguments[0];
                    slider.dispatchEvent(new Event('input'));
                    (function look() {
                      if (window.zentrova.framesDrawn() > frames) done(window.zentrova.demoTime());
                      else requestAnimationFrame(look);
                    })();""", t)
                self.assertAlmostEqual(shown, t, delta=1.0 / 60 + 1e-6)
        d.execute_script("document.getElementById('time-slider').dispatchEvent(new PointerEvent('pointerup'))")
        self.assertEqual(console_errors(d), [])

    def test_a_link_starts_at_its_moment(self):
        for suffix in ("#t=45", "?t=45"):
            with self.subTest(link=suffix):
                d = self.play(suffix)
                self.assertAlmostEqual(js(d, "window.zentrova.firstDemoTime"), 45.0, delta=0.2)
                self.assertIn("starts at 45 s", d.find_element(By.ID, "link-note").text)
        # The bar's link goes to the moment shown.
        d.find_element(By.ID, "play-pause").click()
        WebDriverWait(d, 5).until(lambda d: js(d, "window.zentrova.paused()"))
        d.find_element(By.ID, "copy-link").click()
        WebDriverWait(d, 5).until(lambda d: "#t=" in d.find_element(By.ID, "link-note").text)
        linked = float(d.find_element(By.ID, "link-note").text.rsplit("#t=", 1)[1])
        self.assertAlmostEqual(linked, js(d, "window.zentrova.demoTime()"), delta=0.051)

    def test_bad_link_values_start_at_zero_and_say_why(self):
        for value in ("abc", "-3", "900"):
            with self.subTest(t=value):
                d = self.play("#t=" + value)
                # From the beginning: the first frame's step is the start's
                # own time (over a second on a loaded machine; far from the
                # times the links ask for).
                self.assertLess(js(d, "window.zentrova.firstDemoTime"), 3.0)
                note = d.find_element(By.ID, "link-note").text
                self.assertIn("t=%s, which is not a moment of the show" % value, note)
                self.assertEqual(console_errors(d), [])

    def test_seeking_past_the_end_ends_and_the_end_page_plays_again(self):
        d = self.play()
        wait_demo_time(d, 1.0)
        js(d, "Module._zentrova_seek(200.0) || 0")
        wait_state(d, ("ended",), timeout=30)
        d.execute_script("""
            var slider = document.getElementById('time-slider');
            slider.value = 20;
            slider.dispatchEvent(new Event('input'));""")
        wait_state(d, ("playing",))
        self.assertAlmostEqual(js(d, "window.zentrova.firstDemoTime"), 20.0, delta=0.2)


# The tolerance, measured: Chromium's SwiftShader and Mesa's llvmpipe run the
# same shader on the same vertices, but filter textures and blend with a
# little different precision, which the show's many translucent layers add
# up, and cover triangle edges a little differently. Over the show a channel
# differs by up to 8 levels nearly everywhere it differs (the mean channel
# difference was 0.07 to 0.42 levels, the pixels beyond 8 levels 0.2 % at
# most). So: a channel may differ by 8 levels; at most 0.5 % of the pixels
# differ by more; the mean channel difference stays below 0.75 levels. The
# native frame one step (1/60 s) later is far outside that (checked below),
# as are a wrong matrix, a dropped quad, a missing blend or a wrong texture.
ALLOWED_LEVELS = 8
ALLOWED_FRACTION_OVER = 0.005
ALLOWED_MEAN_LEVELS = 0.75


def frame_difference(a, b, levels=None):
    """(mean absolute channel difference, share of pixels with a channel off by more than `levels`,
    ALLOWED_LEVELS unless given)."""
    levels = ALLOWED_LEVELS if levels is None else levels
    total, over = 0, 0
    for i in range(0, len(a), 3):
        d0, d1, d2 = abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2])
        total += d0 + d1 + d2
        if d0 > levels or d1 > levels or d2 > levels:
            over += 1
    return total / len(a), over / (len(a) // 3)


class SamePicture(unittest.TestCase):
    """?at=T frames against zentrova-capture --renderer=shader --at T."""

    def native_frame(self, work, seconds):
        folder = os.path.join(work, "native-%.9f" % seconds)
        run = subprocess.run([ARGS.capture, "--renderer=shader", "--at", "%.9f" % seconds, "--frames", folder,
                              "--data-dir", ARGS.data_dir], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        [name] = os.listdir(folder)
        with open(os.path.join(folder, name), "rb") as f:
            return f.read()

    def test_still_frames_match_the_native_shader_renderer(self):
        self.assertTrue(ARGS.capture and ARGS.data_dir, "no --capture and --data-dir given")
        site = Site(ARGS.site)
        d = make_browser()
        work = tempfile.mkdtemp(prefix="zentrova-frames-")
        try:
            for t in STILL_TIMES:
                with self.subTest(at=t):
                    d.get(site.url + "?at=%g" % t)
                    wait_state(d, ("still", "error"), timeout=600)
                    self.assertEqual(page_state(d), "still", error_words(d))
                    self.assertAlmostEqual(float(js(d, "document.documentElement.dataset.frameReady")), t,
                                           delta=1.0 / 60)
                    url = js(d, "document.getElementById('zentrova-canvas').toDataURL('image/png')")
                    web = base64.b64decode(url.split(",", 1)[1])
                    native = self.native_frame(work, t)
                    ww, wh, web_rgb = read_png(web)
                    nw, nh, native_rgb = read_png(native)
                    self.assertEqual((ww, wh), (nw, nh))
                    mean, over = frame_difference(web_rgb, native_rgb)
                    print("  ?at=%g: mean channel difference %.3f levels, %.3f %% of the pixels off by more than %d"
                          % (t, mean, over * 100, ALLOWED_LEVELS), file=sys.stderr)
                    if ARGS.frames_out:
                        os.makedirs(ARGS.frames_out, exist_ok=True)
                        for kind, data in (("web", web), ("native", native)):
                            with open(os.path.join(ARGS.frames_out, "%s-%g.png" % (kind, t)), "wb") as f:
                                f.write(data)
                    self.assertLess(mean, ALLOWED_MEAN_LEVELS)
                    self.assertLessEqual(over, ALLOWED_FRACTION_OVER)
                    if t == STILL_TIMES[1]:
                        # The tolerance can fail: the next frame is outside it.
                        _, _, later = read_png(self.native_frame(work, t + 1.0 / 60))
                        mean, over = frame_difference(web_rgb, later)
                        self.assertTrue(mean >= ALLOWED_MEAN_LEVELS or over > ALLOWED_FRACTION_OVER,
                                        "one frame later: mean %.3f, %.3f %% over" % (mean, over * 100))
            self.assertEqual(console_errors(d), [])
        finally:
            close_browser(d)
            site.close()
            shutil.rmtree(work, ignore_errors=True)


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True)
    parser.add_argument("--capture", help="zentrova-capture of the native build")
    parser.add_argument("--data-dir", help="the native build's music/ and textures/")
    parser.add_argument("--frames-out", help="keep the compared frames here")
    parser.add_argument("tests", nargs="*", help="test names (unittest -k patterns)")
    ARGS = parser.parse_args()
    argv = [sys.argv[0], "-v"] + [a for t in ARGS.tests for a in ("-k", t)]
    unittest.main(argv=argv)


if __name__ == "__main__":
    main()
