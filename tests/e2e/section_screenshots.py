"""Saves a PNG of every section in both languages at the window's default and smallest sizes, with
Start's direction finder and track planner, every tab of a project and of Tools, plus Track Check
with a file open, to look at the interface:
  tests/e2e/run APP section_screenshots.py OUT_DIR
Files are named LANGUAGE-WIDTHxHEIGHT-SECTION.png, with the view after the section where there is
one (home-direction, projects-versions, bpm-3, analyzer-file)."""

import json
import os
import sys
import wave

from harness import Harness
from page import Page, close_app

SECTIONS = ["home", "analyzer", "reference", "projects", "training", "bpm", "settings"]
SIZES = [(1120, 720), (900, 600)]
# What shows once a lazily loaded view has arrived, rather than its loading line.
SECTION_READY = {"training": ".ear-training-workspace[aria-busy=false]"}
PROJECT_TABS = {"overview": ".project-overview", "direction": ".project-direction-host .creative-direction",
                "production": ".project-production-host .production-profile", "versions": ".project-versions",
                "readiness": ".release-readiness", "files": ".project-linked-files"}
TOOLS_TABS = "[data-tour=tools-tabs] [role=tab]"
NEXT_FRAMES = ("const done = arguments[arguments.length - 1];"
               "requestAnimationFrame(() => requestAnimationFrame(() => done(true)));")
FONTS_READY = "const done = arguments[arguments.length - 1]; document.fonts.ready.then(() => done(true));"


def write_wav(path, seconds):
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(3)
        out.setframerate(48000)
        out.writeframes(bytes(int(seconds * 48000) * 6))


class Shooter:
    def __init__(self, harness, out_dir):
        self.harness = harness
        self.out_dir = out_dir
        self.session = self.run = self.page = None

    def start(self):
        self.session, self.run = self.harness.start()
        self.page = Page(self.session)
        self.page.wait_for_frame()
        self.session.execute_async(FONTS_READY)

    def close(self):
        if self.session is not None:
            close_app(self.session, self.run)
            self.session = None

    def resize(self, width, height):
        self.session.post("/window/rect", {"width": width, "height": height})
        self.session.wait_for("return innerWidth === arguments[0] && innerHeight === arguments[1]",
                              10, 0.05, width, height)
        self.session.execute_async(NEXT_FRAMES)

    def shoot(self, name):
        # Park the pointer off the controls, so no hover state shows.
        self.session.post("/actions", {"actions": [{"type": "pointer", "id": "mouse", "actions": [
            {"type": "pointerMove", "x": 1, "y": 1, "origin": "viewport"}]}]})
        self.page.wait_until_settled()
        path = os.path.join(self.out_dir, name + ".png")
        self.session.screenshot(path)
        print(path)

    def every_section(self, language):
        for width, height in SIZES:
            self.resize(width, height)
            prefix = f"{language}-{width}x{height}"
            for section in SECTIONS:
                self.page.show_section(section)
                if section in SECTION_READY:
                    self.page.find(css=SECTION_READY[section], timeout=20)
                self.shoot(f"{prefix}-{section}")
            for task, ready in (("direction", ".creative-intro"), ("production", ".production-profile-intro")):
                self.page.show_section("home")
                self.page.click_css(f"button.start-card-{task}")
                self.page.find(css=f".start-{task}-view {ready}", timeout=20)
                self.shoot(f"{prefix}-home-{task}")
            self.page.show_section("projects")
            for tab, ready in PROJECT_TABS.items():
                self.page.click_css(f"#project-tab-{tab}", timeout=20)
                self.page.wait_for_attribute(f"#project-tab-{tab}", "aria-selected", "true")
                self.page.find(css=ready, timeout=20)
                self.session.execute("document.querySelector('details.release-readiness')?.setAttribute('open', '');")
                self.shoot(f"{prefix}-projects-{tab}")
            self.page.show_section("bpm")
            tabs = self.session.post("/elements", {"using": "css selector", "value": TOOLS_TABS})
            for index in range(1, len(tabs)):  # the first is the section's own view
                self.page.click_css(f"{TOOLS_TABS}:nth-child({index + 1})")
                self.page.wait_for_attribute(f"{TOOLS_TABS}:nth-child({index + 1})", "aria-selected", "true")
                self.shoot(f"{prefix}-bpm-{index + 1}")

    def track_check_with_a_file(self, language, wav):
        self.page.open_section("analyzer")
        self.harness.queue_dialog_answers(json.dumps(wav))
        self.page.click(self.page.find(css="button.drop-zone"))
        self.page.metadata("Audio metadata" if language == "en" else "Метаданные аудио")
        self.page.click(self.page.find(css=".intake-details summary"))
        for width, height in SIZES:
            self.resize(width, height)
            self.shoot(f"{language}-{width}x{height}-analyzer-file")


def main():
    out_dir = os.path.abspath(sys.argv[1])
    os.makedirs(out_dir, exist_ok=True)
    os.environ["LANG"] = "en_US.UTF-8"
    # Without compositing, WebKit's snapshot of a page at rest waits for a repaint that never
    # comes; the product composites anyway.
    os.environ.pop("WEBKIT_DISABLE_COMPOSITING_MODE", None)
    harness = Harness(os.environ["QUENBAR_E2E_APP"])
    harness.invoke("create_track_project", {"name": "Ночной драйв"})
    shooter = Shooter(harness, out_dir)
    try:
        folder = harness.path("Проекты 2024")
        os.makedirs(folder)
        names = ["сведение финал v3.wav", "Night Drive (club mix) master 24bit.wav", "intro.wav"]
        wavs = [os.path.join(folder, name) for name in names]
        for index, wav in enumerate(wavs):
            write_wav(wav, 0.5 + index)

        shooter.start()
        for wav in reversed(wavs):
            shooter.page.invoke("add_recent_file", {"path": wav})
        shooter.every_section("ru")
        shooter.track_check_with_a_file("ru", wavs[0])

        shooter.resize(*SIZES[0])
        shooter.page.open_section("settings")
        shooter.page.click(shooter.page.button_in_group("Язык приложения", "English"))
        shooter.page.wait_for_text("h1#workspace-title", "Settings")
        shooter.page.invoke("clear_current_session")
        shooter.close()

        shooter.start()
        shooter.page.wait_for_text("h1#workspace-title", "Start")  # the stored language has arrived
        shooter.resize(*SIZES[0])
        shooter.every_section("en")
        shooter.track_check_with_a_file("en", wavs[1])
    finally:
        if shooter.session is not None:
            shooter.session.delete()
        harness.close()


if __name__ == "__main__":
    main()
