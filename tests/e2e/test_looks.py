"""What a grower sees before typing anything: where the main window opens and where its keyboard
focus goes, the mixing-order hint of the crop panel, and the strength slider beside its labels."""
import unittest

from velmora_e2e import SCREEN, Case, center, setUpModule, tearDownModule  # noqa: F401


def inside(inner, outer):
    ix, iy, iw, ih = inner
    ox, oy, ow, oh = outer
    return ox <= ix and oy <= iy and ix + iw <= ox + ow and iy + ih <= oy + oh


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


class Looks(Case):
    def test_main_window_starts_centred_with_the_focus_on_the_fertilizers(self):
        app = self.start()
        frame = app.display.frame(app.windows()["Form1"]["winid"])
        x, y = center(frame)
        # Centred as the window manager frames it, to within half a frame.
        self.assertLessEqual(abs(x - SCREEN[0] // 2), 4)
        self.assertLessEqual(abs(y - SCREEN[1] // 2), 16)
        order = []
        for _ in range(4):
            order.append(app.wait(lambda: app.focus().get("path"), "a focused button"))
            app.key("Tab")
            app.wait(lambda: app.focus().get("path") != order[-1], "Tab to move the focus")
        self.assertEqual(order, ["Form1/RzButton1", "Form1/RzButton2", "Form1/RzButton3", "Form1/RzButton1"])

    def test_crop_panel_hint_shows_its_sixteen_lines(self):
        app = self.start()
        app.click("Form1/RzButton2")
        app.wait_window("Form4")
        panel = app.widget("Form4/Panel11")
        x, y, w, h = panel["rect"]
        app.display.xdotool("mousemove", "--sync", x + w // 2, y + h - 4)
        tip = app.wait(lambda: app.dialogs()["tips"], "the hint")[0]
        self.assertEqual(len(tip["text"].split("\n")), 16)
        self.assertTrue(tip["text"].startswith("Для того, чтобы ничего не выпадало в осадок"))
        # Shown as 16 lines, not one wrapped paragraph.
        self.assertGreaterEqual(tip["rect"][3], 16 * tip["lineHeight"])

    def test_strength_labels_sit_beside_the_slider(self):
        app = self.start()
        app.click("Form1/RzButton2")
        app.wait_window("Form4")
        slider = app.widget("Form4/RxSlider1")
        self.assertEqual(slider["value"], 10)
        box = app.widget("Form4/GroupBox8")
        self.assertTrue(inside(slider["rect"], box["rect"]), (slider["rect"], box["rect"]))
        for label in ("Form4/Label4", "Form4/Label3"):
            w = app.widget(label)
            if w["visible"]:
                self.assertFalse(overlap(w["rect"], slider["rect"]), (label, w["rect"], slider["rect"]))


if __name__ == "__main__":
    unittest.main()
