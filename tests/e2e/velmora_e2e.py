"""Whole-program test harness.

Each test module gets one X server (Xvfb) with a real window manager (openbox). Each test starts a
built program as a separate process in a temporary working folder with its own base.mdb, types
and clicks with real X input events (xdotool, through XTEST), and learns where widgets are from the
test-only probe plugin loaded into the program (QT_QPA_GENERIC_PLUGINS=velmoraprobe), which
answers over a local socket. Nothing is ever set by calling a widget; every wait is on a condition.

Environment (ctest sets it): VELMORA_BUILD (the build tree), VELMORA_EDITION (1.0, 0.9, 0.8, 0.7),
VELMORA_E2E_OUT (where screenshots of failed cases go).
"""
import ctypes
import json
import os
import shutil
import signal
import socket
import sqlite3
import subprocess
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.environ.get("VELMORA_BUILD", os.path.join(HERE, "..", "..", "build"))
EDITION = os.environ.get("VELMORA_EDITION", "1.0")
OUT = os.environ.get("VELMORA_E2E_OUT", os.path.join(BUILD, "tests", "e2e", "out"))
SCREEN = (1600, 1000)
TIMEOUT = 15.0  # the longest any single condition may take to come true

# Editions that keep the window layout in size.ini.
LAYOUT_EDITIONS = ("2.0", "1.0")


class Timeout(AssertionError):
    pass


class Missing(AssertionError, LookupError):
    """A column, row or cell that is not there (yet): a wait goes on waiting for it."""


def wait_for(condition, what, timeout=TIMEOUT, interval=0.02):
    """Polls `condition` until it returns a true value, and returns that value."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except (LookupError, TypeError, ValueError) as e:  # the state is not there yet
            last_error = e
        if time.monotonic() > deadline:
            what = what() if callable(what) else what  # a description of the state seen last
            raise Timeout("timed out waiting for %s%s" % (what, " (%r)" % last_error if last_error else ""))
        time.sleep(interval)


current_test = "e2e"  # names the screenshots of failures
_shots = 0


def _end_with_the_test():
    """Runs in each child before exec: the child gets SIGTERM when the test process dies (a ctest
    timeout kills only the test), so no X server or program is left behind."""
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def center(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


# --------------------------------------------------------------------------------------------------
# The X server and the window manager


class Display:
    def __init__(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % SCREEN,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=_end_with_the_test)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("WAYLAND_DISPLAY", None)
        # A Russian layout in the second group: xdotool then types Cyrillic by switching groups.
        # Without it, it remaps a spare key for each letter and undoes that at once, and the
        # program may read the key after the undo (letters get lost). Set before the window
        # manager starts: openbox takes up a new keymap's key bindings (Alt+F4) only some time later.
        subprocess.run(["setxkbmap", "-layout", "us,ru"], env=self.env, check=True)
        # openbox with Debian's default configuration (Clearlooks, close box at the right of the
        # title bar, Alt+F4 closes), never a configuration of the user running the tests.
        self.config_home = tempfile.mkdtemp(prefix="velmora-e2e-xdg-")
        # It runs its --startup command once it has set up everything, key bindings included (the
        # window manager's own mark on the root window comes before those).
        ready = os.path.join(self.config_home, "ready")
        self.wm = subprocess.Popen(["openbox", "--startup", "touch " + ready],
                                   env=dict(self.env, XDG_CONFIG_HOME=self.config_home),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   preexec_fn=_end_with_the_test)
        wait_for(lambda: os.path.exists(ready), "openbox to manage the screen")

    def geometry(self, window_id):
        """Where the X server has a window: [x, y, width, height] on the screen, or None while it
        is not viewable or not yet inside the window manager's frame."""
        out = subprocess.run(["xwininfo", "-id", str(window_id)], env=self.env, capture_output=True,
                             text=True).stdout
        info = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
        if info.get("Map State", "").strip() != "IsViewable" or int(info["Relative upper-left Y"]) <= 0:
            return None
        return [int(info[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]

    def frame(self, window_id):
        """The outer rectangle of a window with the window manager's frame, from the frame extents
        the window manager announces."""
        client = self.geometry(window_id)
        out = subprocess.run(["xprop", "-id", str(window_id), "_NET_FRAME_EXTENTS"], env=self.env,
                             capture_output=True, text=True).stdout
        if client is None or "=" not in out:
            return None
        left, right, top, bottom = (int(v) for v in out.split("=", 1)[1].split(","))
        x, y, w, h = client
        return [x - left, y - top, w + left + right, h + top + bottom]

    def active_window(self):
        """The window the window manager has made active (it gets the keys, Alt+F4 included)."""
        out = subprocess.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], env=self.env, capture_output=True,
                             text=True).stdout
        try:
            return int(out.rsplit("#", 1)[1].split(",")[0].strip(), 16)
        except (IndexError, ValueError):
            return None

    def pointer(self):
        out = subprocess.run(["xdotool", "getmouselocation", "--shell"], env=self.env, capture_output=True,
                             text=True).stdout
        info = dict(line.split("=", 1) for line in out.split())
        return int(info["X"]), int(info["Y"])

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=True,
                       stdout=subprocess.DEVNULL)

    def close(self):
        for p in (self.wm, self.xvfb):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
        shutil.rmtree(self.config_home, ignore_errors=True)


