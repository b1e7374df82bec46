"""A small WebDriver client (standard library only) for driving the test build of the
application through WebKitWebDriver."""

import base64
import json
import os
import signal
import socket
import subprocess
import time
import urllib.error
import urllib.request


class WebDriverError(Exception):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Driver:
    """Runs WebKitWebDriver on a free local port, in its own process group."""

    def __init__(self, log_path):
        self.port = free_port()
        self.log = open(log_path, "ab")
        self.process = subprocess.Popen(
            ["WebKitWebDriver", f"--port={self.port}", "--replace-on-new-session"],
            stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        self.url = f"http://127.0.0.1:{self.port}"
        deadline = time.monotonic() + 20
        while True:
            try:
                self.request("GET", "/status")
                return
            except (OSError, WebDriverError):
                if time.monotonic() > deadline or self.process.poll() is not None:
                    self.stop()
                    raise WebDriverError("WebKitWebDriver did not start")
                time.sleep(0.1)

    def request(self, method, path, body=None, timeout=60):
        data = None if body is None else json.dumps(body).encode()
        req = urllib.request.Request(self.url + path, data=data, method=method,
                                     headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(req, timeout=timeout) as response:
                payload = json.loads(response.read() or b"{}")
        except urllib.error.HTTPError as error:
            payload = json.loads(error.read() or b"{}")
            value = payload.get("value", {})
            raise WebDriverError(f"{method} {path}: {value.get('error')}: {value.get('message')}")
        return payload.get("value")

    def stop(self):
        if self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGTERM)
                self.process.wait(timeout=10)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                os.killpg(self.process.pid, signal.SIGKILL)
        self.log.close()


class Session:
    """One application process driven through WebDriver."""

    def __init__(self, driver, binary, args=()):
        self.driver = driver
        caps = {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": {"binary": binary, "args": list(args)}}}}
        value = driver.request("POST", "/session", caps, timeout=120)
        self.id = value["sessionId"]

    def _path(self, suffix):
        return f"/session/{self.id}{suffix}"

    def get(self, suffix):
        return self.driver.request("GET", self._path(suffix))

    def post(self, suffix, body=None):
        return self.driver.request("POST", self._path(suffix), body if body is not None else {})

    def execute(self, script, *args):
        return self.post("/execute/sync", {"script": script, "args": list(args)})

    def execute_async(self, script, *args):
        return self.post("/execute/async", {"script": script, "args": list(args)})

    def title(self):
        return self.get("/title")

    def window_rect(self):
        return self.get("/window/rect")

    def screenshot(self, path):
        image = base64.b64decode(self.get("/screenshot"))
        with open(path, "wb") as out:
            out.write(image)

    def close_window(self):
        return self.driver.request("DELETE", self._path("/window"), timeout=30)

    def delete(self):
        try:
            self.driver.request("DELETE", self._path(""), timeout=30)
        except (OSError, WebDriverError):
            pass

    def wait_for(self, script, timeout=20, interval=0.1, *args):
        """Runs script until it returns a truthy value; returns that value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.execute(script, *args)
            if value:
                return value
            if time.monotonic() > deadline:
                raise WebDriverError(f"timed out waiting for: {script}")
            time.sleep(interval)
