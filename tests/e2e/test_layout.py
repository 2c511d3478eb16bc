"""The window layout in size.ini under a real window manager: the work windows open at the stored
outer sizes, frame included, and closing them stores what is on screen, so open and close change
nothing; a maximized calculator stays maximized whatever applies the layout again. Editions
without the layout file never write one."""
import os
import time
import unittest

from velmora_e2e import EDITION, LAYOUT_EDITIONS, SCREEN, Case, setUpModule, tearDownModule  # noqa: F401

LAYOUT = EDITION in LAYOUT_EDITIONS

# The main-window button that shows each work window, and the line of size.ini holding its outer
# height (its outer width is on the next line).
BUTTON = {"Form3": "Form1/RzButton3", "Form2": "Form1/RzButton1", "Form4": "Form1/RzButton2"}
HEIGHT_LINE = {"Form3": 3, "Form2": 5, "Form4": 7}
DEFAULT_OUTER = {"Form3": (630, 465), "Form2": (603, 627), "Form4": (738, 936)}  # height, width

DEFAULT_LINES = [b"0", b"0", b"0", b"630", b"465", b"603", b"627", b"738", b"936",
                 b"230", b"577", b"355", b"258", b"307", b"416"]


class Layout(Case):
    # --- the program and its file -----------------------------------------------------------------

    def fresh_start(self, layout_lines=None):
        """Ends the running program and starts a new one in an emptied working folder, with a
        size.ini of the given lines when there are any."""
        self.fresh_folder()
        if layout_lines is not None:
            with open(self.layout_path(), "wb") as f:
                f.write(b"".join(line + b"\r\n" for line in layout_lines))
        return self.start()

    def layout_path(self):
        return os.path.join(self.dir, "size.ini")

    def layout(self):
        """size.ini's bytes, or None when there is none."""
        return self.file_bytes("size.ini") if os.path.isfile(self.layout_path()) else None

    def stored_outer(self, name):
        lines = self.layout().split(b"\r\n")
        return int(lines[HEIGHT_LINE[name]]), int(lines[HEIGHT_LINE[name] + 1])

    # --- windows on screen ------------------------------------------------------------------------

    def outer_on_screen(self, app, name):
        """The window's outer height and width as the X server has them with the window manager's
        frame, once the window has stopped changing and the program agrees with the X server."""
        seen = []
        def settled():
            w = app.windows()[name]
            frame = app.display.frame(w["winid"])
            seen.append((frame, w["client"], app.display.geometry(w["winid"])))
            return frame if len(seen) > 3 and frame and all(s == seen[-1] for s in seen[-4:]) and \
                seen[-1][1] == seen[-1][2] else None
        frame = app.wait(settled, lambda: "%s to stop changing (frame, client, X client: %r)" % (name, seen[-4:]))
        return frame[3], frame[2]

    def press(self, app, name):
        """Presses the main-window button of a work window and waits for the window."""
        app.activate("Form1")
        app.click(BUTTON[name])
        app.wait_window(name)

    def show(self, app, name):
        """Shows a work window with its main-window button; returns its outer size on screen."""
        self.press(app, name)
        return self.outer_on_screen(app, name)

    def close(self, app, name):
        app.close_box(name)
        app.wait_window_gone(name)

    def resize_by_corner(self, app, name, dx, dy):
        """Drags the bottom right corner of the window's frame by dx, dy, as a person does."""
        w = app.activate(name)
        before = app.display.frame(w["winid"])
        fx, fy, fw, fh = before
        app.drag((fx + fw - 2, fy + fh - 2), (fx + fw - 2 + dx, fy + fh - 2 + dy))
        app.wait(lambda: app.display.frame(w["winid"]) not in (before, None), "%s to take the new size" % name)

    def assert_fills_screen(self, app, name, what):
        """The window is maximized and covers the screen, and stays so for a while (a window that
        loses its size does so within moments of what changed it)."""
        # The program's client area must be the one the X server has: a window that only thinks
        # it is smaller paints into a corner of its maximized frame.
        def filled():
            w = app.windows()[name]
            return w["maximized"] and app.display.frame(w["winid"]) == [0, 0, *SCREEN] and \
                app.display.geometry(w["winid"]) == w["client"]
        def state():
            w = app.windows()[name]
            return "maximized %s, client %s, on the X server: frame %s, client %s" % (
                w["maximized"], w["client"], app.display.frame(w["winid"]), app.display.geometry(w["winid"]))
        app.wait(filled, lambda: "%s to fill the screen maximized after %s (%s)" % (name, what, state()))
        until = time.monotonic() + 1.0
        while time.monotonic() < until:
            self.assertTrue(filled(), "%s no longer fills the screen maximized after %s: %s" % (name, what, state()))
            time.sleep(0.05)

    # --- cases ------------------------------------------------------------------------------------

    def test_open_and_close_leave_the_layout_file_as_it_was(self):
        for name in ("Form2", "Form3", "Form4"):
            with self.subTest(window=name):
                app = self.fresh_start()
                first_outer = first_file = None
                for cycle in range(3):
                    stored = self.stored_outer(name) if LAYOUT else None
                    outer = self.show(app, name)
                    if LAYOUT:
                        self.assertEqual(outer, stored, "cycle %d: opened at another outer size than stored" % cycle)
                    first_outer = first_outer or outer
                    self.assertEqual(outer, first_outer, "cycle %d: opened at another size" % cycle)
                    self.close(app, name)
                    if not LAYOUT:
                        self.assertIsNone(self.layout(), "an edition without a layout file wrote size.ini")
                        continue
                    self.assertEqual(self.stored_outer(name), outer, "cycle %d: stored another outer size "
                                     "than the window had on screen" % cycle)
                    first_file = first_file or self.layout()
                    self.assertEqual(self.layout(), first_file, "cycle %d changed size.ini" % cycle)

    def test_a_hidden_window_is_stored_with_its_outer_size(self):
        # Two windows are shown, the first is perhaps resized by its frame's corner, then closed,
        # then the other: the last close writes the layout while the first window is hidden, with
        # no layout applied to it since it was on screen.
        cases = [("Form2", "Form3", None), ("Form3", "Form4", None), ("Form4", "Form2", None),
                 ("Form3", "Form2", (-40, 30)), ("Form4", "Form3", (-100, -60))]
        for hidden, other, drag in cases:
            with self.subTest(hidden=hidden, other=other, resized=drag):
                app = self.fresh_start()
                self.show(app, hidden)
                self.show(app, other)
                if drag:
                    self.resize_by_corner(app, hidden, *drag)
                outer = self.outer_on_screen(app, hidden)
                self.close(app, hidden)
                self.close(app, other)
                if not LAYOUT:
                    self.assertIsNone(self.layout())
                    continue
                self.assertEqual(self.stored_outer(hidden), outer)
                if not drag:
                    self.assertEqual(outer, DEFAULT_OUTER[hidden])
                never_shown = ({"Form2", "Form3", "Form4"} - {hidden, other}).pop()
                self.assertEqual(self.stored_outer(never_shown), DEFAULT_OUTER[never_shown])

    def test_a_maximized_calculator_stays_maximized(self):
        maximized_file = DEFAULT_LINES[:2] + [b"1"] + DEFAULT_LINES[3:]
        # After each step the calculator must still be maximized over the whole screen: the main
        # window's buttons apply the layout again, and closing a work window writes and applies it.
        steps = [("Элементы", lambda app: self.show(app, "Form3")),
                 ("Удобрения", lambda app: self.show(app, "Form2")),
                 ("Калькулятор", lambda app: self.press(app, "Form4")),
                 ("closing the element reference", lambda app: self.close(app, "Form3")),
                 ("closing the fertilizer reference", lambda app: self.close(app, "Form2")),
                 ("closing the calculator and opening it again",
                  lambda app: (self.close(app, "Form4"), self.show(app, "Form4")))]
        for how in ("maximize box", "size.ini"):
            with self.subTest(how):
                if how == "size.ini" and not LAYOUT:
                    self.skipTest("no layout file in this edition")
                app = self.fresh_start(maximized_file if how == "size.ini" else None)
                if how == "maximize box":
                    self.show(app, "Form4")
                    app.maximize_box("Form4")
                else:
                    self.press(app, "Form4")
                self.assert_fills_screen(app, "Form4", how)
                for what, step in steps:
                    step(app)
                    self.assert_fills_screen(app, "Form4", what)
                if LAYOUT:
                    self.assertTrue(self.layout().startswith(b"0\r\n0\r\n1\r\n"))
                    self.assertEqual(self.stored_outer("Form4"), (SCREEN[1], SCREEN[0]))
                else:
                    self.assertIsNone(self.layout())

    def test_restoring_the_maximized_calculator_gives_the_stored_size(self):
        if not LAYOUT:
            self.skipTest("no layout file in this edition")
        # Stored maximized at 700 by 900; the layout is applied while it is maximized (a main
        # window button), and restoring it gives the stored size.
        lines = DEFAULT_LINES[:2] + [b"1"] + DEFAULT_LINES[3:7] + [b"700", b"900"] + DEFAULT_LINES[9:]
        app = self.fresh_start(lines)
        self.press(app, "Form4")
        self.assert_fills_screen(app, "Form4", "opening")
        self.show(app, "Form3")
        self.assert_fills_screen(app, "Form4", "Элементы")
        app.maximize_box("Form4")
        app.wait(lambda: not app.windows()["Form4"]["maximized"], "the calculator to be restored")
        self.assertEqual(self.outer_on_screen(app, "Form4"), (700, 900))


if __name__ == "__main__":
    unittest.main()
