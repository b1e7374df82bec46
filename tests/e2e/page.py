"""The interface as a user meets it: elements found by their hooks and accessible names,
clicked through WebDriver's real pointer input, and the native bridge called directly where
the interface hides what a test needs to see."""

import os
import time

from webdriver import WebDriverError

ELEMENT = "element-6066-11e4-a52e-4f735466cecf"

FRAME_RENDERED = "return !!document.querySelector('main.app-shell h1#workspace-title');"

# Calls one command through the native bridge and hands back its reply envelope.
INVOKE = """
const [cmd, args, done] = arguments;
window.webkit.messageHandlers.quenbar.postMessage({ cmd, args }).then(
  (reply) => done(typeof reply === 'string' ? JSON.parse(reply) : reply),
  (error) => done({ rejected: String(error && error.message || error) }));
"""

# Label/value pairs of the metadata region with the given accessible name.
METADATA = """
const region = [...document.querySelectorAll('[aria-label]')]
  .find((el) => el.getAttribute('aria-label') === arguments[0] && el.querySelector('.metric'));
if (!region) return null;
const values = {};
const path = region.querySelector('.metadata-path');
values[path.querySelector('.metric-label').textContent] = path.querySelector('strong').textContent;
for (const cell of region.querySelectorAll('.metric')) {
  values[cell.querySelector('.metric-label').textContent] = cell.querySelector('.metric-value').textContent;
}
return values;
"""

# No animation with an end is still running: the page stands still.
SETTLED = """
return document.getAnimations().every((a) => a.playState !== 'running'
  || (a.effect && a.effect.getComputedTiming().iterations === Infinity));
"""

# Pictures are decoded apart from layout: waits until each can be painted, then for two frames.
PICTURES_PAINTED = """
const done = arguments[0];
Promise.all([...document.images].map((img) => img.decode().catch(() => null)))
  .then(() => requestAnimationFrame(() => requestAnimationFrame(() => done(true))));
"""


def xpath_literal(text):
    if "'" not in text:
        return f"'{text}'"
    return "concat('" + text.replace("'", "', \"'\", '") + "')"


