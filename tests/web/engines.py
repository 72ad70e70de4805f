"""The three browser engines the page is tested in, behind one small driver:

  Chromium  headless, WebGL 2 on SwiftShader, WebDriver (Debian's chromedriver)
  Firefox   in a window under Xvfb (headless it has no WebGL here), with a
            PulseAudio of its own (without a sound server its Web Audio never
            starts), driven through its own WebDriver BiDi server (Debian has
            no geckodriver)
  WebKit    WebKitGTK's MiniBrowser in a window under Xvfb, WebDriver
            (Debian's WebKitWebDriver)

Each driver: get(url), js(expression) (a promise is waited for), click(id)
(a real pointer click: the browser counts it as the viewer's gesture),
key(name), screenshot() (the view, PNG), console_errors() (None where the
engine's driver cannot read the console), close(). Nothing is downloaded:
the browsers and drivers are Debian's.
"""
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
KEYS = {"Escape": "\ue00c", "Enter": "\ue007", "Space": " "}


class Desktop:
    """An Xvfb display and a PulseAudio server (a null sink) of the tests'
    own; env() is the environment a browser runs in there."""

    def __init__(self, size="1280x1024x24"):
        self.folder = tempfile.mkdtemp(prefix="zentrova-desktop-")
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", size, "-nolisten", "tcp"],
                                     pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start (is the xvfb package installed?)")
        self.display = ":" + number
        self.socket = os.path.join(self.folder, "pulse", "native")
        os.makedirs(os.path.dirname(self.socket))
        pulse_env = dict(os.environ, HOME=self.folder, XDG_RUNTIME_DIR=self.folder)
        pulse_env.pop("DISPLAY", None)
        self.pulse = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
             "--load=module-null-sink sink_name=zentrova",
             "--load=module-native-protocol-unix socket=%s auth-anonymous=1" % self.socket],
            env=pulse_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 20
        while not os.path.exists(self.socket):
            if self.pulse.poll() is not None or time.time() > deadline:
                raise RuntimeError("PulseAudio did not start (is the pulseaudio package installed?)")
            time.sleep(0.1)

    def env(self):
        return dict(os.environ, DISPLAY=self.display, PULSE_SERVER="unix:" + self.socket,
                    XDG_RUNTIME_DIR=self.folder)

    def close(self):
        for process in (self.pulse, self.xvfb):
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
        shutil.rmtree(self.folder, ignore_errors=True)


class SeleniumPage:
    """Chromium or WebKit through Selenium."""

    def __init__(self, driver, name, profile=None, has_console=True):
        self.driver, self.name, self.profile, self.has_console = driver, name, profile, has_console

    def get(self, url):
        self.driver.get(url)

    def js(self, expression):
        return self.driver.execute_script("return " + expression)

    def click(self, element_id):
        self.driver.find_element(By.ID, element_id).click()

    def key(self, name):
        webdriver.ActionChains(self.driver).send_keys(KEYS[name]).perform()

    def screenshot(self):
        return self.driver.get_screenshot_as_png()

    def set_window_size(self, width, height):
        self.driver.set_window_rect(width=width, height=height)

    def console_errors(self):
        if not self.has_console:
            return None
        return [e["message"] for e in self.driver.get_log("browser")
                if e["level"] == "SEVERE" or "WebGL:" in e["message"] or "GL_INVALID" in e["message"]]

    def close(self):
        try:
            self.driver.quit()
        finally:
            if self.profile:
                shutil.rmtree(self.profile, ignore_errors=True)


def chromium_options(extra_flags=(), window_size="1024,900"):
    profile = tempfile.mkdtemp(prefix="zentrova-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--user-data-dir=" + profile, "--window-size=" + window_size, "--mute-audio", *extra_flags):
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return options, profile


def open_chromium(extra_flags=(), window_size="1024,900", mobile=None):
    """Headless Chromium; `mobile`: Chromium's mobile emulation settings."""
    options, profile = chromium_options(extra_flags, window_size)
    if mobile:
        options.add_experimental_option("mobileEmulation", mobile)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    return SeleniumPage(driver, "Chromium", profile)


def open_webkit(desktop):
    """WebKitGTK's MiniBrowser on the desktop's display."""
    env = desktop.env()
    saved = {k: os.environ.get(k) for k in ("DISPLAY", "PULSE_SERVER", "XDG_RUNTIME_DIR")}
    os.environ.update({k: env[k] for k in saved})  # WebKitWebDriver starts the browser with its own environment
    try:
        options = webdriver.WebKitGTKOptions()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver", options=options)
    finally:
        for k, v in saved.items():
            if v is None:
                os.environ.pop(k, None)
            else:
                os.environ[k] = v
    # WebKitWebDriver reads no console.
    return SeleniumPage(driver, "WebKit", has_console=False)


