"""The browser build in a real headless Chromium, at a phone's two orientations with touch.

    python3 -m unittest discover -s tests/web -v        (after scripts/web; or scripts/test --web)

The page is build-web/ (CC_BUILD_WEB names another folder), served from 127.0.0.1. Each
viewport runs three visits, set up once per orientation and judged by the tests below:
  bot     ?autoplay&seed=1&trace: the assets' download is held until the loading bar has been
          seen; the bot presses the start button (its trace click names the button's screen
          rectangle), plays level 1; the page is hidden in play and shown again; the level
          ends in success.
  finger  ?seed=1&trace in the same browser profile: the start screen waits for a finger; the
          phone is turned and back; a touch at the centre of the rectangle the bot pressed
          starts level 1 (its task screen comes up); a reload then reads the same device
          identifier from the persistent store.
  stranger a new browser profile: the store is empty, so the device identifier is new.
Screenshots of the loading bar, the start screen (and turned), a level, its task screen and the
result screen go to build-web/screenshots/NAME-WIDTHxHEIGHT.png, to be looked at. The page's
loop is held still for the result screen's shot, which the bot would leave otherwise.
"""
import os
import shutil
import tempfile
import unittest

from browser import Browser, Site

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SITE = os.environ.get("CC_BUILD_WEB", os.path.join(ROOT, "build-web"))
SHOTS = os.path.join(SITE, "screenshots")
SCALE = 3  # device pixels per CSS pixel, as on a current phone
# What the page shows while the assets arrive: a progress element, or an element named for it.
LOADING_BAR = "progress, #loading, #progress, .loading, [role=progressbar]"


def is_panel(event, op, name):
    return event["ev"] == "panel" and event.get("op") == op and event.get("path", "").endswith("/" + name)


def is_level(event, op, state=None, number=1):
    return (event["ev"] == "level" and event.get("op") == op and event.get("number") == number
            and (state is None or event.get("state") == state))


def layout(page):
    """The window's size and pixel ratio, the canvas's pixels and its place in the window."""
    return page.evaluate("""(() => {
        const c = document.querySelector('canvas');
        const box = c.getBoundingClientRect();
        return {window: [innerWidth, innerHeight], ratio: devicePixelRatio, canvas: [c.width, c.height],
                box: [box.left, box.top, box.width, box.height]};
    })()""")


def index_of(trace, match, after=0):
    return next((i for i, e in enumerate(trace) if i >= after and match(e)), -1)


class Visit:
    """What a test reads of one visit: its trace, its console lines and what was measured on the way."""

    def __init__(self, page):
        self.trace = list(page.trace)
        self.lines = list(page.lines)
        self.notes = {}

    def find(self, match, after=0):
        return index_of(self.trace, match, after)


