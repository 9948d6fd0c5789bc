"""A headless Chromium driven over its DevTools protocol, for the browser tests and benchmarks.

    with Site("build-web") as site, Browser() as browser:
        page = browser.page
        page.viewport(390, 844, mobile=True)
        page.open(site.url("?autoplay&seed=1&trace"))
        start = page.wait_trace(lambda e: e["ev"] == "start")

- Site serves a folder on a free 127.0.0.1 port from a thread of its own, with the MIME types a
  page with WebAssembly needs; it never caches, so a reload fetches everything again.
- Browser starts Debian's chromium (found on PATH, or the CHROMIUM setting) headless with a new
  profile folder of its own, reads the port it picked from the profile's DevToolsActivePort file
  and talks to the page's target over one websocket. Closing it ends the browser and removes the
  profile, and every helper process first. Browser(profile=...) reuses a profile folder the
  caller keeps (IndexedDB lives there).
- Page keeps every console line the page writes (console API calls, uncaught exceptions and the
  browser's own log entries), in order. Trace events are the console lines that begin "trace: ",
  parsed as JSON; a line that does not parse is an error, as the trace must be JSON Lines.
- Every wait has a bound, and a wait that runs out (or meets an uncaught exception) raises
  WaitError naming what was awaited with the page's last console lines, so a failing test says
  what the page did. The bounds only keep a
  broken page from hanging the run; nothing is judged by how long it took.
One thread talks to the browser; the site serves from its own.
"""
import base64
import functools
import http.server
import json
import os
import shutil
import signal
import socketserver
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket

TRACE_PREFIX = "trace: "
# Run before the page's own scripts. Counts the page's animation frames, beside the page's own
# loop; and can hold the page's loop still: once a console line containing `on` has been
# written, the first animation frame `after` ms later and all after it are put off until the
# hold is lifted, so the canvas keeps showing one frame while it is looked at.
PAGE_HOOKS = """window.__ccFrames = 0;
window.__ccHold = {on: null, after: 0, since: null, held: false};
(() => {
    const frame = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => frame(function step(time) {
        const hold = window.__ccHold;
        if (hold.since !== null && !hold.held && performance.now() - hold.since >= hold.after) hold.held = true;
        if (hold.held) frame(step);
        else callback(time);
    });
    const log = console.log.bind(console);
    console.log = (...args) => {
        const hold = window.__ccHold;
        if (hold.on && hold.since === null && String(args[0]).includes(hold.on)) hold.since = performance.now();
        log(...args);
    };
    (function count() { window.__ccFrames++; frame(count); })();
})();"""


class WaitError(AssertionError):
    pass


class Site:
    """A folder served on 127.0.0.1 (port 0: a free one) until closed."""

    TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
             ".html": "text/html"}

    def __init__(self, folder):
        if not os.path.isfile(os.path.join(folder, "index.html")):
            raise FileNotFoundError(f"{folder}/index.html is missing: build the page with scripts/web")
        self.folder = folder
        handler = functools.partial(_Handler, directory=folder)
        self._server = _Server(("127.0.0.1", 0), handler)
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def url(self, query=""):
        return f"http://127.0.0.1:{self._server.server_address[1]}/index.html{query}"

    def close(self):
        self._server.shutdown()
        self._server.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class _Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **Site.TYPES)

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


