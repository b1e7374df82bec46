"""The Projects workspace in the real application: a project for a checked track, the check added
as a version (a second add changes nothing), notes saved when switching project, a version whose
file moved located again, the release checklist's percentage, deletions that ask first, and the
HTML and PDF reports saved through the queued dialogs (pdftotext reads the PDF, pdftoppm renders
its pages). A large report's PDF export is timed end to end and the figure printed.

The tests run in order and share one application run. Screenshots and PDF pages go to
QUENBAR_E2E_SHOTS when it names a folder. Run through tests/e2e/run APP projects_journey_test.py."""

import json
import math
import os
import shutil
import struct
import subprocess
import time
import unittest
import wave

from harness import Harness
from page import Page, close_app, xpath_literal
from webdriver import WebDriverError

APP = os.environ.get("QUENBAR_E2E_APP", "")
SHOTS = os.environ.get("QUENBAR_E2E_SHOTS", "")
RATE = 44100


def tone(path, seconds, level):
    frames = []
    for i in range(int(seconds * RATE)):
        v = int(round(level * 32767 * math.sin(2 * math.pi * 440 * i / RATE)))
        frames += [v, int(v * 0.9)]
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack(f"<{len(frames)}h", *frames))


class ProjectsJourney(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.harness = Harness(APP)
        cls.folder = cls.harness.path("audio")
        os.makedirs(cls.folder)
        cls.track = os.path.join(cls.folder, "night drive.wav")
        tone(cls.track, 4, 0.3)
        cls.session, cls.app_run = cls.harness.start()
        cls.page = Page(cls.session)
        cls.page.wait_for_frame()
        cls.set_language("Язык приложения", "English", "Settings")

    @classmethod
    def tearDownClass(cls):
        if cls.session is not None:
            close_app(cls.session, cls.app_run)
        cls.harness.close()

    @classmethod
    def open_section(cls, section):
        for _ in range(3):
            cls.page.open_section(section)
            try:
                cls.session.wait_for(
                    "return document.querySelector('.workspace-body')?.dataset.section === arguments[0];", 10, 0.1,
                    section)
                return
            except WebDriverError:
                continue
        raise AssertionError(f"{section} did not open")

    @classmethod
    def set_language(cls, group, button, title):
        cls.open_section("settings")
        cls.page.click(cls.page.button_in_group(group, button))
        cls.page.wait_for_text("h1#workspace-title", title)

    # ---- helpers
    def shot(self, name):
        self.page.screenshot(SHOTS, f"projects-{name}")

    def button(self, text, timeout=10):
        return self.page.find(xpath=f"//button[normalize-space()={xpath_literal(text)}"
                                    f" or @aria-label={xpath_literal(text)}]", timeout=timeout)

    def press(self, text):
        self.page.click(self.button(text))

    def click_in_view(self, css):
        """Scrolls the element to the middle first: a status toast may cover the window's bottom."""
        element = self.page.find(css=css)
        self.session.execute("document.querySelector(arguments[0]).scrollIntoView({ block: 'center' });", css)
        self.page.click(element)

    def type_into(self, css, text):
        self.session.post(f"/element/{self.page.find(css=css)}/value", {"text": text})

    def choose(self, css, value):
        """Picks a menu entry the way a user's choice reaches React: value, then a change event."""
        self.session.execute(
            "const select = document.querySelector(arguments[0]);"
            "select.value = arguments[1];"
            "select.dispatchEvent(new Event('change', { bubbles: true }));", css, value)

    def message(self):
        return self.page.text(".track-projects .tool-message")

    def wait_for_message(self, expected, timeout=20):
        self.page.wait_for_text(".track-projects .tool-message", expected, timeout)

    def tab(self, tab_id):
        self.page.click(self.page.find(css=f"#project-tab-{tab_id}"))
        self.page.wait_for_attribute(f"#project-tab-{tab_id}", "aria-selected", "true")

    def stored_projects(self):
        return self.page.invoke("load_track_projects")

    def project_named(self, name):
        return next(p for p in self.stored_projects() if p["name"] == name)

    # ---- the journey
    def test_1_check_and_create_project(self):
        self.open_section("analyzer")
        self.harness.queue_dialog_answers(json.dumps(self.track))
        self.page.click(self.page.find(css="button.drop-zone[data-tour=check-file]", timeout=60))
        self.page.click(self.page.find(css="button.analyze-button", timeout=20))
        self.page.find(css=".check-results-panel .assessment-score", timeout=120)
        self.page.click(self.page.find(css=".check-more-actions summary"))
        self.page.click(self.button("Add to Project", timeout=30))
        self.page.find(css=".project-empty-state", timeout=20)
        self.press("New Project")
        self.press("Create")
        self.wait_for_message("Enter a project name")
        self.type_into(".project-create-row input", "Night Drive")
        self.press("Create")
        self.page.wait_for_text(".project-active-header h2", "Night Drive", 20)
        self.wait_for_message("Project created")
        self.shot("overview-en")

    def test_2_add_version_twice(self):
        self.tab("versions")
        field = ".project-version-form input"
        self.session.wait_for("return document.querySelector(arguments[0])?.value === 'Version 1';", 10, 0.1, field)
        self.press("Add Version")
        self.wait_for_message("Version added to the project")
        self.page.find(css=".project-add-version .project-note")
        project = self.project_named("Night Drive")
        self.assertEqual(len(project["versions"]), 1)
        # The same check once more through the command: the project keeps one version.
        again = self.page.invoke("add_project_version", {
            "projectId": project["id"], "label": "Again", "notes": "",
            "historyEntry": project["versions"][0]["historyEntry"]})
        self.assertEqual(len(next(p for p in again if p["id"] == project["id"])["versions"]), 1)
        self.shot("versions-en")

    def test_3_notes_flushed_on_project_switch(self):
        self.press("New Project")
        self.type_into(".project-create-row input", "Second Song")
        self.press("Create")
        self.page.wait_for_text(".project-active-header h2", "Second Song", 20)
        first = self.project_named("Night Drive")
        self.choose(".project-workspace-toolbar select", first["id"])
        self.page.wait_for_text(".project-active-header h2", "Night Drive", 20)
        self.tab("overview")
        self.type_into(".project-notes-editor textarea", "Bass too loud in the drop ")
        # Switch at once, well inside the saver's wait: the switch saves first.
        second = self.project_named("Second Song")
        self.choose(".project-workspace-toolbar select", second["id"])
        self.page.wait_for_text(".project-active-header h2", "Second Song", 20)
        self.assertEqual(self.project_named("Night Drive")["notes"], "Bass too loud in the drop")
        self.choose(".project-workspace-toolbar select", first["id"])
        self.page.wait_for_text(".project-active-header h2", "Night Drive", 20)
        self.session.wait_for(
            "return document.querySelector('.project-notes-editor textarea')?.value === arguments[0];", 10, 0.1,
            "Bass too loud in the drop")

    def test_4_moved_file_located_again(self):
        moved = os.path.join(self.folder, "night drive final.wav")
        shutil.move(self.track, moved)
        # A stored change re-checks every path.
        self.choose(".project-status-field select", "mastering")
        self.wait_for_message("Project status saved")
        self.tab("versions")
        self.page.find(css=".project-version-entry[data-missing=true]", timeout=20)
        self.page.click(self.page.find(css=".project-version-entry summary"))
        self.harness.queue_dialog_answers(json.dumps(moved))
        self.click_in_view(".project-source-warning button")
        self.wait_for_message("Version file relinked")
        self.page.find(css=".project-version-entry[data-missing=false]", timeout=20)
        self.assertEqual(self.project_named("Night Drive")["versions"][0]["historyEntry"]["path"], moved)

    def test_5_deletions_ask_first(self):
        self.harness.queue_dialog_answers("false")
        self.press("Delete Version")
        time.sleep(0.5)
        self.assertEqual(len(self.project_named("Night Drive")["versions"]), 1)
        self.assertIn("confirm", self.harness.dialog_log())

    def test_6_release_checklist(self):
        self.tab("readiness")
        self.page.click(self.page.find(css=".release-readiness summary"))
        entry_id = self.project_named("Night Drive")["versions"][0]["historyEntry"]["id"]
        self.choose(".release-final-select select", entry_id)
        self.wait_for_message("Final checked version saved")
        for item in ["cover-ready", "track-title-checked", "artist-name-checked", "credits-recorded", "lyrics-prepared"]:
            self.page.click(self.page.find(css=f"li[data-item={item}] input[type=checkbox]"))
            self.session.wait_for(
                "return document.querySelector(`li[data-item=${arguments[0]}] input`)?.checked === true;", 10, 0.1,
                item)
        automatic = self.session.execute(
            "return document.querySelectorAll('.is-automatic li[data-completed=true]').length;")
        percent = math.floor((automatic + 5) / 21 * 100 + 0.5)
        self.page.wait_for_text(".release-readiness summary small", f"5/12 · {percent}%")
        self.assertEqual(automatic, 9, self.page.text(".is-automatic"))
        self.shot("readiness-en")
        self.set_language("Application language", "Russian", "Настройки")
        self.open_section("projects")
        self.tab("readiness")
        self.page.click(self.page.find(css=".release-readiness summary"))
        self.page.wait_for_text(".release-readiness summary strong", "Чек-лист релиза")
        self.shot("readiness-ru")
        self.set_language("Язык приложения", "English", "Settings")
        self.open_section("projects")

    def export(self, kind, path, timeout=60):
        self.harness.queue_dialog_answers(json.dumps(path))
        started = time.monotonic()
        self.press("Export PDF" if kind == "pdf" else "Export HTML")
        saved = "Project PDF saved" if kind == "pdf" else "Project report saved"
        self.wait_for_message(f"{saved}: {path}", timeout)
        return time.monotonic() - started

    def pdf_pages(self, path, name):
        text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, check=True).stdout
        if SHOTS:
            subprocess.run(["pdftoppm", "-r", "60", "-png", path, os.path.join(SHOTS, f"projects-{name}")], check=True)
        return text

    def test_7_reports(self):
        self.tab("versions")
        html_path = self.harness.path("night-drive.html")
        self.export("html", html_path)
        with open(html_path, encoding="utf-8") as report:
            html = report.read()
        self.assertIn("<h1>Night Drive</h1>", html)
        self.assertIn("Version 1", html)

        pdf_path = self.harness.path("night-drive.pdf")
        self.export("pdf", pdf_path)
        text = self.pdf_pages(pdf_path, "pdf-short")
        self.assertIn("Night Drive", text)
        self.assertIn("Version 1", text)
        self.assertIn("Page 1 / 1", text)

    def test_8_large_report(self):
        project = self.project_named("Night Drive")
        entry = project["versions"][0]["historyEntry"]
        note = "Kick and bass fight below 80 Hz; the second chorus is brighter than the first. " * 6
        for index in range(2, 61):
            self.page.invoke("add_project_version", {
                "projectId": project["id"], "label": f"Mix {index}", "notes": note if index % 5 == 0 else "",
                "historyEntry": {**entry, "id": f"{entry['id']}-{index}", "score": 6 + index / 20}})
        # The stored list changed behind the page: open the section afresh to load it.
        self.open_section("analyzer")
        self.open_section("projects")
        self.tab("versions")
        self.page.wait_for_text(".project-versions-section h3 small", "60 versions", 20)
        pdf_path = self.harness.path("night-drive-large.pdf")
        seconds = self.export("pdf", pdf_path, timeout=120)
        text = self.pdf_pages(pdf_path, "pdf-large")
        pages = int(subprocess.run(["pdfinfo", pdf_path], capture_output=True, text=True, check=True)
                    .stdout.split("Pages:")[1].split()[0])
        self.assertGreater(pages, 2)
        self.assertIn(f"Page 1 / {pages}", text)
        self.assertIn(f"Page {pages} / {pages}", text)
        self.assertIn("First Version to Latest", text)
        print(f"\nlarge project PDF: 60 versions, {pages} pages, {os.path.getsize(pdf_path)} bytes, "
              f"{seconds:.2f} s from the click to the saved message")


if __name__ == "__main__":
    unittest.main(verbosity=2)