class Page:
    def __init__(self, session):
        self.session = session

    # ---- elements
    def find(self, css=None, xpath=None, timeout=10):
        """The first element matching css or xpath, waiting for it to appear."""
        using, value = ("css selector", css) if css is not None else ("xpath", xpath)
        deadline = time.monotonic() + timeout
        while True:
            try:
                return self.session.post("/element", {"using": using, "value": value})[ELEMENT]
            except WebDriverError as error:
                if "no such element" not in str(error) or time.monotonic() > deadline:
                    raise WebDriverError(f"{value}: {error}") from None
            time.sleep(0.1)

    def click(self, element):
        # WebDriver scrolls a control into the window's view only; one inside the window yet outside
        # its scrolling box (the workspace ends above the status toast) is brought into that box first.
        self.session.execute("arguments[0].scrollIntoView({ block: 'nearest', inline: 'nearest' });",
                             {ELEMENT: element})
        self.session.post(f"/element/{element}/click")

    def label(self, element):
        """The element's accessible name, as assistive technology reads it."""
        return self.session.get(f"/element/{element}/computedlabel")

    def attribute(self, element, name):
        return self.session.get(f"/element/{element}/attribute/{name}")

    def button(self, text, timeout=10):
        """A button by its visible text or its accessible name."""
        return self.find(xpath=f"//button[normalize-space()={xpath_literal(text)}"
                               f" or @aria-label={xpath_literal(text)}]", timeout=timeout)

    def press(self, text, timeout=10):
        """Clicks the button once it is enabled, dismissing the status toast first when it covers
        it (the toast sits over the window's lower right corner)."""
        element = self.button(text, timeout)
        self.session.wait_for("return !arguments[0].disabled;", timeout, 0.05, {ELEMENT: element})
        self.session.execute(
            "const r = arguments[0].getBoundingClientRect();"
            "const hit = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);"
            "const toast = hit && hit.closest('.ui-toast');"
            "if (toast) toast.querySelector('button').click();", {ELEMENT: element})
        self.session.wait_for(
            "const r = arguments[0].getBoundingClientRect();"
            "return !document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2)?.closest('.ui-toast');",
            5, 0.05, {ELEMENT: element})
        self.click(element)

    def click_css(self, css, timeout=10):
        self.click(self.find(css=css, timeout=timeout))

    def type_into(self, css, text):
        self.session.post(f"/element/{self.find(css=css)}/value", {"text": text})

    def button_in_group(self, group_name, button_text):
        """A button of the group with the given accessible name, by its visible text."""
        return self.find(xpath=f"//*[@role='group'][@aria-label={xpath_literal(group_name)}]"
                               f"//button[normalize-space()={xpath_literal(button_text)}]")

    def text(self, css):
        return self.session.execute(
            "const el = document.querySelector(arguments[0]); return el && el.textContent;", css)

    def wait_for_text(self, css, expected, timeout=10):
        try:
            self.session.wait_for(
                "const el = document.querySelector(arguments[0]);"
                "return !!el && el.textContent === arguments[1];", timeout, 0.05, css, expected)
        except WebDriverError:
            raise AssertionError(f"{css}: expected {expected!r}, shows {self.text(css)!r}") from None

    def wait_for_attribute(self, css, name, expected, timeout=10):
        script = ("const el = document.querySelector(arguments[0]);"
                  "return !!el && el.getAttribute(arguments[1]) === arguments[2];")
        try:
            self.session.wait_for(script, timeout, 0.05, css, name, expected)
        except WebDriverError:
            shown = self.session.execute(
                "const el = document.querySelector(arguments[0]); return el && el.getAttribute(arguments[1]);",
                css, name)
            raise AssertionError(f"{css} [{name}]: expected {expected!r}, shows {shown!r}") from None

    # ---- the frame
    def wait_for_frame(self, timeout=30):
        self.session.wait_for(FRAME_RENDERED, timeout=timeout)

    def sidebar_labels(self):
        """(data-section, accessible name) of every section button, in the sidebar's order."""
        buttons = self.session.post("/elements", {"using": "css selector", "value": "button.section-button"})
        return [(self.attribute(b[ELEMENT], "data-section"), self.label(b[ELEMENT])) for b in buttons]

    def open_section(self, section_id):
        self.click(self.find(css=f"button.section-button[data-section={section_id}]"))

    def show_section(self, section_id, attempts=3):
        """Opens a section and waits until its workspace is there (a click may land mid-render)."""
        for _ in range(attempts):
            self.open_section(section_id)
            try:
                self.session.wait_for(
                    "return document.querySelector('.workspace-body')?.dataset.section === arguments[0];",
                    10, 0.1, section_id)
                return
            except WebDriverError:
                continue
        raise AssertionError(f"{section_id} did not open")

    def shown_section(self):
        """What the frame shows: the heading, the body's section and label, and the current button."""
        return self.session.execute("""
            const body = document.querySelector('.workspace-body');
            const current = [...document.querySelectorAll('button.section-button[aria-current=page]')];
            return {
              title: document.querySelector('h1#workspace-title').textContent,
              body: body && body.dataset.section,
              bodyLabel: body && body.getAttribute('aria-label'),
              shell: document.querySelector('main.app-shell').dataset.section,
              current: current.map((b) => b.dataset.section),
            };""")

    def toast(self):
        return self.text(".ui-toast .ui-toast__message")

    def wait_for_toast(self, expected, timeout=10):
        self.wait_for_text(".ui-toast .ui-toast__message", expected, timeout)

    def wait_for_toast_in(self, texts, timeout=10):
        """Until the toast shows one of the texts."""
        try:
            self.session.wait_for(
                "const el = document.querySelector('.ui-toast .ui-toast__message');"
                "return !!el && arguments[0].includes(el.textContent);", timeout, 0.05, list(texts))
        except WebDriverError:
            raise AssertionError(f"toast: expected one of {texts!r}, shows {self.toast()!r}") from None

    def metadata(self, region_name, timeout=10):
        """Label -> shown value of the metadata region with that accessible name."""
        return self.session.wait_for(METADATA, timeout, 0.1, region_name)

    def wait_until_settled(self, timeout=3):
        """Waits for finite animations to end (a screenshot should not catch a transition)."""
        try:
            self.session.wait_for(SETTLED, timeout, 0.05)
        except WebDriverError:
            pass

    def screenshot(self, folder, name):
        """folder/name.png of the window at rest: pointer parked off the controls, animations ended,
        pictures decoded. Nothing when folder is empty."""
        if not folder:
            return
        os.makedirs(folder, exist_ok=True)
        self.session.post("/actions", {"actions": [{"type": "pointer", "id": "mouse", "actions": [
            {"type": "pointerMove", "x": 1, "y": 1, "origin": "viewport"}]}]})
        self.wait_until_settled()
        self.session.execute_async(PICTURES_PAINTED)
        self.session.screenshot(os.path.join(folder, name + ".png"))

    # ---- the bridge
    def invoke(self, cmd, args=None):
        """A command's result; fails the calling test with the error text when it is refused."""
        reply = self.session.execute_async(INVOKE, cmd, {} if args is None else args)
        if "ok" not in reply:
            raise AssertionError(f"{cmd} failed: {reply}")
        return reply["ok"]


def close_app(session, run, timeout=30):
    """Closes the window as its close button does and returns the process's exit status."""
    try:
        session.close_window()
    except Exception:
        pass  # the process may be gone before the driver answers
    status = run.exit_status(timeout=timeout)
    session.delete()
    return status
