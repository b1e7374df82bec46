"""The creative direction finder in the real application, opened from Start's direction card: the guided
questionnaire in Russian and in English gives a recommendation with its artwork, a random idea asks
for a taste profile that survives a restart, "Another idea" changes the foundation, and a
listening-guide search runs the desktop's opener (a fake one on PATH records the address).

The tests run in order and share their application runs. Screenshots go to QUENBAR_E2E_SHOTS
when it names a folder. Run through tests/e2e/run APP direction_journey_test.py."""

import json
import os
import sys
import unittest

from harness import Harness
from page import Page, close_app, xpath_literal

APP = os.environ.get("QUENBAR_E2E_APP", "")
SHOTS = os.environ.get("QUENBAR_E2E_SHOTS", "")

# The foundation card's direction id, once the results show.
FOUNDATION = "const card = document.querySelector('.creative-card--foundation'); return card && card.dataset.direction;"

# Whether every artwork on the page has loaded its 480 x 640 picture.
ARTWORK_LOADED = """
const images = [...document.querySelectorAll('img.creative-direction-artwork')];
return images.length > 0 && images.every((img) => img.complete && img.naturalWidth === 480 && img.naturalHeight === 640);
"""


class DirectionJourney(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.harness = Harness(APP)
        cls.app_env = cls.harness.fake_opener()
        cls.session, cls.app_run = None, None
        cls.start_app()

    @classmethod
    def start_app(cls):
        cls.session, cls.app_run = cls.harness.start(cls.app_env)
        cls.page = Page(cls.session)
        cls.page.wait_for_frame()
        cls.page.click(cls.page.find(css="button.start-card-direction", timeout=20))
        cls.page.find(css=".start-direction-view .creative-direction .creative-intro", timeout=20)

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

    def shot(self, name):
        self.page.screenshot(SHOTS, f"direction-{name}")

    def button(self, text, timeout=10):
        return self.page.find(xpath=f"//button[normalize-space()={xpath_literal(text)}"
                                    f" or @aria-label={xpath_literal(text)}]", timeout=timeout)

    def press(self, text):
        self.page.click(self.button(text))

    def answer_guided(self, next_text, results_text, preview_text=None):
        """Picks the first option of every step (the first two instruments) and asks for the results."""
        for step in range(7):
            self.page.wait_for_text(".creative-questionnaire .creative-eyebrow",
                                    self.page.text(".creative-questionnaire .creative-eyebrow"))
            options = self.session.post("/elements", {"using": "css selector", "value": ".creative-option__choice"})
            self.page.click(options[0]["element-6066-11e4-a52e-4f735466cecf"])
            if step == 6:
                self.page.click(options[1]["element-6066-11e4-a52e-4f735466cecf"])
            if step == 2 and preview_text:
                self.page.click(self.page.find(css=".creative-option__preview"))
                # Either the groove plays (its button shows the stop state) or the device has no sound.
                self.session.wait_for(
                    "return !!document.querySelector('.creative-option__preview[aria-pressed=true]')"
                    " || !!document.querySelector('.creative-questionnaire .ui-inline-status');", 5)
                self.shot("questionnaire-rhythm")
            self.press(results_text if step == 6 else next_text)

    def test_1_guided_choice_in_russian(self):
        self.assertEqual(self.page.text(".creative-intro h2"), "Выберите ясное направление для нового трека")
        self.session.wait_for(ARTWORK_LOADED, 10)
        self.shot("intro-ru")
        self.press("Начать подбор")
        self.page.wait_for_text(".creative-questionnaire .creative-eyebrow", "Вопрос 1 из 7")
        self.answer_guided("Далее", "Показать направления", preview_text=True)
        self.page.wait_for_text(".creative-results h2", "Ясная отправная точка")
        self.assertEqual(self.page.text(".creative-save-status span"), "Результат существует только в текущей сессии")
        self.assertTrue(self.session.execute(FOUNDATION))
        self.session.wait_for(ARTWORK_LOADED, 10)
        self.shot("results-ru")

    def test_2_a_random_idea_keeps_the_taste_and_another_idea_moves_on(self):
        self.press("Начать заново")
        self.press("Сгенерировать идею")
        self.page.wait_for_text(".creative-preferences h2", "Что вам уже близко?")
        self.press("Техно")
        self.press("Хаус")
        self.page.wait_for_text(".creative-preferences .creative-footer .creative-muted", "Выбрано: 2 из 3")
        self.session.wait_for(ARTWORK_LOADED, 10)
        self.shot("preferences-ru")
        self.press("Сохранить и сгенерировать")
        self.page.wait_for_text(".creative-results h2", "Ваша личная идея готова")
        first = self.session.execute(FOUNDATION)
        self.press("Другая идея")
        self.session.wait_for(
            "const card = document.querySelector('.creative-card--foundation');"
            "return !document.querySelector('.creative-actions button[disabled]')"
            " && !!card && card.dataset.direction !== arguments[0];", 10, 0.1, first)
        self.shot("random-ru")
        stored = self.session.execute(
            "return window.localStorage.getItem('quenbar.creativeDirection.preferenceProfile');")
        self.assertEqual(json.loads(stored),
                         {"version": 1, "favoriteDirectionIds": ["techno", "house"], "exploration": "balanced"})

    def test_3_the_taste_profile_survives_a_restart(self):
        self.restart()
        self.page.wait_for_text(".creative-profile span", "Ваш вкус: Техно · Хаус")

    def test_4_guided_choice_in_english_and_a_listening_guide_search(self):
        settings = self.page.invoke("load_settings")
        settings["language"] = "en"
        self.page.invoke("save_settings", {"settings": settings})
        self.restart()
        self.page.wait_for_text(".creative-intro h2", "Choose a clear direction for a new track")
        self.shot("intro-en")
        self.press("Start guided choice")
        self.answer_guided("Next", "Show directions")
        self.page.wait_for_text(".creative-results h2", "A clear starting direction")
        self.page.click(self.page.find(css=".creative-alternatives summary"))
        self.shot("results-en")

        probe = self.session.execute_async(
            "const [done] = arguments; window.webkit.messageHandlers.quenbar"
            ".postMessage({ cmd: 'open_creative_reference_search', args: { platform: 'spotify', searchQuery: ' ' } })"
            ".then((r) => done(typeof r === 'string' ? JSON.parse(r) : r), (e) => done({ err: String(e) }));")
        if "not found" in json.dumps(probe):
            self.skipTest("the core has no music-service search yet")
        first_find = self.page.find(css=".creative-reference__find")
        query = self.session.execute(
            "return document.querySelector('.creative-reference__title').textContent;")
        self.page.click(first_find)
        self.session.wait_for("return !document.querySelector('.creative-reference__find[disabled]');", 15)
        self.shot("listening-guide-en")
        addresses = self.harness.opened_addresses()
        self.assertEqual(len(addresses), 1, addresses)
        self.assertTrue(addresses[0].startswith("https://"), addresses)
        self.assertIn(query.split(" ")[0], addresses[0].replace("%20", " "))


    def test_5_back_to_start_shows_the_five_tasks(self):
        self.press("Back to Start")
        self.page.wait_for_text(".start-intro h2", "What do you want to do with your track?")
        titles = self.session.execute(
            "return [...document.querySelectorAll('.start-card-title')].map((title) => title.textContent);")
        self.assertEqual(titles, ["Find a direction", "Plan my track", "Check a track", "Compare with a reference",
                                  "Train your ears"])
        self.shot("start-en")
        self.page.click(self.page.find(css="button.start-card-production"))
        self.page.find(css=".start-production-view", timeout=20)
        self.press("Back to Start")
        self.page.find(css="button.start-card-direction")

    def open_project_direction(self):
        self.page.open_section("projects")
        self.session.wait_for(
            "return document.querySelector('.workspace-body')?.dataset.section === 'projects';", 15)
        self.page.click(self.page.find(css="#project-tab-direction", timeout=15))
        self.page.find(css=".project-direction-host .creative-direction", timeout=20)

    def test_6_a_result_saved_in_a_project_reopens_after_a_restart(self):
        status = close_app(self.session, self.app_run)
        self.__class__.session = None
        self.assertEqual(status, 0, self.app_run.output()[-2000:])
        self.harness.invoke("create_track_project", {"name": "Night Drive"})
        self.start_app()
        self.open_project_direction()
        self.press("Start guided choice")
        self.answer_guided("Next", "Show directions")
        self.page.wait_for_text(".project-direction-host .creative-results h2", "A clear starting direction")
        self.page.wait_for_text(".project-direction-host .creative-save-status span", "Saved in this project", 15)
        chosen = self.session.execute(FOUNDATION.replace(".creative-card--foundation",
                                                         ".project-direction-host .creative-card--foundation"))
        self.assertTrue(chosen)
        self.shot("project-saved-en")

        self.restart()
        self.open_project_direction()
        self.page.wait_for_text(".project-direction-host .creative-save-status span", "Saved in this project", 15)
        self.assertEqual(self.session.execute(FOUNDATION.replace(
            ".creative-card--foundation", ".project-direction-host .creative-card--foundation")), chosen)
        status = close_app(self.session, self.app_run)
        self.__class__.session = None
        self.assertEqual(status, 0, self.app_run.output()[-2000:])
        [project] = self.harness.invoke("load_track_projects")
        self.assertIsNotNone(project["creativeBrief"])

if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
