"""The Tools section in the real application: a tempo tapped with the space bar, the delay table and a
note's frequency, a stem-set check over a folder of four generated stems (one shorter, one starting
late), and an export name built for a real file and used to rename it, where an existing name shows
the conflict and renames nothing.

The tests run in order and share one application run. Screenshots go to QUENBAR_E2E_SHOTS when it
names a folder. Run through tests/e2e/run APP tools_journey_test.py."""

import json
import math
import os
import struct
import sys
import unittest
import wave

from harness import Harness
from journey import AppJourney
from page import ELEMENT, xpath_literal

APP = os.environ.get("QUENBAR_E2E_APP", "")
SHOTS = os.environ.get("QUENBAR_E2E_SHOTS", "")
SPACE, ESCAPE, END, BACKSPACE = "\ue00d", "\ue00c", "\ue010", "\ue003"
RATE = 48000


def write_stem(path, seconds, silence=0.0, frequency=220.0):
    """24-bit stereo at 48 kHz: optional silence, then a tone with soft edges (no click)."""
    frames = int(round(seconds * RATE))
    lead = int(round(silence * RATE))
    fade = int(0.05 * RATE)
    body = frames - lead
    data = bytearray()
    for index in range(frames):
        value = 0.0
        if index >= lead:
            n = index - lead
            gain = min(1.0, n / fade, (body - 1 - n) / fade)
            value = 0.4 * gain * math.sin(2 * math.pi * frequency * n / RATE)
        sample = struct.pack("<i", int(value * 8388607))[:3]
        data += sample + sample
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(3)
        out.setframerate(RATE)
        out.writeframes(bytes(data))