class BidiError(RuntimeError):
    pass


class FirefoxPage:
    """Firefox in a window on the desktop's display, through its WebDriver
    BiDi server (--remote-debugging-port)."""

    name = "Firefox"

    def __init__(self, desktop):
        import websocket  # python3-websocket
        self.profile = tempfile.mkdtemp(prefix="zentrova-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            # No first-run pages, no updates, no telemetry: a quiet window.
            for pref, value in (("browser.shell.checkDefaultBrowser", "false"),
                                ("browser.startup.homepage_override.mstone", '"ignore"'),
                                ("datareporting.policy.dataSubmissionEnabled", "false"),
                                ("app.update.auto", "false"), ("toolkit.telemetry.enabled", "false"),
                                ("browser.aboutwelcome.enabled", "false")):
                f.write('user_pref("%s", %s);\n' % (pref, value))
        self.process = subprocess.Popen(
            ["/usr/bin/firefox-esr", "--remote-debugging-port", "0", "--profile", self.profile, "--no-remote",
             "--width", "1100", "--height", "950", "about:blank"],
            env=desktop.env(), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        url = None
        deadline = time.time() + 60
        for line in self.process.stderr:
            found = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
            if found:
                url = found.group(1)
                break
            if time.time() > deadline:
                break
        if not url:
            self.process.kill()
            raise RuntimeError("Firefox did not start its WebDriver BiDi server")
        # Keep reading its output so that it never blocks on a full pipe.
        threading.Thread(target=lambda: [None for _ in self.process.stderr], daemon=True).start()
        self.socket = websocket.create_connection(url + "/session", timeout=120, suppress_origin=True)
        self.next_id = 0
        self.logs = []
        self.command("session.new", {"capabilities": {"alwaysMatch": {"unhandledPromptBehavior": "dismiss"}}})
        self.command("session.subscribe", {"events": ["log.entryAdded"]})
        self.context = self.command("browsingContext.getTree", {})["contexts"][0]["context"]

    def command(self, method, params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("method") == "log.entryAdded":
                self.logs.append(message["params"])
            elif message.get("id") == self.next_id:
                if message.get("type") == "error":
                    raise BidiError("%s: %s: %s" % (method, message.get("error"), message.get("message")))
                return message["result"]

    def get(self, url):
        self.command("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    def js(self, expression):
        result = self.command("script.evaluate", {"expression": expression, "target": {"context": self.context},
                                                  "awaitPromise": True})
        if result["type"] == "exception":
            raise BidiError("script: " + result["exceptionDetails"].get("text", "?"))
        return _value(result["result"])

    def click(self, element_id):
        x, y = self.js("(function () { var r = document.getElementById(%s).getBoundingClientRect();"
                       " return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]; })()"
                       % json.dumps(element_id))
        self.command("input.performActions", {"context": self.context, "actions": [{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": [
                {"type": "pointerMove", "x": x, "y": y}, {"type": "pointerDown", "button": 0},
                {"type": "pointerUp", "button": 0}]}]})

    def key(self, name):
        self.command("input.performActions", {"context": self.context, "actions": [{
            "type": "key", "id": "keyboard", "actions": [{"type": "keyDown", "value": KEYS[name]},
                                                         {"type": "keyUp", "value": KEYS[name]}]}]})

    def screenshot(self):
        import base64
        return base64.b64decode(self.command("browsingContext.captureScreenshot", {"context": self.context})["data"])

    def console_errors(self):
        return [e.get("text") or "" for e in self.logs
                if e.get("level") == "error" or "WebGL" in (e.get("text") or "")]

    def close(self):
        try:
            self.command("browser.close", {})
        except Exception:
            pass
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


def _value(remote):
    """A BiDi remote value as Python's."""
    kind = remote["type"]
    if kind in ("undefined", "null"):
        return None
    if kind == "number":
        value = remote["value"]
        return {"NaN": float("nan"), "Infinity": float("inf"), "-Infinity": float("-inf"), "-0": 0.0}.get(value, value)
    if kind in ("string", "boolean", "bigint"):
        return remote["value"]
    if kind == "array":
        return [_value(v) for v in remote.get("value", [])]
    if kind == "object":
        return {k: _value(v) for k, v in remote.get("value", [])}
    return remote.get("value")
