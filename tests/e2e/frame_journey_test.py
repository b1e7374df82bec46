"""Journeys through the interface's frame in the real application: it starts in Russian, every
section shows its title, a WAV file picked in the open dialog shows its metadata and joins the
recent files, and the language and a change made just before closing survive restarts.

The tests run in order and share their application runs (each restart costs seconds).
Run through tests/e2e/run APP frame_journey_test.py (Xvfb, a private data folder, WebKitWebDriver)."""

import json
import os
import sys
import unittest
import wave

from harness import Harness
from page import Page, close_app
from webdriver import WebDriverError

APP = os.environ.get("QUENBAR_E2E_APP", "")

# (id, Russian title, English title), in the sidebar's order.
SECTIONS = [
    ("home", "Старт", "Start"),
    ("analyzer", "Проверка трека", "Track Check"),
    ("reference", "Сравнение", "Compare"),
    ("projects", "Проекты", "Projects"),
    ("training", "Тренировка", "Training"),
    ("bpm", "Инструменты", "Tools"),
    ("settings", "Настройки", "Settings"),
]
RU, EN = 1, 2

# 1.25 s of 24-bit stereo at 48 kHz: 60,000 frames, 360,044 bytes with the header.
WAV_RATE, WAV_CHANNELS, WAV_BYTES, WAV_FRAMES = 48000, 2, 3, 60000


def write_wav(path):
    with wave.open(path, "wb") as out:
        out.setnchannels(WAV_CHANNELS)
        out.setsampwidth(WAV_BYTES)
        out.setframerate(WAV_RATE)
        out.writeframes(bytes(WAV_FRAMES * WAV_CHANNELS * WAV_BYTES))


class FrameJourney(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The metadata panel groups digits by the system's locale, whatever the interface
        # language: pin one that groups.
        os.environ["LANG"] = "en_US.UTF-8"
        for name in ("LC_ALL", "LC_NUMERIC"):
            os.environ.pop(name, None)
        cls.harness = Harness(APP)
        folder = cls.harness.path("треки")
        os.makedirs(folder)
        cls.wav = os.path.join(folder, "сведение v2.wav")
        write_wav(cls.wav)
        cls.session, cls.app_run = None, None
        cls.start_app()

    @classmethod
    def start_app(cls):
        cls.session, cls.app_run = cls.harness.start()
        cls.page = Page(cls.session)
        cls.page.wait_for_frame()

    @classmethod
    def tearDownClass(cls):
        if cls.session is not None:
            cls.session.delete()
        cls.harness.close()

    def restart(self):
        status = close_app(self.session, self.app_run)
        self.__class__.session = None
        self.assertEqual(status, 0, self.app_run.output()[-2000:])
        self.start_app()

    def assert_sidebar(self, language):
        self.assertEqual(self.page.sidebar_labels(), [(s[0], s[language]) for s in SECTIONS])

    def assert_every_section_shows_its_title(self, language):
        for section in SECTIONS:
            with self.subTest(section=section[0]):
                self.page.open_section(section[0])
                expected = {"title": section[language], "body": section[0], "bodyLabel": section[language],
                            "shell": section[0], "current": [section[0]]}
                try:
                    self.session.wait_for(
                        "return document.querySelector('h1#workspace-title').textContent === arguments[0]"
                        " && document.querySelector('.workspace-body').dataset.section === arguments[1];",
                        5, 0.05, section[language], section[0])
                except WebDriverError:
                    pass  # the comparison below names what is shown instead
                self.assertEqual(self.page.shown_section(), expected)
        # Start never becomes the stored section; the last other one does.
        self.page.open_section("home")
        self.assertEqual(self.page.invoke("load_settings")["activeSection"], SECTIONS[-1][0])

    def test_1_the_frame_starts_in_russian_at_start(self):
        self.assert_sidebar(RU)
        self.assertEqual(self.page.shown_section(), {
            "title": "Старт", "body": "home", "bodyLabel": "Старт", "shell": "home", "current": ["home"]})
        self.assertEqual(self.session.execute("return document.documentElement.lang"), "ru")

    def test_2_every_section_shows_its_title(self):
        self.assert_every_section_shows_its_title(RU)

    def test_3_a_wav_picked_in_the_open_dialog_shows_its_metadata_and_joins_the_recent_files(self):
        self.page.open_section("analyzer")
        self.harness.queue_dialog_answers(json.dumps(self.wav))
        self.page.click(self.page.find(css="button.drop-zone[data-tour=check-file]"))
        self.page.wait_for_toast("Метаданные аудио загружены")
        self.assertEqual(self.page.metadata("Метаданные аудио"), {
            "Путь": self.wav,
            "Формат": "WAV",
            "Кодек": "PCM, целые",
            "Длительность": "1,25 с",
            "Частота дискретизации": "48\u00a0000 Гц",
            "Каналы": "2",
            "Разрядность": "24 бит",
            "Фреймы": "60\u00a0000",
            "Размер файла": "351,6 КБ",
        })
        self.assertEqual(self.page.text(".intake-details .ui-disclosure__title"), "сведение v2.wav")
        self.assertEqual(self.page.text("button.drop-zone span"), "Заменить трек")
        [request] = [json.loads(line) for line in self.harness.dialog_log().splitlines()]
        self.assertEqual(request["kind"], "open")
        self.assertFalse(request["request"]["multiple"])
        self.assertIn("wav", request["request"]["filters"][0]["extensions"])
        # Track Check hides the recent tracks while a file is selected: ask the core.
        self.assertEqual(self.page.invoke("load_recent_files")[0]["path"], self.wav)
        self.assertEqual(self.page.invoke("load_current_session"), {"activePath": self.wav})

    def test_4_english_chosen_in_settings_survives_a_restart(self):
        self.page.open_section("settings")
        self.page.click(self.page.button_in_group("Язык приложения", "English"))
        self.page.wait_for_text("h1#workspace-title", "Settings")
        self.assert_sidebar(EN)
        # A plain restart: the save has been answered before the window closes.
        self.session.wait_for("return document.querySelector('.settings-panel').getAttribute('aria-busy') === 'false'")

        self.restart()
        self.page.wait_for_toast("Restored: сведение v2.wav")
        self.assert_sidebar(EN)
        self.assertEqual(self.page.shown_section()["title"], "Start")
        self.assertEqual(self.session.execute("return document.documentElement.lang"), "en")
        self.assert_every_section_shows_its_title(EN)
        # The restored session is Track Check's selected file, described in English now.
        self.page.open_section("analyzer")
        metadata = self.page.metadata("Audio metadata")
        self.assertEqual((metadata["Path"], metadata["Sample Rate"]), (self.wav, "48,000 Hz"))

    def test_5_a_settings_change_made_just_before_closing_is_kept(self):
        self.page.open_section("settings")
        self.page.click(self.page.button_in_group("Interface density", "Compact"))
        self.restart()  # at once: the close waits for the pending save
        # The frame shows the defaults (comfortable) until the stored settings arrive.
        self.page.wait_for_attribute("main.app-shell", "data-density", "compact")
        self.page.open_section("settings")
        compact = self.page.button_in_group("Interface density", "Compact")
        self.assertEqual(self.page.attribute(compact, "aria-pressed"), "true")
        self.assert_sidebar(EN)


if __name__ == "__main__":
    if not APP:
        sys.exit("QUENBAR_E2E_APP names the test build of the application")
    result = unittest.main(exit=False, verbosity=2).result
    failed = len(result.failures) + len(result.errors)
    print(f"{result.testsRun - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)
