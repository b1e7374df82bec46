"""The product's window carries the 32 x 32 application icon (run via tests/e2e/run QUENBAR
window_icon_test.py [OUT.png]); with OUT.png, also writes the icon the window carries."""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "window_icon"))
from window_icon_source import read_rgba  # noqa: E402

ICON_PNG = os.path.join(ROOT, "packaging", "icons", "32x32.png")
WINDOW_LINE = re.compile(r'^\s*(0x[0-9a-f]+) "Quenbar": \(', re.MULTILINE)


def quenbar_windows():
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    return WINDOW_LINE.findall(tree)


def window_icon(app, timeout=30):
    """(width, height, [ARGB cardinals]) of the first icon in the _NET_WM_ICON of a window named
    Quenbar. GTK names its X windows a moment before it sets the icon, and a busy machine may take
    a while to map the window at all, so every such window is asked again until one has it."""
    deadline = time.monotonic() + timeout
    seen = []
    while True:
        if app.poll() is not None:
            raise AssertionError(f"the application ended with status {app.returncode}")
        seen = quenbar_windows()
        for window in seen:
            out = subprocess.run(["xprop", "-id", window, "-notype", "-f", "_NET_WM_ICON", "32c",
                                  "=$0+", "_NET_WM_ICON"], capture_output=True, text=True).stdout
            if "=" in out:
                values = [int(v) for v in out.split("=", 1)[1].replace(",", " ").split()]
                width, height = values[0], values[1]
                return width, height, values[2:2 + width * height]
        if time.monotonic() >= deadline:
            if not seen:
                raise AssertionError("no window named Quenbar appeared")
            raise AssertionError(f"no window named Quenbar has a _NET_WM_ICON: {seen}")
        time.sleep(0.2)


def write_png(path, width, height, argb):
    rows = b"".join(
        b"\0" + b"".join(struct.pack(">I", ((p & 0xFFFFFF) << 8) | (p >> 24))
                         for p in argb[y * width:(y + 1) * width])
        for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def main():
    root = tempfile.mkdtemp(prefix="quenbar-icon-")
    env = dict(os.environ, GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1")
    for name in ("data", "cache", "config", "runtime"):
        os.makedirs(os.path.join(root, name), mode=0o700)
        env[f"XDG_{name.upper()}_{'DIR' if name == 'runtime' else 'HOME'}"] = os.path.join(root, name)
    app = subprocess.Popen([os.environ["QUENBAR_E2E_APP"]], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    try:
        width, height, argb = window_icon(app)
        if len(sys.argv) > 1:
            write_png(sys.argv[1], width, height, argb)
        assert (width, height) == (32, 32), f"the window icon is {width} x {height}"
        assert len(argb) == 32 * 32, f"the window icon holds {len(argb)} pixels"
        _, _, rgba = read_rgba(ICON_PNG)
        expected = [(rgba[i + 3] << 24) | (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2]
                    for i in range(0, len(rgba), 4)]
        differing = sum(1 for got, want in zip(argb, expected) if got != want)
        assert differing == 0, f"{differing} of the window icon's pixels differ from {ICON_PNG}"
        print("window icon: 32 x 32, the application icon's pixels")
    finally:
        app.terminate()
        try:
            app.wait(timeout=10)
        except subprocess.TimeoutExpired:
            app.kill()
            app.wait()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
