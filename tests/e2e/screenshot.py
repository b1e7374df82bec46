"""Saves a PNG of the application's page as the window shows it (run via tests/e2e/run)."""

import os
import sys
import time

from harness import Harness

ROOT_RENDERED = "const root = document.getElementById('root'); return !!root && root.childElementCount > 0;"


def main():
    out = sys.argv[1]
    # Without compositing, WebKit's snapshot of a page at rest waits for a repaint that never
    # comes; the product composites anyway.
    os.environ.pop("WEBKIT_DISABLE_COMPOSITING_MODE", None)
    harness = Harness(os.environ["QUENBAR_E2E_APP"])
    session = None
    try:
        session, run = harness.start()
        session.wait_for(ROOT_RENDERED, timeout=30)
        time.sleep(float(os.environ.get("QUENBAR_SCREENSHOT_DELAY", "1")))  # let entry animations end
        session.screenshot(out)
        print(out)
    finally:
        if session is not None:
            session.delete()
        harness.close()


if __name__ == "__main__":
    main()
