"""Starting the program, opening and closing its windows with the window manager, and ending it."""
import os
import shutil
import stat
import unittest

from velmora_e2e import EDITION, LAYOUT_EDITIONS, Case, Timeout, setUpModule, tearDownModule  # noqa: F401

# The three work windows and the main-window buttons that open them.
WORK_WINDOWS = (("Form2", "Form1/RzButton1"), ("Form3", "Form1/RzButton3"), ("Form4", "Form1/RzButton2"))


def open_all_work_windows(app):
    for name, button in WORK_WINDOWS:
        app.activate("Form1")
        app.click(button)
        app.wait_window(name)


def close_main_answering_boxes(app):
    """Closes the main window with its close box and answers every message box on the way out
    with Enter; returns the exit code."""
    app.close_box("Form1")
    for _ in range(20):
        try:
            return app.exit_code(timeout=3)
        except Timeout:
            if app.running() and app.dialogs()["boxes"]:
                app.key("Return")
    raise AssertionError("the program did not end when its main window was closed")


class Windows(Case):
    def layout_state(self):
        """size.ini as bytes and modification time, or None when there is none."""
        path = os.path.join(self.dir, "size.ini")
        if not os.path.isfile(path):
            return None
        return self.file_bytes("size.ini"), os.stat(path).st_mtime_ns

    def test_start_shows_only_the_main_window(self):
        app = self.start()
        windows = app.windows()
        self.assertEqual(list(windows), ["Form1"])
        self.assertEqual(windows["Form1"]["title"], "Velmora v" + EDITION)
        self.assertEqual(os.path.isfile(os.path.join(self.dir, "size.ini")), EDITION in LAYOUT_EDITIONS)

    def test_closing_any_other_window_keeps_the_program_running(self):
        app = self.start()
        # Each window is closed once with the close box and once with Alt+F4.
        # Each window is reached by clicking buttons in turn, each of which shows a window.
        opened_by = [(name, [button]) for name, button in WORK_WINDOWS]
        opened_by += [("Form6", ["Form1/RzButton3", "Form3/Button5"]),
                      ("Form5", ["Form1/RzButton2", "Form4/Button5"])]
        if EDITION != "0.7":  # 0.7 has no converter
            opened_by.append(("F_Converter", ["Form1/RzButton1", "Form2/Button1"]))
        for name, road in opened_by:
            for how in ("close box", "Alt+F4"):
                with self.subTest(window=name, how=how):
                    app.activate("Form1")
                    for button in road:
                        app.click(button)
                    app.wait_window(name)
                    if how == "close box":
                        app.close_box(name)
                    else:
                        app.alt_f4(name)
                    app.wait_window_gone(name)
                    self.assertTrue(app.running(), "closing %s ended the program" % name)
                    self.assertIn("Form1", app.windows())
        for name in ("Form2", "Form3", "Form4"):
            if name in app.windows():
                app.close_box(name)
                app.wait_window_gone(name)
        self.assertEqual(close_main_answering_boxes(app), 0)

    def test_closing_the_main_window_ends_the_program_without_writing_the_layout(self):
        # Each case spoils something while the three work windows are open; closing the main
        # window must still end the program with exit code 0 and leave size.ini as it was.
        def unwritable_layout():
            path = os.path.join(self.dir, "size.ini")
            if os.path.exists(path):
                os.chmod(path, stat.S_IRUSR)

        def layout_is_a_folder():
            path = os.path.join(self.dir, "size.ini")
            if os.path.isfile(path):
                os.remove(path)
            os.mkdir(path)

        def text_in_a_number():
            self.db_write("UPDATE t_rachet SET kol = 'много' WHERE id_udobra = 3")

        def database_moved_away():
            shutil.move(self.base, os.path.join(self.dir, "moved.mdb"))

        cases = {"nothing wrong": lambda: None, "size.ini unwritable": unwritable_layout,
                 "size.ini is a folder": layout_is_a_folder, "a dose holds text": text_in_a_number,
                 "base.mdb moved away": database_moved_away}
        for what, spoil in cases.items():
            with self.subTest(what):
                self.fresh_folder()
                app = self.start()
                open_all_work_windows(app)
                spoil()
                before = self.layout_state()
                self.assertEqual(close_main_answering_boxes(app), 0)
                self.assertEqual(self.layout_state(), before)


if __name__ == "__main__":
    unittest.main()
