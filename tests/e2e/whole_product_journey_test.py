"""One producer's way through the whole product in the real application, in the language given
(en or ru): the first start greets them; a generated track is checked in Track Check and becomes
a project; a direction chosen on Start and a production plan built there are saved into that
project, and the plan shows as current in its Production tab; another direction saved there
asks before replacing the first, and no keeps it; Compare opens from the project with
its reference; a training round is answered; the export name tool renames the track; after a
restart Start offers to continue the project. What was stored is read with the app stopped.

The tests run in order and share their application runs. Screenshots of every step go to
QUENBAR_E2E_SHOTS when it names a folder. Run through
tests/e2e/run APP whole_product_journey_test.py en|ru."""

import json
import os
import sys
import time
import unittest

from harness import Harness, write_tone
from journey import AppJourney
from page import ELEMENT

APP = os.environ.get("QUENBAR_E2E_APP", "")
SHOTS = os.environ.get("QUENBAR_E2E_SHOTS", "")
LANGUAGE = "en"
PROJECT = "Night Drive"

TEXTS = {
    "en": {
        "welcome": "Start with a track, not with settings",
        "skip": "Skip for now",
        "start": "Start",
        "addToProject": "Add to Project",
        "newProject": "New Project",
        "create": "Create",
        "created": "Project created",
        "addVersion": "Add Version",
        "versionAdded": "Version added to the project",
        "chooseReference": "Choose Reference",
        "referenceSaved": "Project reference saved",
        "openInCompare": "Open in Compare",
        "saved": f"Saved in “{PROJECT}”",
        "openProject": "Open project",
        "backToStart": "Back to Start",
        "continueProject": "Latest active project",
        "exportName": "Export Name",
        "artist": "Artist",
        "version": "Version",
        "chooseSource": "Choose Source File",
        "available": "The destination name is available",
        "rename": "Rename File",
        "renamed": "Renamed to {}",
        "renameConfirm": "Rename “night drive.wav” to “{}”?",
        "replaceBrief": f"“{PROJECT}” already has a creative direction. Replace it? Its production plan will be removed.",
    },
    "ru": {
        "welcome": "Начните с трека, а не с настроек",
        "skip": "Пропустить пока",
        "start": "Старт",
        "addToProject": "Добавить в проект",
        "newProject": "Новый проект",
        "create": "Создать",
        "created": "Проект создан",
        "addVersion": "Добавить версию",
        "versionAdded": "Версия добавлена в проект",
        "chooseReference": "Выбрать референс",
        "referenceSaved": "Референс проекта сохранён",
        "openInCompare": "Открыть в сравнении",
        "saved": f"Сохранено в проекте «{PROJECT}»",
        "openProject": "Открыть проект",
        "backToStart": "Назад на старт",
        "continueProject": "Последний активный проект",
        "exportName": "Имя экспорта",
        "artist": "Артист",
        "version": "Версия",
        "chooseSource": "Выбрать исходный файл",
        "available": "Новое имя свободно",
        "rename": "Переименовать файл",
        "renamed": "Файл переименован: {}",
        "renameConfirm": "Переименовать «night drive.wav» в «{}»?",
        "replaceBrief": f"В проекте «{PROJECT}» уже есть творческое направление. Заменить его? План производства будет удалён.",
    },
}
EXPORT_NAME = "Nova - night drive - Master - 124 BPM.wav"

# The wizard's step, shown as the active mark of its progress line.
WIZARD_STEP = ("[...document.querySelectorAll('.start-production-view .production-progress li')]"
               ".findIndex((mark) => mark.classList.contains('is-active'))")

# Picks the first choice of every choice group of the wizard's step that has none yet.
CHOOSE_FIRST_OPTIONS = """
const body = document.querySelector('.start-production-view .production-wizard__body');
const groups = body.querySelectorAll('.production-options:not(.production-options--fallback), .production-choice-group');
for (const group of groups) {
  if (!group.querySelector('.production-option.is-selected')) group.querySelector('.production-option input')?.click();
}
"""


