"""Starts the test build of the application under WebDriver with a private data folder and
records how each application process ended."""

import json
import math
import os
import shlex
import shutil
import stat
import struct
import subprocess
import tempfile
import time
import wave

from webdriver import Driver, Session

WRAPPER = """#!/bin/sh
# Runs the application for WebKitWebDriver and records its exit status.
{env}"{app}" "$@" >> "{log}" 2>&1 &
child=$!
trap 'kill $child 2>/dev/null' TERM INT HUP
wait $child
status=$?
while kill -0 $child 2>/dev/null; do wait $child; status=$?; done
echo $status > "{exit_file}"
exit $status
"""


def write_tone(path, seconds, frequency=480, level=0.3):
    """A 16-bit stereo sine at 48 kHz, written one period at a time (a frequency that divides
    48000 repeats exactly)."""
    rate = 48000
    period = rate // frequency
    block = bytearray()
    for i in range(period):
        sample = int(level * 32767 * math.sin(2 * math.pi * i / period))
        block += struct.pack("<hh", sample, sample)
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(block) * (int(seconds * rate) // period))


def invoke_tool(app):
    """quenbar-invoke of the same build tree as the application."""
    folder = os.path.dirname(app)
    for _ in range(4):
        candidate = os.path.join(folder, "quenbar-invoke")
        if os.access(candidate, os.X_OK):
            return candidate
        folder = os.path.dirname(folder)
    raise FileNotFoundError(f"quenbar-invoke beside {app}")

# An xdg-open that records the addresses it is given instead of opening them.
FAKE_OPENER = """#!/bin/sh
printf '%s\\n' "$@" >> "{log}"
"""


class Harness:
    def __init__(self, app, keep=None, introduced=True):
        """keep: leave the data folder behind (default: QUENBAR_E2E_KEEP is set).
        introduced: the data folder starts with the introduction finished, so the welcome
        dialog does not cover the journeys that are about something else."""
        if os.environ.get("QUENBAR_E2E_SHOTS"):
            # WebKit's snapshot needs compositing; without it a page at rest is never repainted.
            os.environ.pop("WEBKIT_DISABLE_COMPOSITING_MODE", None)
        self.app = os.path.abspath(app)
        self.keep = bool(os.environ.get("QUENBAR_E2E_KEEP")) if keep is None else keep
        self.root = tempfile.mkdtemp(prefix="quenbar-e2e-")
        self.runs = 0
        for name in ("data", "cache", "config", "runtime"):
            os.makedirs(os.path.join(self.root, name), mode=0o700)
        os.environ.update({
            "XDG_DATA_HOME": os.path.join(self.root, "data"),
            "XDG_CACHE_HOME": os.path.join(self.root, "cache"),
            "XDG_CONFIG_HOME": os.path.join(self.root, "config"),
            "XDG_RUNTIME_DIR": os.path.join(self.root, "runtime"),
            "GSETTINGS_BACKEND": "memory",
            "NO_AT_BRIDGE": "1",
            "QUENBAR_E2E_DIALOG_ANSWERS": os.path.join(self.root, "dialog-answers"),
            "QUENBAR_E2E_DIALOG_LOG": os.path.join(self.root, "dialog-log"),
        })
        self.driver = Driver(os.path.join(self.root, "webdriver.log"))
        if introduced:
            self.invoke("save_settings", {"settings": {**self.invoke("load_settings"), "onboardingVersion": 5}})

    def invoke(self, cmd, args=None):
        """One command through the real dispatcher on this data folder (the app must not be running)."""
        tool = invoke_tool(self.app)
        done = subprocess.run([tool, cmd, json.dumps(args or {})], capture_output=True, text=True, check=True)
        return json.loads(done.stdout)

    def path(self, name):
        return os.path.join(self.root, name)

    def start(self, env=None):
        """A new application process with its window and page; returns (session, run).
        env: variables for this process only (the driver's own environment is fixed at start)."""
        self.runs += 1
        run = Run(self, self.runs, env or {})
        return Session(self.driver, run.wrapper), run

    def fake_opener(self):
        """Puts the recording xdg-open first on the PATH; returns the environment that hands it to an
        application run (the driver's own environment is fixed at start)."""
        bin_dir = self.path("bin")
        os.makedirs(bin_dir, exist_ok=True)
        opener = os.path.join(bin_dir, "xdg-open")
        with open(opener, "w") as out:
            out.write(FAKE_OPENER.format(log=self.path("opened-addresses")))
        os.chmod(opener, stat.S_IRWXU)
        return {"PATH": bin_dir + os.pathsep + os.environ["PATH"]}

    def opened_addresses(self, timeout=15):
        """What the fake opener recorded, once it recorded anything: it runs apart from the page."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                with open(self.path("opened-addresses")) as log:
                    addresses = log.read().split()
            except FileNotFoundError:
                addresses = []
            if addresses or time.monotonic() >= deadline:
                return addresses
            time.sleep(0.1)

    def queue_dialog_answers(self, *answers):
        with open(self.path("dialog-answers"), "w") as out:
            out.write("".join(a + "\n" for a in answers))

    def dialog_log(self):
        try:
            with open(self.path("dialog-log")) as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def close(self):
        self.driver.stop()
        if not self.keep:
            shutil.rmtree(self.root, ignore_errors=True)


class Run:
    def __init__(self, harness, number, env):
        self.log = harness.path(f"app-{number}.log")
        self.exit_file = harness.path(f"app-{number}.exit")
        self.wrapper = harness.path(f"app-{number}.sh")
        with open(self.wrapper, "w") as out:
            exports = "".join(f"export {name}={shlex.quote(value)}\n" for name, value in env.items())
            out.write(WRAPPER.format(env=exports, app=harness.app, log=self.log, exit_file=self.exit_file))
        os.chmod(self.wrapper, stat.S_IRWXU)

    def output(self):
        try:
            with open(self.log, errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def exit_status(self, timeout=20):
        """The process's exit status once it has ended, or None if it is still running."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                with open(self.exit_file) as f:
                    text = f.read().strip()
                if text:
                    return int(text)
            except FileNotFoundError:
                pass
            time.sleep(0.1)
        return None