def chromium_path():
    path = os.environ.get("CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    if not path:
        raise FileNotFoundError("no chromium on PATH and no CHROMIUM setting: install Debian's chromium")
    return path


class Browser:
    """Headless chromium with one page; `profile` keeps its data folder (else a new temporary one)."""

    def __init__(self, profile=None, cpus=None):
        self._own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="cc-chromium-")
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        # --enable-unsafe-swiftshader: WebGL on the software rasteriser, as CI has no GPU.
        command = [chromium_path(), "--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                   "--enable-unsafe-swiftshader", f"--user-data-dir={self.profile}",
                   "--remote-debugging-port=0", "about:blank"]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        if cpus:
            command = ["taskset", "-c", cpus] + command
        self._log = tempfile.TemporaryFile()
        # A session of its own: closing ends the browser's helper processes with it, before its
        # profile folder is removed.
        self._process = subprocess.Popen(command, stdout=self._log, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            port = self._read_port(port_file)
            self.page = Page(self._page_socket(port))
        except BaseException:
            self.close()
            raise

    def _read_port(self, port_file, bound=30.0):
        end = time.monotonic() + bound
        while time.monotonic() < end:
            if self._process.poll() is not None:
                raise RuntimeError(f"chromium exited with status {self._process.returncode}: {self.output()}")
            try:
                with open(port_file) as f:
                    first = f.readline().strip()
                if first:
                    return int(first)
            except FileNotFoundError:
                pass
            time.sleep(0.05)
        raise WaitError(f"chromium wrote no {port_file} in {bound} s: {self.output()}")

    def _page_socket(self, port):
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as reply:
            targets = json.load(reply)
        pages = [t for t in targets if t.get("type") == "page"]
        if not pages:
            raise RuntimeError(f"chromium on port {port} has no page target: {targets}")
        return websocket.create_connection(pages[0]["webSocketDebuggerUrl"], suppress_origin=True)

    def output(self):
        """What chromium itself printed (its last 2000 characters)."""
        self._log.seek(0)
        return self._log.read().decode(errors="replace")[-2000:]

    def close(self):
        page = getattr(self, "page", None)
        if page:
            page.close()
        self._end_group(signal.SIGTERM)
        try:
            self._process.wait(10)
        except subprocess.TimeoutExpired:
            self._end_group(signal.SIGKILL)
            self._process.wait()
        end = time.monotonic() + 10
        while time.monotonic() < end and self._end_group(0):  # helpers still exiting
            time.sleep(0.05)
        self._log.close()
        if self._own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def _end_group(self, sig):
        """Sends sig to the browser's process group; whether any of it was still there."""
        try:
            os.killpg(self._process.pid, sig)
            return True
        except ProcessLookupError:
            return False

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Page:
    """One page target: commands, console lines, trace events and input."""

    def __init__(self, socket):
        self._socket = socket
        self._next_id = 0
        self._handlers = {}  # event method -> callable(params)
        self.lines = []  # (timestamp in ms since the epoch, text)
        self.trace = []  # parsed trace events, in order
        self.events = []  # other protocol events not handled, (method, params)
        for domain in ("Runtime", "Page", "Log"):
            self.send(f"{domain}.enable")
        self.on("Runtime.consoleAPICalled", self._console)
        self.on("Runtime.exceptionThrown", self._exception)
        self.on("Log.entryAdded", lambda p: self._line(p["entry"].get("timestamp", 0), "log: " + p["entry"]["text"]))
        self.send("Page.addScriptToEvaluateOnNewDocument", source=PAGE_HOOKS)

    def close(self):
        self._socket.close()

    # --- Protocol
    def on(self, method, handler):
        self._handlers[method] = handler

    def send(self, method, bound=60.0, **params):
        self._next_id += 1
        mine = self._next_id
        self._socket.send(json.dumps({"id": mine, "method": method, "params": params}))
        end = time.monotonic() + bound
        while True:
            message = self._receive(end, f"the answer to {method}")
            if message.get("id") == mine:
                if "error" in message:
                    raise RuntimeError(f"{method} failed: {message['error']}")
                return message.get("result", {})

    def pump(self, seconds):
        """Handles what arrives for that long (the page goes on running meanwhile)."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self._socket.settimeout(max(0.001, end - time.monotonic()))
            try:
                self._dispatch(json.loads(self._socket.recv()))
            except websocket.WebSocketTimeoutException:
                return

    def _receive(self, end, what):
        while True:
            left = end - time.monotonic()
            if left <= 0:
                self._fail(f"no {what}")
            self._socket.settimeout(left)
            try:
                message = json.loads(self._socket.recv())
            except websocket.WebSocketTimeoutException:
                continue
            if "method" in message:
                self._dispatch(message)
                continue
            return message

    def _dispatch(self, message):
        method = message.get("method")
        if method is None:
            return
        handler = self._handlers.get(method)
        if handler:
            handler(message.get("params", {}))
        else:
            self.events.append((method, message.get("params", {})))

    # --- Console and trace
    def _console(self, params):
        text = " ".join(_argument_text(a) for a in params.get("args", []))
        self._line(params.get("timestamp", 0), text)

    def _exception(self, params):
        details = params["exceptionDetails"]
        text = details.get("exception", {}).get("description") or details.get("text", "")
        self._line(params.get("timestamp", 0), "uncaught: " + text)

    def _line(self, stamp, text):
        self.lines.append((stamp, text))
        if text.startswith(TRACE_PREFIX):
            try:
                event = json.loads(text[len(TRACE_PREFIX):])
            except json.JSONDecodeError as e:
                raise AssertionError(f"a trace line is not JSON ({e}): {text[:300]}")
            event["_stamp"] = stamp
            self.trace.append(event)

    def last_lines(self, count=25):
        return "\n".join(text[:300] for _, text in self.lines[-count:])

    def _fail(self, what):
        raise WaitError(f"{what}; the page's last console lines:\n{self.last_lines()}")

    def wait(self, condition, what, bound=60.0):
        """Pumps events until condition() is true (its value is returned). An uncaught exception
        in the page ends the wait at once: the game does not go on after one."""
        end = time.monotonic() + bound
        seen = len(self.lines)
        while True:
            value = condition()
            if value:
                return value
            if any(text.startswith("uncaught: ") for _, text in self.lines[seen:]):
                self._fail(f"an uncaught exception while waiting for {what}")
            if time.monotonic() >= end:
                self._fail(f"waited {bound} s for {what}")
            self.pump(min(0.05, max(0.0, end - time.monotonic())))

    def wait_trace(self, match, what, after=0, bound=60.0):
        """The first trace event from index `after` on that matches."""

        def found():
            return next((e for e in self.trace[after:] if match(e)), None)

        return self.wait(found, what, bound)

    def animation_frames(self):
        """The animation frames the page has had since it was loaded."""
        return self.evaluate("window.__ccFrames") or 0

    def wait_frames(self, count):
        """Lets `count` animation frames pass (the game draws one in each)."""
        target = self.animation_frames() + count
        self.wait(lambda: self.animation_frames() >= target, f"animation frame {target}")

    # --- Page
    def viewport(self, width, height, mobile=True, scale=3):
        orientation = {"type": "portraitPrimary" if height >= width else "landscapePrimary",
                       "angle": 0 if height >= width else 90}
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=mobile, screenOrientation=orientation)
        self.send("Emulation.setTouchEmulationEnabled", enabled=mobile, maxTouchPoints=5 if mobile else 1)

    def open(self, url):
        self.lines.clear()
        self.trace.clear()
        self.send("Page.navigate", url=url)

    def reload(self):
        self.lines.clear()
        self.trace.clear()
        self.send("Page.reload", ignoreCache=True)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression!r} threw: {result['exceptionDetails']}")
        return result["result"].get("value")

    def hold_after(self, text, after_ms):
        """The page's loop stops `after_ms` after its next console line containing `text`."""
        self.evaluate(f"window.__ccHold = {{on: {json.dumps(text)}, after: {after_ms}, since: null, held: false}}")

    def wait_held(self, what):
        self.wait(lambda: self.evaluate("window.__ccHold.held"), f"the page held after {what}")

    def release(self):
        self.evaluate("window.__ccHold = {on: null, after: 0, since: null, held: false}")

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def touch(self, x, y):
        """A finger pressed and lifted at (x, y) CSS pixels, as the touch screen delivers it."""
        point = [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        self.pump(0.1)
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def set_visible(self, visible):
        """The page's visibility as a tab switch reports it: document.hidden and visibilityState
        are set and a visibilitychange event dispatched to the document."""
        state = "visible" if visible else "hidden"
        self.evaluate(f"""(() => {{
            Object.defineProperty(document, 'visibilityState', {{configurable: true, get: () => '{state}'}});
            Object.defineProperty(document, 'hidden', {{configurable: true, get: () => {str(not visible).lower()}}});
            document.dispatchEvent(new Event('visibilitychange'));
        }})()""")


def _argument_text(argument):
    if "value" in argument:
        value = argument["value"]
        return value if isinstance(value, str) else json.dumps(value)
    return argument.get("description", argument.get("type", ""))