class WholeProductJourney(AppJourney):
    @classmethod
    def setUpClass(cls):
        cls.texts = TEXTS[LANGUAGE]
        cls.harness = Harness(APP, introduced=False)
        if LANGUAGE == "en":
            cls.harness.invoke("save_settings", {"settings": {**cls.harness.invoke("load_settings"), "language": "en"}})
        cls.folder = cls.harness.path("audio")
        os.makedirs(cls.folder)
        cls.track = os.path.join(cls.folder, "night drive.wav")
        write_tone(cls.track, 6, level=0.5)
        cls.reference = os.path.join(cls.folder, "reference.wav")
        write_tone(cls.reference, 6, frequency=600, level=0.25)
        cls.start_app()

    # ---- helpers
    def assert_app_ends_cleanly(self):
        run = self.app_run
        self.assertEqual(self.stop_app(), 0, run.output()[-2000:])

    def shot(self, name):
        self.page.screenshot(SHOTS, f"whole-{LANGUAGE}-{name}")

    def wait(self, script, timeout=20, *args):
        self.session.wait_for(script, timeout, 0.1, *args)

    def project_message(self, expected):
        self.page.wait_for_text(".track-projects .tool-message", expected, 20)

    def project_tab(self, tab_id):
        self.page.click_css(f"#project-tab-{tab_id}", timeout=20)
        self.page.wait_for_attribute(f"#project-tab-{tab_id}", "aria-selected", "true")

    def open_start_card(self, task):
        self.page.show_section("home")
        self.page.click_css(f"button.start-card-{task}", timeout=20)
        self.page.find(css=f".start-{task}-view", timeout=20)

    def save_into_the_project(self, what):
        """Sends the Start save panel with the project chosen; it holds no result of this kind yet."""
        panel = ".start-save-panel"
        self.page.find(css=panel)
        self.assertTrue(self.session.execute(
            "return document.querySelector(arguments[0] + ' .start-save-option input').checked;", panel))
        self.assertEqual(self.session.execute(
            "const select = document.querySelector(arguments[0] + ' select');"
            "return select.options[select.selectedIndex].textContent;", panel), PROJECT)
        self.shot(f"{what}-save-panel")
        asked = self.harness.dialog_log().count('"confirm"')
        self.page.click_css(f"{panel} button[type=submit]")
        self.page.wait_for_text(".start-saved", self.texts["saved"] + self.texts["openProject"], 20)
        self.assertEqual(self.harness.dialog_log().count('"confirm"'), asked)

    # ---- the journey
    def test_1_the_first_start_shows_the_welcome(self):
        self.wait("return !!document.querySelector('.onboarding-welcome');")
        self.page.wait_for_text("#onboarding-welcome-title", self.texts["welcome"])
        self.shot("welcome")
        self.page.press(self.texts["skip"])
        self.wait("return !document.querySelector('.onboarding-welcome');")
        self.page.wait_for_text("h1#workspace-title", self.texts["start"])
        self.assertEqual(self.session.execute("return document.querySelectorAll('.start-card').length;"), 5)
        self.shot("start")

    def test_2_a_generated_track_is_checked(self):
        self.page.show_section("analyzer")
        self.harness.queue_dialog_answers(json.dumps(self.track))
        self.page.click_css("button.drop-zone[data-tour=check-file]", timeout=30)
        self.page.wait_for_text(".intake-details .ui-disclosure__title", "night drive.wav", 20)
        self.page.click_css("button.analyze-button", timeout=20)
        self.page.find(css=".check-results-panel .assessment-score", timeout=120)
        self.assertTrue(self.page.text(".assessment-score"))
        self.shot("track-check")

    def test_3_the_check_becomes_a_project(self):
        self.page.click_css(".check-more-actions summary")
        self.page.press(self.texts["addToProject"], timeout=30)
        self.page.find(css=".project-empty-state", timeout=20)
        self.page.press(self.texts["newProject"])
        self.page.type_into(".project-create-row input", PROJECT)
        self.page.press(self.texts["create"])
        self.page.wait_for_text(".project-active-header h2", PROJECT, 20)
        self.project_message(self.texts["created"])
        self.project_tab("versions")
        self.wait("return !!document.querySelector('.project-version-form input')?.value;")
        self.page.press(self.texts["addVersion"])
        self.project_message(self.texts["versionAdded"])
        self.page.find(css=".project-version-entry")
        self.shot("project-versions")

    def choose_a_direction(self):
        """Answers the guided questions on Start with the first choices; returns the foundation shown."""
        self.open_start_card("direction")
        self.page.click_css(".creative-path .ui-button--primary", timeout=20)
        while not self.session.execute("return !!document.querySelector('.creative-results');"):
            step = self.page.text(".creative-questionnaire .creative-eyebrow")
            self.page.click_css(".creative-option__choice")
            next_button = self.page.find(css=".creative-footer .ui-button--primary")
            if self.page.attribute(next_button, "disabled") is not None:
                # The step asks for two choices.
                choices = self.session.post("/elements", {"using": "css selector", "value": ".creative-option__choice"})
                self.page.click(choices[1][ELEMENT])
            self.page.click(next_button)
            self.wait("const eyebrow = document.querySelector('.creative-questionnaire .creative-eyebrow');"
                      "return !!document.querySelector('.creative-results') || (!!eyebrow && eyebrow.textContent !== arguments[0]);",
                      20, step)
        return self.session.execute("return document.querySelector('.creative-card--foundation').dataset.direction;")

    def test_4_a_direction_from_start_is_saved_into_the_project(self):
        self.__class__.foundation = self.choose_a_direction()
        self.assertTrue(self.foundation)
        self.shot("direction-results")
        self.page.click_css(".creative-actions .ui-button--primary")
        self.save_into_the_project("direction")
        self.shot("direction-saved")

    def test_5_a_plan_built_on_start_shows_as_current_in_the_project(self):
        self.page.press(self.texts["backToStart"])
        self.open_start_card("production")
        self.page.click_css(".start-production-view .production-profile-intro .primary-button", timeout=20)
        # On Start the wizard's last step leads straight to the plan.
        while not self.session.execute("return !!document.querySelector('.start-production-view .production-plan');"):
            step = self.session.execute(f"return {WIZARD_STEP};")
            self.session.execute(CHOOSE_FIRST_OPTIONS)
            next_button = ".start-production-view .production-wizard__footer .primary-button"
            self.wait("return !document.querySelector(arguments[0]).disabled;", 10, next_button)
            if step == 0:
                self.shot("production-wizard")
            self.page.click_css(next_button)
            self.wait("return !!document.querySelector('.start-production-view .production-plan')"
                      " || (!!document.querySelector('.start-production-view .production-wizard__body')"
                      f" && {WIZARD_STEP} !== arguments[0]);", 20, step)
        self.__class__.next_actions = self.session.execute(
            "return [...document.querySelectorAll('.start-production-view .production-next__card h5')]"
            ".map((title) => title.textContent);")
        self.assertEqual(len(self.next_actions), 3, self.next_actions)
        self.shot("production-plan")
        self.page.click_css(".start-production-view .production-plan__footer .primary-button")
        self.save_into_the_project("production")

        self.page.click(self.page.find(xpath=f"//*[contains(@class, 'start-saved')]"
                                             f"//button[normalize-space()='{self.texts['openProject']}']"))
        self.page.wait_for_attribute("#project-tab-production", "aria-selected", "true", 20)
        host = ".project-production-host"
        self.page.find(css=f"{host} .production-plan", timeout=20)
        self.page.find(css=f"{host} .production-plan__footer .production-success")
        self.assertEqual(self.session.execute(
            "return [...document.querySelectorAll(arguments[0])].map((title) => title.textContent);",
            f"{host} .production-next__card h5"), self.next_actions)
        self.shot("project-production")

    def test_5b_replacing_the_projects_direction_asks_first_and_no_keeps_it(self):
        self.choose_a_direction()
        self.page.click_css(".creative-actions .ui-button--primary")
        self.page.find(css=".start-save-panel")
        self.harness.queue_dialog_answers("false")
        asked = self.harness.dialog_log().count(self.texts["replaceBrief"])
        self.page.click_css(".start-save-panel button[type=submit]")
        deadline = time.monotonic() + 10
        while self.harness.dialog_log().count(self.texts["replaceBrief"]) <= asked:
            self.assertLess(time.monotonic(), deadline, "replacing the direction was never asked")
            time.sleep(0.1)
        self.page.wait_for_attribute(".start-save-panel button[type=submit]", "disabled", None)
        self.assertIsNone(self.page.text(".start-saved"))
        [project] = self.page.invoke("load_track_projects")
        foundation = next(c for c in project["creativeBrief"]["choices"] if c["role"] == "foundation")
        self.assertEqual(foundation["directionId"], self.foundation)
        self.assertIsNotNone(project["productionPlan"])
        self.page.press(self.texts["backToStart"])
        self.page.find(css=".start-cards")
        self.page.show_section("projects")

    def test_6_compare_opens_from_the_project_with_its_reference(self):
        self.project_tab("overview")
        self.harness.queue_dialog_answers(json.dumps(self.reference))
        self.page.press(self.texts["chooseReference"])
        self.project_message(self.texts["referenceSaved"])
        self.page.wait_for_text(".project-reference-row strong", "reference.wav")
        self.shot("project-overview")
        self.project_tab("versions")
        self.page.click_css(".project-version-entry summary")
        self.page.press(self.texts["openInCompare"])
        self.wait("return document.querySelector('.reference-player')?.dataset.stage === 'workspace';", 30)
        self.assertEqual(self.page.text(".compare-pair-files"), "night drive.wavA/Breference.wav")
        self.shot("compare")

    def test_7_a_training_round_is_answered(self):
        self.page.show_section("training")
        self.wait("return document.querySelector('.ear-training-workspace')?.getAttribute('aria-busy') === 'false'"
                  " || !!document.querySelector('.ear-start-button');")
        self.page.click_css(".ear-start-button", timeout=20)
        self.page.click_css(".ear-safety-confirm input")
        self.page.click_css(".ear-continue-button")
        self.page.click_css(".ear-round .ear-answer", timeout=20)
        self.page.click_css(".ear-check-button")
        self.page.find(css=".ear-feedback")
        self.assertTrue(self.page.text(".ear-feedback strong"))
        self.page.find(css=".ear-next-button")
        self.shot("training-feedback")

    def test_8_the_export_name_tool_renames_the_track(self):
        self.page.show_section("bpm")
        self.page.click(self.page.find(
            xpath=f"//button[@role='tab'][normalize-space()='{self.texts['exportName']}']"))
        # The version field starts empty ("Master" is only its placeholder), so it is typed.
        for label, value in ((self.texts["artist"], "Nova"), (self.texts["version"], "Master"), ("BPM", "124")):
            field = self.page.find(xpath=f"//label[span[normalize-space()='{label}']]//input")
            self.session.post(f"/element/{field}/clear")
            self.session.post(f"/element/{field}/value", {"text": value})
        self.harness.queue_dialog_answers(json.dumps(self.track))
        self.page.press(self.texts["chooseSource"])
        self.page.wait_for_text("[data-testid=export-name-preview]", EXPORT_NAME)
        self.page.wait_for_text("[data-testid=export-name-indicator]", self.texts["available"])
        self.page.click_css(".export-name-opt-in input")
        self.harness.queue_dialog_answers("true")
        self.page.press(self.texts["rename"])
        self.page.wait_for_text(".export-name-builder .tool-status", self.texts["renamed"].format(EXPORT_NAME))
        self.assertIn(self.texts["renameConfirm"].format(EXPORT_NAME), self.harness.dialog_log())
        self.assertEqual(sorted(os.listdir(self.folder)), [EXPORT_NAME, "reference.wav"])
        self.shot("export-name")

    def test_9_after_a_restart_start_continues_the_project(self):
        self.assert_app_ends_cleanly()
        settings = self.harness.invoke("load_settings")
        self.assertEqual((settings["language"], settings["onboardingVersion"]), (LANGUAGE, 5))
        [check] = self.harness.invoke("load_analysis_history")
        self.assertEqual(check["path"], self.track)
        [project] = self.harness.invoke("load_track_projects")
        self.assertEqual(project["name"], PROJECT)
        self.assertEqual([v["historyEntry"]["id"] for v in project["versions"]], [check["id"]])
        self.assertEqual(project["referencePath"], self.reference)
        brief = project["creativeBrief"]
        foundation = next(choice for choice in brief["choices"] if choice["role"] == "foundation")
        self.assertEqual(foundation["directionId"], self.foundation)
        plan = project["productionPlan"]
        self.assertEqual(plan["sourceProfile"], project["productionProfile"])
        self.assertEqual(plan["creativeContext"]["directionId"], self.foundation)
        self.assertEqual(plan["creativeContext"]["briefVersion"], brief["briefVersion"])

        self.start_app()
        self.page.wait_for_text("h1#workspace-title", self.texts["start"])
        self.page.find(css=".start-continue", timeout=20)
        self.assertEqual(self.page.text(".start-continue strong"), PROJECT)
        self.assertEqual(self.page.text(".start-continue-meta"), self.texts["continueProject"])
        self.assertIsNone(self.session.execute("return document.querySelector('.onboarding-welcome');"))
        self.shot("start-continue")
        self.page.click_css(".start-continue")
        self.page.wait_for_text(".project-active-header h2", PROJECT, 20)
        self.page.wait_for_attribute("#project-tab-overview", "aria-selected", "true")
        self.shot("project-continued")


if __name__ == "__main__":
    if len(sys.argv) > 1:
        LANGUAGE = sys.argv.pop(1)
    if LANGUAGE not in TEXTS:
        sys.exit("usage: whole_product_journey_test.py en|ru")
    unittest.main(argv=[sys.argv[0]], verbosity=2)