class PhoneViewport:
    """The visits at one viewport; subclasses name the size."""

    WIDTH = HEIGHT = 0

    @classmethod
    def shot(cls, page, name):
        return page.screenshot(os.path.join(SHOTS, f"{name}-{cls.WIDTH}x{cls.HEIGHT}.png"))

    @classmethod
    def setUpClass(cls):
        cls.site = Site(SITE)
        cls.profile = tempfile.mkdtemp(prefix="cc-web-profile-")
        try:
            with Browser(profile=cls.profile) as browser:
                page = browser.page
                page.viewport(cls.WIDTH, cls.HEIGHT, mobile=True, scale=SCALE)
                cls.bot = cls.visit_with_the_bot(page)
                cls.finger = cls.visit_with_a_finger(page)
            with Browser() as browser:
                page = browser.page
                page.viewport(cls.WIDTH, cls.HEIGHT, mobile=True, scale=SCALE)
                page.open(cls.site.url("?trace"))
                page.wait_trace(lambda e: e["ev"] == "start", "the start event")
                cls.stranger = Visit(page)
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.site.close()
        shutil.rmtree(cls.profile, ignore_errors=True)

    @classmethod
    def visit_with_the_bot(cls, page):
        held = []
        page.on("Fetch.requestPaused", held.append)
        page.send("Fetch.enable", patterns=[{"urlPattern": "*.data", "requestStage": "Request"}])
        page.open(cls.site.url("?autoplay&seed=1&trace"))
        page.wait(lambda: held, "the request for the packed assets")
        notes = {"bar while loading": page.evaluate(f"""(() => {{
            const bar = document.querySelector('{LOADING_BAR}');
            if (!bar) return null;
            const box = bar.getBoundingClientRect();
            return getComputedStyle(bar).visibility !== 'hidden' && box.width > 0 && box.height > 0;
        }})()""")}
        cls.shot(page, "loading")
        page.send("Fetch.continueRequest", requestId=held[0]["requestId"])
        page.send("Fetch.disable")

        page.wait_trace(lambda e: is_panel(e, "push", "Panel-Start"), "the start screen")
        page.wait_frames(2)
        notes["layout"] = layout(page)
        notes["bar after"] = page.evaluate(f"""(() => {{
            const bar = document.querySelector('{LOADING_BAR}');
            return !!bar && bar.getBoundingClientRect().width > 0 && getComputedStyle(bar).visibility !== 'hidden';
        }})()""")

        page.wait_trace(lambda e: is_level(e, "enter"), "level 1 entered by the bot")
        page.wait_trace(lambda e: is_panel(e, "pop", "Panel-Task"), "the task screen closed by the bot")
        # A second into play (the level runs on the clock, however slow the frames): well
        # before the bot can have won it.
        page.pump(1.0)
        page.wait_frames(2)
        cls.shot(page, "level")
        # Hidden and shown again at once: the page's own animation frames go on while its
        # visibility is overridden, and the bot would otherwise close the pause screen in hiding.
        mark = len(page.trace)
        page.set_visible(False)
        page.wait_trace(lambda e: e["ev"] == "lifecycle" and e.get("event") == "background", "the background event",
                        after=mark)
        page.wait_trace(lambda e: is_panel(e, "push", "Panel-Pause"), "the pause screen", after=mark)
        # The bot reads the result screen for a while before it presses on; the page is held
        # still within that while (after the screen's entrance) for the screenshot.
        page.hold_after('"state":"SUCCESS"', 250)
        page.set_visible(True)
        page.wait_trace(lambda e: e["ev"] == "lifecycle" and e.get("event") == "foreground", "the foreground event",
                        after=mark)
        page.wait_trace(lambda e: is_level(e, "state", "SUCCESS"), "level 1 won", bound=120)
        result = page.wait_trace(lambda e: e["ev"] == "panel" and e.get("op") == "push", "the result screen",
                                 after=index_of(page.trace, lambda e: is_level(e, "state", "SUCCESS")))
        notes["result panel"] = result["path"]
        page.wait_held("the success")
        cls.shot(page, "result")
        page.release()
        visit = Visit(page)
        visit.notes = notes
        return visit

    @classmethod
    def visit_with_a_finger(cls, page):
        bot = cls.bot
        page.open(cls.site.url("?seed=1&trace"))
        page.wait_trace(lambda e: is_panel(e, "push", "Panel-Start"), "the start screen")
        page.wait_frames(30)
        cls.shot(page, "start")
        # The phone turned and back: the canvas follows the window.
        visit_notes = {}
        page.viewport(cls.HEIGHT, cls.WIDTH, mobile=True, scale=SCALE)
        page.wait_frames(10)
        visit_notes["turned"] = layout(page)
        page.screenshot(os.path.join(SHOTS, f"start-turned-{cls.WIDTH}x{cls.HEIGHT}-to-{cls.HEIGHT}x{cls.WIDTH}.png"))
        page.viewport(cls.WIDTH, cls.HEIGHT, mobile=True, scale=SCALE)
        page.wait_frames(10)
        visit_notes["turned back"] = layout(page)
        press = next((e for e in bot.trace if e["ev"] == "click" and e.get("button") == "Button-StartGame"), None)
        if press and "rect" in press:
            x, y, w, h = press["rect"]
            at = page.evaluate(f"""(() => {{
                const c = document.querySelector('canvas'), box = c.getBoundingClientRect();
                return [box.left + {x + w / 2} * box.width / c.width, box.top + {y + h / 2} * box.height / c.height];
            }})()""")
            visit_notes["touch at"] = at
            mark = len(page.trace)
            page.touch(*at)
            page.wait_trace(lambda e: is_level(e, "enter"), "level 1 entered by the touch", after=mark)
            page.wait_trace(lambda e: is_panel(e, "push", "Panel-Task"), "the level's task screen", after=mark)
            page.wait_frames(30)
            cls.shot(page, "task")
        visit = Visit(page)
        visit.notes = visit_notes
        page.reload()
        page.wait_trace(lambda e: e["ev"] == "start", "the start event after the reload")
        visit.reloaded = Visit(page)
        return visit

    # --- The tests
    def test_the_loading_bar_shows_until_the_assets_arrive(self):
        self.assertTrue(self.bot.notes["bar while loading"],
                        f"no visible loading bar ({LOADING_BAR}) while the assets were held back")
        self.assertFalse(self.bot.notes["bar after"], "the loading bar is still up on the start screen")

    def test_the_canvas_fills_the_window_at_the_device_pixel_ratio(self):
        layout = self.bot.notes["layout"]
        self.assertEqual(layout["window"], [self.WIDTH, self.HEIGHT], "the page's layout width is not the device's")
        self.assertEqual(layout["ratio"], SCALE)
        self.assertEqual(layout["box"], [0, 0, self.WIDTH, self.HEIGHT], "the canvas does not cover the window")
        self.assertEqual(layout["canvas"], [self.WIDTH * SCALE, self.HEIGHT * SCALE],
                         "the canvas is not drawn at the device's pixels")
        start = self.bot.trace[self.bot.find(lambda e: e["ev"] == "start")]
        self.assertEqual(start.get("size"), layout["canvas"], "the game's screen is not the canvas")

    def test_the_canvas_follows_a_turn_of_the_phone(self):
        turned = self.finger.notes["turned"]
        self.assertEqual(turned["window"], [self.HEIGHT, self.WIDTH])
        self.assertEqual(turned["box"], [0, 0, self.HEIGHT, self.WIDTH], "the canvas does not cover the turned window")
        self.assertEqual(turned["canvas"], [self.HEIGHT * SCALE, self.WIDTH * SCALE])
        self.assertEqual(self.finger.notes["turned back"]["canvas"], [self.WIDTH * SCALE, self.HEIGHT * SCALE])

    def test_the_bot_plays_level_1_to_a_success(self):
        story = [e.get("op") if e.get("op") != "state" else e.get("state")
                 for e in self.bot.trace if e["ev"] == "level" and e.get("number") == 1]
        self.assertIn("enter", story)
        self.assertIn("SUCCESS", story[story.index("enter"):], story)
        self.assertNotIn("FAILURE", story)
        self.assertTrue(self.bot.notes["result panel"])

    def test_hiding_the_page_pauses_the_level_and_showing_it_lets_it_resume(self):
        t = self.bot.trace
        hidden = self.bot.find(lambda e: e["ev"] == "lifecycle" and e.get("event") == "background")
        shown = self.bot.find(lambda e: e["ev"] == "lifecycle" and e.get("event") == "foreground", hidden)
        paused = self.bot.find(lambda e: is_panel(e, "push", "Panel-Pause"), hidden)
        resumed = self.bot.find(lambda e: is_panel(e, "pop", "Panel-Pause"), shown)
        won = self.bot.find(lambda e: is_level(e, "state", "SUCCESS"))
        entered = self.bot.find(lambda e: is_level(e, "enter"))
        self.assertTrue(0 <= entered < hidden, "the page was hidden outside the level")
        self.assertGreaterEqual(paused, 0, "hiding the page did not pause the level")
        self.assertEqual(t[paused]["f"], t[hidden]["f"], "the pause screen came up later than the background")
        self.assertLess(paused, shown)
        self.assertTrue(0 <= shown < resumed < won, "the level did not resume after the page was shown again")

    def test_a_touch_on_the_start_button_starts_level_1(self):
        press = next((e for e in self.bot.trace if e["ev"] == "click" and e.get("button") == "Button-StartGame"), None)
        self.assertIsNotNone(press, "the bot did not press the start button")
        self.assertIn("rect", press, "the bot's click does not say where the button is")
        self.assertIn("touch at", self.finger.notes)
        self.assertGreaterEqual(self.finger.find(lambda e: is_level(e, "enter")), 0)
        self.assertGreaterEqual(self.finger.find(lambda e: is_panel(e, "push", "Panel-Task")), 0)

    def test_the_device_identifier_survives_a_reload_and_is_new_for_a_new_profile(self):
        def device(visit):
            return visit.trace[visit.find(lambda e: e["ev"] == "start")].get("device")

        first = device(self.bot)
        self.assertTrue(first, "the start event has no device identifier")
        self.assertEqual(device(self.finger), first, "a second visit in the same profile has another device")
        self.assertEqual(device(self.finger.reloaded), first, "the reload lost the device identifier")
        self.assertTrue(device(self.stranger))
        self.assertNotEqual(device(self.stranger), first, "a new profile reused another profile's device")

    def test_no_errors_on_the_way(self):
        for name, visit in (("bot", self.bot), ("finger", self.finger)):
            errors = [text for _, text in visit.lines if text.startswith("uncaught: ")]
            self.assertEqual(errors, [], name)


class Portrait(PhoneViewport, unittest.TestCase):
    WIDTH, HEIGHT = 390, 844


class Landscape(PhoneViewport, unittest.TestCase):
    WIDTH, HEIGHT = 844, 390


if __name__ == "__main__":
    unittest.main()