class ToolsJourney(AppJourney):
    @classmethod
    def setUpClass(cls):
        cls.harness = Harness(APP)
        cls.stems = cls.harness.path("стемы")
        os.makedirs(cls.stems)
        write_stem(os.path.join(cls.stems, "01 drums.wav"), 3.0)
        write_stem(os.path.join(cls.stems, "02 bass.wav"), 3.0, frequency=110.0)
        write_stem(os.path.join(cls.stems, "03 keys.wav"), 2.5, frequency=330.0)
        write_stem(os.path.join(cls.stems, "04 vocal.wav"), 3.0, silence=0.5, frequency=440.0)
        cls.exports = cls.harness.path("exports")
        os.makedirs(cls.exports)
        cls.take = os.path.join(cls.exports, "take 3.wav")
        write_stem(cls.take, 0.5)
        cls.start_app()

    def shot(self, name):
        self.page.screenshot(SHOTS, f"tools-{name}")

    def tab(self, text):
        self.page.click(self.page.find(xpath=f"//button[@role='tab'][normalize-space()={xpath_literal(text)}]"))

    def keys(self, *sequence, pause_ms=0):
        actions = []
        for key in sequence:
            actions += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
            if pause_ms:
                actions.append({"type": "pause", "duration": pause_ms})
        self.session.post("/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]})

    def stat(self, label):
        return self.session.execute(
            "const row = [...document.querySelectorAll('.bpm-stats div')]"
            ".find((div) => div.querySelector('dt').textContent === arguments[0]);"
            "return row && row.querySelector('dd').textContent;", label)

    def field(self, label):
        return self.page.find(xpath=f"//label[span[normalize-space()={xpath_literal(label)}]]//*[self::input or self::select]")

    def set_field(self, label, value):
        """Replaces the field's text with keys, as a user would. WebDriver's clear sets the value from
        script, which the page's own state never hears of: the next render put the old number
        back and the typed digits were appended to it."""
        element = self.field(label)
        length = len(self.session.execute("return arguments[0].value;", {ELEMENT: element}))
        self.session.post(f"/element/{element}/value", {"text": END + BACKSPACE * length + value})
        self.session.wait_for("return arguments[0].value === arguments[1];", 5, 0.05, {ELEMENT: element}, value)

    def row_result(self, file_name):
        return self.session.execute(
            "const row = [...document.querySelectorAll('.stem-table tbody tr')]"
            ".find((tr) => tr.querySelector('.stem-file-name').textContent === arguments[0]);"
            "return row && row.querySelector('.stem-result').textContent;", file_name)

    def test_1_tap_a_tempo_with_the_space_bar(self):
        self.page.open_section("bpm")
        tabs = self.session.execute(
            "return [...document.querySelectorAll('[data-tour=tools-tabs] [role=tab]')].map((t) => t.textContent);")
        self.assertEqual(tabs, ["BPM Tap", "Delay и Reverb", "Ноты и частоты", "Имя экспорта", "Набор stems"])
        self.page.wait_for_text(".bpm-tap .tool-status", "BPM Tap готов")
        self.session.execute("document.activeElement?.blur();")
        self.keys(SPACE)
        self.page.wait_for_text(".bpm-tap .tool-status", "Ожидание второго нажатия")
        self.keys(ESCAPE)
        self.page.wait_for_text(".bpm-tap .tool-status", "BPM Tap готов")
        # The driver paces keys only roughly and a loaded machine delays them further, so the page
        # records when each space actually arrived and the shown tempo is judged against those times.
        self.session.execute(
            "window.__tapTimes = [];"
            "window.addEventListener('keydown', (event) => {"
            "  if (event.key === ' ') window.__tapTimes.push(performance.now()); }, true);")
        for _ in range(3):
            self.session.execute("window.__tapTimes.length = 0;")
            self.keys(ESCAPE, SPACE, SPACE, SPACE, SPACE, SPACE, pause_ms=500)
            times = self.session.execute("return window.__tapTimes;")
            intervals = [later - earlier for earlier, later in zip(times, times[1:])]
            # Taps closer than 180 ms or further than 2.5 s apart start over by design; try again.
            if len(times) == 5 and all(180 <= interval <= 2500 for interval in intervals):
                break
        else:
            self.fail(f"the driver never paced five taps between 180 ms and 2.5 s apart: {intervals}")
        self.session.wait_for("return document.querySelector('.bpm-tap .tool-status').textContent.endsWith(' BPM');", 10)
        self.assertEqual(self.stat("Нажатий"), "5")
        self.assertEqual(self.stat("Интервалов"), "4")
        expected = 60000 * len(intervals) / (times[-1] - times[0])
        # The app reads its clock a moment after this listener did: allow that beside the rounding.
        self.assertLessEqual(abs(int(self.stat("BPM с округлением")) - expected), 0.6, (intervals, expected))
        self.shot("bpm-ru")
        self.keys(ESCAPE)
        self.page.wait_for_text(".bpm-tap .tool-status", "BPM Tap готов")
        self.assertEqual(self.page.text("[data-testid=bpm-value]"), "--")

    def test_2_delay_times_and_note_frequencies(self):
        self.tab("Delay и Reverb")
        cell = self.page.button("Скопировать 500 мс")
        self.page.click(cell)
        self.session.wait_for(
            "const line = document.querySelector('.delay-calculator .tool-status').textContent;"
            "return line === 'Скопировано: 500 мс' || line === 'Не удалось скопировать в буфер обмена';", 10)
        # The page may write to the clipboard (reading it back needs a permission it does not have).
        self.assertEqual(self.page.text(".delay-calculator .tool-status"), "Скопировано: 500 мс")
        self.set_field("BPM", "19.9")
        self.page.wait_for_text(".delay-calculator .tool-warning", "Введите BPM от 20 до 400.")
        self.set_field("BPM", "120")
        self.page.click(self.page.button_in_group("Режим калькулятора", "Reverb"))
        self.page.find(css=".delay-calculator table[aria-label='Времена reverb']")
        self.shot("reverb-ru")

        self.tab("Ноты и частоты")
        self.page.wait_for_text("[data-testid=note-frequency]", "440 Гц")
        element = self.field("Нота")
        self.session.post(f"/element/{element}/value", {"text": "C"})
        self.page.wait_for_text("[data-testid=note-frequency]", "261,63 Гц")
        self.shot("notes-ru")

    def test_3_stem_set_check_names_the_short_and_the_late_stem(self):
        self.tab("Набор stems")
        self.harness.queue_dialog_answers(json.dumps(self.stems))
        self.page.press("Выбрать папку со stems")
        self.page.wait_for_text(".stem-set-checker .stem-actions p", "Найдено stems: 4")
        self.page.press("Проверить набор stems")
        self.page.wait_for_text(".stem-set-checker .stem-actions p", "Проверка набора stems завершена", timeout=60)
        self.page.wait_for_text(".stem-summary strong", "Найдены различия")
        self.assertEqual(self.row_result("02 bass.wav"), "Совпадает с эталоном")
        keys = self.row_result("03 keys.wav")
        self.assertIn("Длительность отличается на \u2212500 мс", keys)
        self.assertIn("Число аудиокадров отличается на \u221224\u00a0000", keys)
        self.assertIn("Начинается на 5", self.row_result("04 vocal.wav"))
        self.session.execute("document.querySelector('.stem-table-wrap').scrollIntoView();")
        self.shot("stems-ru")

    def test_4_export_name_renames_a_real_file_and_never_replaces_one(self):
        probe = self.session.execute_async(
            "const [done] = arguments; window.webkit.messageHandlers.quenbar"
            ".postMessage({ cmd: 'check_export_name_destination', args: { sourcePath: '', fileName: 'a.wav' } })"
            ".then((r) => done(typeof r === 'string' ? JSON.parse(r) : r), (e) => done({ err: String(e) }));")
        if "not found" in json.dumps(probe).lower() or "unknown command" in json.dumps(probe).lower():
            self.skipTest("the core has no export-name commands yet")
        self.tab("Имя экспорта")
        self.set_field("Артист", "Nova")
        # The version field starts empty ("Master" is only its placeholder), so it is typed.
        self.set_field("Версия", "Master")
        self.set_field("BPM", "124")
        self.harness.queue_dialog_answers(json.dumps(self.take))
        self.page.press("Выбрать исходный файл")
        self.page.wait_for_text(".export-name-builder .tool-status", "Выбрано: take 3.wav")
        self.page.wait_for_text("[data-testid=export-name-preview]", "Nova - take 3 - Master - 124 BPM.wav")
        self.page.wait_for_text("[data-testid=export-name-indicator]", "Новое имя свободно")

        # A name that already exists next to the source: the conflict shows and nothing is renamed.
        taken = os.path.join(self.exports, "Nova - take 3 - Master - 124 BPM.wav")
        write_stem(taken, 0.25)
        self.set_field("BPM", "125")
        self.page.wait_for_text("[data-testid=export-name-preview]", "Nova - take 3 - Master - 125 BPM.wav")
        self.set_field("BPM", "124")
        self.page.wait_for_text("[data-testid=export-name-preview]", "Nova - take 3 - Master - 124 BPM.wav")
        self.page.wait_for_text("[data-testid=export-name-indicator]",
                                "Файл с таким именем уже существует. Ничего не перезаписано.")
        self.page.click(self.page.find(css=".export-name-opt-in input"))
        self.assertFalse(self.session.execute(
            "return !document.querySelector('.export-name-builder .tool-actions button').disabled;"))
        self.shot("export-conflict-ru")
        os.remove(taken)

        self.set_field("Версия", "Final")
        self.page.wait_for_text("[data-testid=export-name-preview]", "Nova - take 3 - Final - 124 BPM.wav")
        self.page.wait_for_text("[data-testid=export-name-indicator]", "Новое имя свободно")
        self.harness.queue_dialog_answers("true")
        self.page.press("Переименовать файл")
        self.page.wait_for_text(".export-name-builder .tool-status",
                                "Файл переименован: Nova - take 3 - Final - 124 BPM.wav")
        self.assertEqual(sorted(os.listdir(self.exports)), ["Nova - take 3 - Final - 124 BPM.wav"])
        self.assertIn("Переименовать «take 3.wav» в «Nova - take 3 - Final - 124 BPM.wav»?", self.harness.dialog_log())
        self.shot("export-renamed-ru")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
