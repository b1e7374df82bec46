"""The frame every journey shares: one data folder (cls.harness, made by the journey's
setUpClass) and the application runs started in it, with the page of the current run."""

import unittest

from page import Page, close_app


class AppJourney(unittest.TestCase):
    harness = None
    session = app_run = page = None

    @classmethod
    def start_app(cls, env=None):
        """A new application process, once its frame has rendered."""
        cls.session, cls.app_run = cls.harness.start(env)
        cls.page = Page(cls.session)
        cls.page.wait_for_frame()

    @classmethod
    def stop_app(cls):
        """Closes the window as its close button does; returns the process's exit status."""
        status = close_app(cls.session, cls.app_run)
        cls.session = None
        return status

    @classmethod
    def tearDownClass(cls):
        if cls.session is not None:
            cls.stop_app()
        if cls.harness is not None:
            cls.harness.close()
