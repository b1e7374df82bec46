"""The track planner in a project's Production tab, in the real application: the wizard with two DAWs
saves its profile, the generated plan shows its next actions and is saved in the project, a restart
shows the same plan as current, the handoff route offers its transfer and its final export, and an
official manual button runs the desktop's opener (a fake one on PATH records the address).

The tests run in order and share their application runs. Screenshots go to QUENBAR_E2E_SHOTS
when it names a folder. Run through tests/e2e/run APP production_journey_test.py."""

import json
import os
import stat
import sys
import time
import unittest
from urllib.parse import urlsplit

from harness import Harness
from page import Page, close_app, xpath_literal

APP = os.environ.get("QUENBAR_E2E_APP", "")
SHOTS = os.environ.get("QUENBAR_E2E_SHOTS", "")
HOSTS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "core", "commands",
                          "production", "official_hosts.json")

FAKE_OPENER = """#!/bin/sh
printf '%s\\n' "$@" >> "{log}"
"""

HOST = ".project-production-host"
ELEMENT = "element-6066-11e4-a52e-4f735466cecf"


class ProductionJourney(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if SHOTS:
            os.environ.pop("WEBKIT_DISABLE_COMPOSITING_MODE", None)
        cls.harness = Harness(APP, keep=bool(os.environ.get("QUENBAR_E2E_KEEP")))
        bin_dir = cls.harness.path("bin")
        os.makedirs(bin_dir)
        cls.opened = cls.harness.path("opened-addresses")
        opener = os.path.join(bin_dir, "xdg-open")
        with open(opener, "w") as out:
            out.write(FAKE_OPENER.format(log=cls.opened))
        os.chmod(opener, stat.S_IRWXU)
        cls.app_env = {"PATH": bin_dir + os.pathsep + os.environ["PATH"]}
        settings = cls.harness.invoke("load_settings")
        settings["language"] = "en"
        cls.harness.invoke("save_settings", {"settings": settings})
        cls.harness.invoke("create_track_project", {"name": "Night Drive"})
        cls.session, cls.app_run = None, None
        cls.start_app()

    @classmethod
    def start_app(cls):
        cls.session, cls.app_run = cls.harness.start(cls.app_env)
        cls.page = Page(cls.session)
        cls.page.wait_for_frame()

    @classmethod
    def tearDownClass(cls):
        if cls.session is not None:
            cls.session.delete()
        cls.harness.close()

    def stop_app(self):
        status = close_app(self.session, self.app_run)
        self.__class__.session = None
        self.assertEqual(status, 0, self.app_run.output()[-2000:])

    def shot(self, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            self.page.wait_until_settled()
            self.session.screenshot(os.path.join(SHOTS, f"production-{name}.png"))

    def in_host(self, css):
        return f"{HOST} {css}"

    def button(self, text, timeout=10):
        return self.page.find(xpath=f"//*[contains(concat(' ', @class, ' '), ' project-production-host ')]"
                                    f"//button[normalize-space()={xpath_literal(text)}]", timeout=timeout)

    def press(self, text, timeout=10):
        button = self.button(text, timeout)
        self.session.wait_for("return !arguments[0].disabled;", timeout, 0.05, {ELEMENT: button})
        self.page.click(button)

    def choose_first(self, css):
        """Clicks the first choice matching css inside the production tab."""
        self.page.click(self.page.find(css=self.in_host(css)))

    def open_production_tab(self):
        self.page.open_section("projects")
        self.session.wait_for(
            "return document.querySelector('.workspace-body')?.dataset.section === 'projects';", 15)
        self.page.click(self.page.find(css="#project-tab-production", timeout=15))
        self.page.wait_for_attribute("#project-tab-production", "aria-selected", "true")
        self.page.find(css=self.in_host(".production-profile"), timeout=20)

    def wizard_step(self, current, total):
        self.page.wait_for_text(self.in_host(".production-wizard__header > p:not(.production-kicker)"),
                                f"Step {current} of {total}")

    def test_1_a_two_daw_profile_and_its_plan_are_saved_in_the_project(self):
        self.open_production_tab()
        self.page.wait_for_text(self.in_host(".production-profile-intro h2"), "Get a clear plan for your track")
        self.press("Get my plan")

        self.wizard_step(1, 4)
        self.choose_first(".production-options .production-option")
        self.press("Continue")
        self.wizard_step(2, 4)
        self.choose_first(".production-options .production-option")
        self.press("Continue")
        self.wizard_step(3, 4)
        self.page.wait_for_text(self.in_host(".production-wizard__body h3"), "Which DAW do you work in?")
        self.choose_first(".production-options--two .production-option")
        toggle = self.page.find(xpath="//*[contains(concat(' ', @class, ' '), ' production-toggle ')]"
                                      "//label[normalize-space()='Two DAWs']")
        self.page.click(toggle)
        # Two DAWs add the split step; the second DAW starts from a default other than the first.
        self.wizard_step(3, 5)
        self.page.find(css=self.in_host(".production-select select"))
        self.shot("wizard-daws")
        self.press("Continue")
        self.wizard_step(4, 5)
        self.page.find(css=self.in_host(".production-split"))
        self.assertIsNone(self.page.text(self.in_host(".production-wizard .production-notice")))
        self.press("Continue")
        self.wizard_step(5, 5)
        for group in (1, 2, 3):
            self.choose_first(f"fieldset.production-choice-group:nth-of-type({group}) .production-option")
        self.press("Show my plan")

        self.page.wait_for_text(self.in_host(".production-profile-result h2"), "Your production profile")
        lanes = self.session.execute(
            "return [...document.querySelectorAll(arguments[0])].map((lane) => lane.textContent);",
            self.in_host(".production-lane strong"))
        self.assertEqual(len(lanes), 2, lanes)
        self.assertNotEqual(lanes[0], lanes[1])
        self.press("Save profile")
        self.page.wait_for_text(self.in_host(".production-profile-result .production-success"),
                                "Profile saved in this project", 15)
        self.press("Build production plan")

        self.page.wait_for_text(self.in_host(".production-plan__header h3"), "What to do next", 15)
        self.assertEqual(self.session.execute(
            "return document.querySelectorAll(arguments[0]).length;", self.in_host(".production-next__card")), 3)
        self.page.find(css=self.in_host(".production-next__card.is-now h5"))
        self.press("Save plan")
        self.page.wait_for_text(self.in_host(".production-plan__footer .production-success"),
                                "Plan saved in this project", 15)
        self.__class__.first_actions = self.next_action_titles()
        self.shot("plan")

        self.stop_app()
        [project] = self.harness.invoke("load_track_projects")
        profile, plan = project["productionProfile"], project["productionPlan"]
        daws = [assignment["dawId"] for assignment in profile["workflowSplit"]["assignments"]]
        self.assertEqual(len(daws), 2, profile)
        self.assertNotEqual(daws[0], daws[1])
        self.assertIsNotNone(plan)
        self.assertEqual(plan["sourceProfile"]["workflowSplit"], profile["workflowSplit"])
        self.start_app()

    def next_action_titles(self):
        return self.session.execute(
            "return [...document.querySelectorAll(arguments[0])].map((title) => title.textContent);",
            self.in_host(".production-next__card h5"))

    def received_key_orders(self):
        """The key order of the stored profile and of the plan's source profile as the page receives them."""
        return self.session.execute_async(
            "const done = arguments[0]; window.webkit.messageHandlers.quenbar"
            ".postMessage({ cmd: 'load_track_projects', args: {} })"
            ".then((r) => { const e = typeof r === 'string' ? JSON.parse(r) : r; const [p] = e.ok;"
            " done([Object.keys(p.productionProfile), Object.keys(p.productionPlan.sourceProfile)]); },"
            " (e) => done(String(e)));")

    def show_plan(self):
        """The plan view, built again from the saved profile when the stored plan is not shown."""
        if self.page.text(self.in_host(".production-plan__header h3")) is None:
            self.press("Build production plan")
        self.page.wait_for_text(self.in_host(".production-plan__header h3"), "What to do next", 15)

    def test_2_after_a_restart_the_plan_is_current_and_shown(self):
        self.open_production_tab()
        try:
            self.page.find(css=self.in_host(".production-plan"), timeout=20)
        except Exception:
            self.fail("the stored plan is not shown as current; the page received the profile's keys as "
                      f"{self.received_key_orders()}")
        self.page.wait_for_text(self.in_host(".production-plan__header h3"), "What to do next")
        self.assertEqual(self.next_action_titles(), self.first_actions)
        self.page.wait_for_text(self.in_host(".production-plan__footer .production-success"),
                                "Plan saved in this project")
        self.assertIsNone(self.page.text(self.in_host(".production-profile-intro")))

    def test_3_the_handoff_route_offers_transfer_and_final_export(self):
        self.show_plan()
        handoff = self.in_host(".production-plan__handoff")
        if not self.session.execute("return document.querySelector(arguments[0]).open;", handoff):
            self.page.click(self.page.find(css=f"{handoff} > summary"))
        self.page.find(css=f"{handoff} .production-handoff")
        self.assertEqual(len(self.session.execute(
            "return [...document.querySelectorAll(arguments[0])].map((li) => li.textContent);",
            f"{handoff} .production-handoff-route li:not(.production-handoff-arrow)")), 2)
        runs = self.session.execute(
            "return [...document.querySelectorAll(arguments[0])].map((b) => b.textContent);",
            f"{handoff} .production-handoff-switch button")
        self.assertEqual(runs[0], "Transfer 1", runs)
        self.assertEqual(runs[-1], "Final export", runs)
        self.page.wait_for_attribute(f"{handoff} .production-handoff-switch button:first-child", "aria-pressed",
                                     "true")
        transfer_title = self.page.text(f"{handoff} .production-handoff-run h5")
        self.assertTrue(transfer_title, transfer_title)
        self.page.click(self.page.find(css=f"{handoff} .production-handoff-switch button:last-child"))
        self.page.wait_for_attribute(f"{handoff} .production-handoff-switch button:last-child", "aria-pressed",
                                     "true")
        self.session.wait_for(
            "const h = document.querySelector(arguments[0]); return !!h && h.textContent !== arguments[1];", 10,
            0.05, f"{handoff} .production-handoff-run h5", transfer_title)
        self.shot("handoff-delivery")

    def test_4_an_official_manual_runs_the_opener(self):
        self.show_plan()
        with open(HOSTS_FILE) as hosts_file:
            tables = json.load(hosts_file)
        allowed = {entry["host"] for entry in tables["dawManualHosts"]}
        handoff = self.in_host(".production-plan__handoff")
        if not self.session.execute("return document.querySelector(arguments[0]).open;", handoff):
            self.page.click(self.page.find(css=f"{handoff} > summary"))
        manual = self.page.find(xpath="//*[contains(concat(' ', @class, ' '), ' project-production-host ')]"
                                      "//*[contains(concat(' ', @class, ' '), ' production-handoff ')]"
                                      "//button[normalize-space()='Official manual']")
        self.page.click(manual)
        # The opener runs apart from the page: wait for the address it records.
        deadline = time.monotonic() + 15
        addresses = []
        while not addresses and time.monotonic() < deadline:
            if os.path.exists(self.opened):
                with open(self.opened) as log:
                    addresses = log.read().split()
            if not addresses:
                time.sleep(0.1)
        self.assertEqual(len(addresses), 1, addresses)
        parts = urlsplit(addresses[0])
        self.assertEqual(parts.scheme, "https", addresses)
        self.assertIn(parts.hostname, allowed, addresses)
        self.assertIsNone(self.page.text(self.in_host(".production-handoff .production-notice")))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