# --------------------------------------------------------------------------------------------------
# The program under test


def program_path(edition=None):
    return os.path.join(BUILD, "editions", "velmora-" + (edition or EDITION))


def new_base(path, empty=False):
    """A fresh base.mdb with the starter data (or only the tables)."""
    args = [os.path.join(BUILD, "data", "velmora-newbase")] + (["--empty"] if empty else []) + [path]
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


class App:
    """One run of a program: a process, its probe connection and the input it receives."""

    def __init__(self, display, workdir, edition=None, locale="ru_RU.UTF-8", scratch=None, user=None):
        """`scratch`: the folder for the probe socket and the program's stderr (default: the working
        folder; another one where that is read-only). `user`: a uid to run the program as, so that
        file permissions apply to it also when the tests run as root."""
        self.display = display
        self.workdir = workdir
        self.edition = edition or EDITION
        scratch = scratch or workdir
        self.socket_path = os.path.join(scratch, ".probe-%d" % id(self))
        env = dict(display.env)
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_PLUGIN_PATH": os.path.join(BUILD, "tests", "e2e", "plugins"),
            "QT_QPA_GENERIC_PLUGINS": "velmoraprobe",
            "VELMORA_PROBE_SOCKET": self.socket_path,
            "LANG": locale, "LC_ALL": locale, "LANGUAGE": "",
            "QT_ACCESSIBILITY": "0", "NO_AT_BRIDGE": "1",
        })
        env.pop("QT_QPA_PLATFORMTHEME", None)
        self.stderr_path = os.path.join(scratch, ".stderr-%d" % id(self))
        self._stderr = open(self.stderr_path, "wb")

        def child():
            _end_with_the_test()
            if user is not None:
                os.setgroups([])
                os.setgid(user)
                os.setuid(user)
        if user is not None:
            env["HOME"] = scratch
        self.process = subprocess.Popen([program_path(self.edition)], cwd=workdir, env=env,
                                        stdout=subprocess.DEVNULL, stderr=self._stderr,
                                        preexec_fn=child)
        self._sock = None
        self._buffer = b""
        self._settled = {}  # window name -> (geometry, since when)
        wait_for(self._connect, "the program's probe socket")

    # --- probe -----------------------------------------------------------------------------------

    def _connect(self):
        if self.process.poll() is not None:
            raise AssertionError("the program ended at start-up with exit code %d" % self.process.returncode)
        if not os.path.exists(self.socket_path):
            return False
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            s.connect(self.socket_path)
        except OSError:
            s.close()
            return False
        s.settimeout(TIMEOUT)
        self._sock = s
        return True

    def query(self, cmd, **args):
        if self.process.poll() is not None:
            raise AssertionError("the program has ended (exit code %d)" % self.process.returncode)
        args["cmd"] = cmd
        self._sock.sendall(json.dumps(args).encode() + b"\n")
        while b"\n" not in self._buffer:
            chunk = self._sock.recv(1 << 16)
            if not chunk:
                raise AssertionError("the program closed the probe connection (it has ended?)")
            self._buffer += chunk
        line, self._buffer = self._buffer.split(b"\n", 1)
        return json.loads(line)

    def windows(self):
        return {w["name"]: w for w in self.query("windows")["windows"]}

    def widget(self, path):
        return self.query("widget", path=path)

    def grid(self, path):
        g = self.query("grid", path=path)
        if not g.get("found"):
            raise AssertionError("no grid " + path)
        return g

    def dialogs(self):
        return self.query("dialogs")

    def focus(self):
        return self.query("focus")

    def screenshot(self, file):
        return self.query("shot", file=file).get("ok")

    # --- waiting ---------------------------------------------------------------------------------

    def wait(self, condition, what, timeout=TIMEOUT):
        try:
            return wait_for(condition, what, timeout)
        except Timeout as e:
            shot = self._failure_shot()
            raise Timeout("%s\nscreenshot: %s" % (e, shot)) if shot else e

    def _failure_shot(self):
        """A picture of the screen at the moment a wait failed, in VELMORA_E2E_OUT."""
        if not self.running():
            return None
        os.makedirs(OUT, exist_ok=True)
        global _shots
        _shots += 1
        path = os.path.join(OUT, "%s-%s-%d.png" % (current_test, self.edition, _shots))
        try:
            return path if self.screenshot(path) else None
        except (OSError, AssertionError):
            return None

    def wait_window(self, name, timeout=TIMEOUT):
        """Waits until the window is shown, framed by the window manager, and active."""
        seen = {}
        def shown():
            windows = self.windows()
            seen["windows"] = {n: (w["active"], w["frame"], w["client"]) for n, w in windows.items()}
            w = windows.get(name)
            if not w:
                self._settled.pop(name, None)  # shown anew: it settles anew
            if not (w and w["active"]):
                return None
            # Placed: the X server has the window where the program thinks it is, the window
            # manager agrees that it is the active window, and it has kept its place and size for a
            # moment (a window may still be resized right after it is shown; a loaded machine
            # makes that later).
            if self.display.geometry(w["winid"]) != w["client"] or self.display.active_window() != int(w["winid"]):
                self._settled.pop(name, None)
                return None
            since = self._settled.get(name)
            if not since or since[0] != w["client"]:
                self._settled[name] = (w["client"], time.monotonic())
                return None
            return w if time.monotonic() - since[1] >= self.SETTLE else None
        return self.wait(shown, lambda: "window %s to be shown and active (windows: active, frame, client: %r)"
                         % (name, seen), timeout)

    def wait_window_gone(self, name, timeout=TIMEOUT):
        self._settled.pop(name, None)  # when it is shown again, it settles anew
        self.wait(lambda: name not in self.windows(),
                  lambda: "window %s to close (active per the window manager: %s, focus: %s, windows: %r)" % (
                      name, self.display.active_window(), self.focus().get("path"),
                      {n: (w["winid"], w["active"]) for n, w in self.windows().items()}), timeout)

    def wait_text(self, path, text, timeout=TIMEOUT):
        return self.wait(lambda: self.widget(path).get("text") == text,
                         lambda: "%s to show %r (shows %r)" % (path, text, self.widget(path).get("text")), timeout)

    def wait_box(self, timeout=TIMEOUT):
        """Waits for a message box and returns it (title, text, buttons)."""
        return self.wait(lambda: next((b for b in self.dialogs()["boxes"] if b["active"]), None),
                         "a message box", timeout)

    def wait_no_box(self, timeout=TIMEOUT):
        self.wait(lambda: not self.dialogs()["boxes"], "the message box to close", timeout)

    def exit_code(self, timeout=TIMEOUT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Timeout("the program did not end")

    def running(self):
        return self.process.poll() is None

    # --- input -----------------------------------------------------------------------------------

    # How long a window must keep its place and size before it counts as placed.
    SETTLE = 0.15

    # Two presses at one spot closer together than this are one double click to the program
    # (Qt's default interval is 400 ms), as they would be for a person.
    DOUBLE_CLICK_GAP = 0.6

    def click_at(self, x, y, button=1, repeat=1, in_program=True):
        """Clicks a point of the screen. A click into the program's own windows (in_program) returns
        once the program has received the press, whatever the load on the machine."""
        # A single click where the last one was waits out the double-click interval, counted from
        # when the program received the last one, so that it is not taken as the second half of a
        # double click (a double click in the working solution removes the line).
        last = getattr(self, "_last_click", None)
        if last and last[0] == (x, y, button):
            wait_for(lambda: time.monotonic() - last[1] > self.DOUBLE_CLICK_GAP, "the double-click interval")
        presses = self.query("keys")["presses"] if in_program else 0
        # --sync waits for the pointer to arrive, and would wait in vain when it is there already.
        if self.display.pointer() != (x, y):
            self.display.xdotool("mousemove", "--sync", x, y)
        args = ["click"] + (["--repeat", repeat, "--delay", 60] if repeat > 1 else []) + [button]
        self.display.xdotool(*args)
        if in_program:
            wait_for(lambda: self.query("keys")["presses"] >= presses + repeat, "the program to receive the click")
        self._last_click = ((x, y, button), time.monotonic())

    def click(self, path, button=1, repeat=1):
        """Clicks the middle of a widget once it is visible, enabled, and in the active window (the
        one in front, placed by the window manager)."""
        def ready():
            w = self.widget(path)
            return w if w.get("found") and w["visible"] and w["enabled"] and w["window"]["active"] else None
        w = self.wait(ready, "%s to be visible and enabled in the active window" % path)
        self.click_at(*center(w["rect"]), button=button, repeat=repeat)
        return w

    def column(self, grid_path, caption):
        g = self.grid(grid_path)
        for c in g["columns"]:
            if c["caption"] == caption and not c["hidden"]:
                return c["index"]
        raise Missing("grid %s has no column %r (has %r)" % (
            grid_path, caption, [c["caption"] for c in g["columns"] if not c["hidden"]]))

    def row_of(self, grid_path, caption, text):
        col = self.column(grid_path, caption)
        rows = self.grid(grid_path)["rows"]
        for i, r in enumerate(rows):
            if r[col] == text:
                return i
        raise Missing("grid %s has no row with %s = %r" % (grid_path, caption, text))

    def cell_text(self, grid_path, row, caption):
        return self.grid(grid_path)["rows"][row][self.column(grid_path, caption)]

    def column_texts(self, grid_path, caption):
        col = self.column(grid_path, caption)
        return [r[col] for r in self.grid(grid_path)["rows"]]

    def click_cell(self, grid_path, row, caption, button=1, repeat=1):
        col = self.column(grid_path, caption)
        cell = self.query("cell", path=grid_path, row=row, col=col)
        if not cell.get("found") or not cell["shown"]:
            raise AssertionError("cell %d/%r of %s is not on screen" % (row, caption, grid_path))
        self.click_at(*center(cell["rect"]), button=button, repeat=repeat)

    def click_header(self, grid_path, caption):
        col = self.column(grid_path, caption)
        h = self.query("header", path=grid_path, col=col)
        self.click_at(*center(h["rect"]))

    def header_indicator(self, grid_path, caption):
        return self.query("header", path=grid_path, col=self.column(grid_path, caption))["indicator"]

    def type(self, text):
        """Types text key by key (Cyrillic and both decimal separators included)."""
        self.display.xdotool("type", "--delay", 15, "--", text)

    def key(self, *keys):
        self.display.xdotool("key", "--delay", 30, *keys)

    def edit_cell(self, grid_path, row, caption, text, confirm="Return"):
        """Opens a cell's editor the way a person does (click the cell, then F2), replaces the text
        and confirms it."""
        self.click_cell(grid_path, row, caption)
        col = self.column(grid_path, caption)
        self.wait(lambda: (lambda g: g["currentRow"] == row and g["currentColumn"] == col)(self.grid(grid_path)),
                  "the cell %d/%s to be current" % (row, caption))
        self.key("F2")
        self.wait(lambda: self.grid(grid_path)["editing"], "the cell editor of %s to open" % grid_path)
        self.key("ctrl+a")
        self.type(text)
        self.wait(lambda: self.grid(grid_path).get("editorText", "").replace(" ", "") == text.replace(" ", ""),
                  lambda: "the editor to show %r (shows %r)" % (text, self.grid(grid_path).get("editorText")))
        if confirm:
            self.key(confirm)

    def pick(self, text):
        """Clicks an item of the drop-down list that is open."""
        def item():
            for lst in self.dialogs()["lists"]:
                for it in lst["items"]:
                    if it["text"] == text and it["shown"]:
                        return it
            return None
        it = self.wait(item, "a drop-down list with the item %r" % text)
        self.click_at(*center(it["rect"]))
        self.wait(lambda: not self.dialogs()["lists"], "the drop-down list to close")

    def choose_menu(self, text):
        """Clicks an item of the context menu that is open."""
        def action():
            for menu in self.dialogs()["menus"]:
                for a in menu["actions"]:
                    if a["text"] == text and a["enabled"]:
                        return a
            return None
        a = self.wait(action, "a context menu with the item %r" % text)
        self.click_at(*center(a["rect"]))

    def answer_box(self, button_text):
        box = self.wait_box()
        for b in box["buttons"]:
            if b["text"].replace("&", "") == button_text:
                self.click_at(*center(b["rect"]))
                return box
        raise AssertionError("the message box %r has no button %r" % (box, button_text))

    # --- windows ---------------------------------------------------------------------------------

    def activate(self, name):
        """Brings a window to the front as a click on its task bar entry would."""
        w = self.windows().get(name)
        if w is None:
            raise AssertionError("window %s is not shown" % name)
        if not w["active"]:
            self.display.xdotool("windowactivate", w["winid"])
        return self.wait_window(name)

    def close_box(self, name):
        """Clicks the window manager's close box of a window (top right of its title bar)."""
        w = self.activate(name)
        fx, fy, fw, fh = self.display.frame(w["winid"])
        cx, cy, cw, ch = w["client"]
        title = cy - fy
        border = (fx + fw) - (cx + cw)
        self.click_at(fx + fw - border - title // 2 - 1, fy + title // 2, in_program=False)

    def maximize_box(self, name):
        """Clicks the window manager's maximize box of a window, the one left of the close box
        (the theme puts one button per title-bar height less four pixels of padding)."""
        w = self.activate(name)
        fx, fy, fw, fh = self.display.frame(w["winid"])
        cx, cy, cw, ch = w["client"]
        title = cy - fy
        border = (fx + fw) - (cx + cw)
        self.click_at(fx + fw - border - title // 2 - 1 - (title - 4), fy + title // 2, in_program=False)

    def drag(self, start, end):
        """Presses the left button at one point of the screen, moves to another by way of a point
        close to the first (the window manager begins a drag only on a motion after the press)
        and lets go."""
        x, y = start
        if self.display.pointer() != (x, y):  # --sync would wait in vain
            self.display.xdotool("mousemove", "--sync", x, y)
        self.display.xdotool("mousedown", 1)
        for point in ((x + (end[0] > x) * 2 - 1, y + (end[1] > y) * 2 - 1), end):
            self.display.xdotool("mousemove", "--sync", *point)
        self.display.xdotool("mouseup", 1)

    def alt_f4(self, name):
        """Presses Alt+F4 in a window. Now and then openbox lets the first Alt+F4 after a window
        was shown through to the program instead of closing the window; the probe sees the key
        arrive, and then it is pressed again (the program must never get it at all)."""
        for _ in range(3):
            self.activate(name)
            keys = self.query("keys")["count"]
            self.key("alt+F4")
            outcome = self.wait(lambda: "closed" if name not in self.windows() or self.dialogs()["boxes"] else
                                "passed" if self.query("keys")["count"] > keys and
                                self.query("keys")["last"] == "Alt+F4" else None,
                                "Alt+F4 to close %s" % name)
            if outcome == "closed":
                return
        raise AssertionError("the window manager never took Alt+F4")

    def close(self):
        if self._sock:
            self._sock.close()
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self._stderr.close()


# --------------------------------------------------------------------------------------------------
# Test cases


_display = None


def setUpModule():
    global _display
    _display = Display()


def tearDownModule():
    if _display:
        _display.close()


class Case(unittest.TestCase):
    """A test in its own working folder with the starter base.mdb; `self.start()` runs the edition
    under test there. A failed test leaves a screenshot in VELMORA_E2E_OUT."""

    edition = EDITION

    def setUp(self):
        global current_test
        current_test = self.id().split(".", 1)[-1]
        self.dir = tempfile.mkdtemp(prefix="velmora-e2e-")
        self.base = os.path.join(self.dir, "base.mdb")
        self.make_base()
        self.apps = []
        self.addCleanup(self._cleanup)

    def make_base(self):
        new_base(self.base)

    def fresh_folder(self):
        """Ends the running programs and empties the working folder, leaving a new base.mdb: the
        next case of a table starts as if it were a test of its own."""
        for app in self.apps:
            app.close()
        self.apps.clear()
        for name in os.listdir(self.dir):
            path = os.path.join(self.dir, name)
            if os.path.isdir(path):
                shutil.rmtree(path)
            else:
                os.chmod(path, 0o600)  # a case may have made it read-only
                os.remove(path)
        self.make_base()

    def start(self, edition=None, workdir=None, scratch=None, user=None, main_window=True):
        """Runs a program (the edition under test unless told) in the working folder; waits for its
        main window unless main_window is False (a start-up that fails with a message)."""
        app = App(_display, workdir or self.dir, edition or self.edition, scratch=scratch, user=user)
        self.apps.append(app)
        if main_window:
            app.wait_window("Form1")
        return app

    def _cleanup(self):
        result = self._outcome.result if self._outcome is not None else None
        failed = result is not None and any(
            t is self or getattr(t, "test_case", None) is self for t, _ in result.failures + result.errors)
        for app in self.apps:
            if failed:
                with open(app.stderr_path, "rb") as f:
                    err = f.read().decode(errors="replace").strip()
                if err:
                    print("\nprogram's stderr:\n" + err)
            app.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    # --- the database file ------------------------------------------------------------------------

    def db(self, sql, args=()):
        con = sqlite3.connect("file:%s?mode=ro" % self.base, uri=True)
        try:
            return con.execute(sql, args).fetchall()
        finally:
            con.close()

    def db_value(self, sql, args=()):
        rows = self.db(sql, args)
        return rows[0][0] if rows else None

    def db_write(self, sql, args=()):
        con = sqlite3.connect(self.base)
        try:
            con.execute(sql, args)
            con.commit()
        finally:
            con.close()

    def wait_db(self, sql, expected, args=(), timeout=TIMEOUT):
        return wait_for(lambda: self.db_value(sql, args) == expected,
                        "the database to hold %r for %s (holds %r)" % (expected, sql, self.db_value(sql, args)),
                        timeout)

    def file_bytes(self, name):
        path = os.path.join(self.dir, name)
        with open(path, "rb") as f:
            return f.read()
