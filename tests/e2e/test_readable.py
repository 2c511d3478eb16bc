"""Numbers a grower can read at the windows' designed widths: every value of the starter data and
of README's worked example shows whole in every grid, header and label of every window, measured
on screen the way the style lays the texts out (a cell's text gets its rectangle less the style's
text margins, a caption its header label, a label its contents). The fertilizer and solution names
are longer than their designed columns; a name cut short, and a caption, shows whole in its tooltip."""
import unittest

from velmora_e2e import Case, center, setUpModule, tearDownModule  # noqa: F401  (the module's X server)

# Columns of names (fertilizers, saved solutions): a name may be longer than its column. Every other
# cell, numbers, symbols and crops, must show whole.
NAME_COLUMNS = {
    ("Form2/dxDBGrid2", "Название"),
    ("Form4/dxDBGrid1", "Названия"),
    ("Form4/dxDBGrid2", "Название удобрения"),
    ("Form4/dxDBGrid4", "Название"),
    ("Form4/dxDBGrid5", "Имя раствора"),
}
# Captions longer than their designed columns in any font of that size.
LONG_CAPTIONS = {
    ("Form6/dxDBGrid1", "Название коэффициента"),
    ("Form6/dxDBGrid1", "Значение коэффц."),
}
GRIDS = {
    "Form1": [],
    "Form2": ["dxDBGrid2", "dxDBGrid1"],
    "Form3": ["dxDBGrid1"],
    "Form4": ["dxDBGrid1", "dxDBGrid2", "dxDBGrid3", "dxDBGrid4", "dxDBGrid5", "dxDBGrid6"],
    "Form5": [],
    "Form6": ["dxDBGrid1"],
    "F_Converter": [],
}
COMPOSITION = "Form2/dxDBGrid1"
FERTILIZERS = "Form2/dxDBGrid2"
CONCENTRATION = "Form4/dxDBGrid3"
CROPS = "Form4/dxDBGrid6"
NAMES = "Form4/dxDBGrid5"
LINES = "Form4/dxDBGrid4"
SOLUTION = "Form4/dxDBGrid2"

# README's worked example: the tomato results after "Рассчитать >>", and the lettuce solution's.
TOMATO = {"N": "154,5743", "P": "50,0742", "K": "198,5069", "Ca": "146,8078", "Mg": "49,2979",
          "S": "61,0384", "Fe": "2,795", "Mn": "0"}
LETTUCE = {"N": "127,0466", "P": "31,0913", "K": "212,3241", "Ca": "83,22", "Mg": "24,1595",
           "S": "35,5234", "Fe": "0,949", "Mn": "0,1398", "Zn": "0,1296", "Cu": "0,0255",
           "B": "0,1608", "Mo": "0,0289"}


def shown_number(value):
    """A real as the grids write it: up to 15 significant digits, a decimal comma, an exponent as
    E-5 or E15; empty for none."""
    if value is None:
        return ""
    mantissa, _, exponent = ("%.15g" % value).partition("e")
    return mantissa.replace(".", ",") + ("E%d" % int(exponent) if exponent else "")


def describe(kind, where, item):
    return "%s %s %r: needs %.1f x %.1f, has %d x %d" % (
        kind, where, item["text"], item["needed"][0], item["needed"][1], item["room"][0], item["room"][1])


class Readable(Case):
    def measure(self, app, window):
        """Every text of a window on screen. Returns what is cut short that must not be, the name
        cells and long captions that are cut (each with its grid), and what was measured, by grid."""
        wrong, cut_names, measured = [], [], {}
        for t in app.query("labels", path=window)["texts"]:
            if t["cut"]:
                wrong.append(describe("label", t["path"], t))
        for name in GRIDS[window]:
            path = window + "/" + name
            fit = app.query("fit", path=path)
            self.assertTrue(fit.get("found"), path)
            measured[path] = fit
            for h in fit["headers"]:
                if h["cut"] and (path, h["text"]) in LONG_CAPTIONS:
                    cut_names.append(dict(h, grid=path, header=True))
                elif h["cut"]:
                    wrong.append(describe("caption", path, h))
            for c in fit["cells"]:
                if c["cut"] and (path, c["caption"]) in NAME_COLUMNS:
                    cut_names.append(dict(c, grid=path, header=False))
                elif c["cut"]:
                    wrong.append(describe("cell", "%s %d/%s" % (path, c["row"], c["caption"]), c))
        return wrong, cut_names, measured

    def assertWhole(self, app, window):
        wrong, cut_names, measured = self.measure(app, window)
        fonts = {f["font"] for f in measured.values()}
        self.assertEqual(wrong, [], "cut short in %s (font %s)" % (window, ", ".join(sorted(fonts)) or "?"))
        return cut_names, measured

    def shown(self, measured, grid, caption):
        """The texts of a column as measured: text -> whether it is cut."""
        return {c["text"]: c["cut"] for c in measured[grid]["cells"] if c["caption"] == caption}

    def tooltip_at(self, app, window, rect, text):
        """Rests the mouse on a rectangle of the window and waits for the tooltip with the text."""
        app.activate(window)
        x, y = center(rect)
        if app.display.pointer() == (x, y):  # --sync would wait for a motion that never comes
            app.display.xdotool("mousemove", "--sync", x, y - 1)
        app.display.xdotool("mousemove", "--sync", x, y)
        tips = app.wait(lambda: [t["text"] for t in app.dialogs()["tips"] if t["text"] == text] or None,
                        lambda: "the tooltip %r (tooltips: %r)" % (text, [t["text"] for t in app.dialogs()["tips"]]))
        self.assertEqual(tips, [text])

    def test_reference_books_show_every_value_whole(self):
        app = self.start()
        self.assertWhole(app, "Form1")

        app.click("Form1/RzButton3")
        app.wait_window("Form3")
        _, measured = self.assertWhole(app, "Form3")
        self.assertIn("Оксид фосфора(V)", self.shown(measured, "Form3/dxDBGrid1", "Полное название"))

        # The coefficients: every factor whole; the two captions are longer than their columns.
        app.click("Form3/Button5")
        app.wait_window("Form6")
        cut, measured = self.assertWhole(app, "Form6")
        factors = {shown_number(v) for (v,) in self.db("SELECT kof FROM t_kof")}
        self.assertEqual(self.shown(measured, "Form6/dxDBGrid1", "Значение коэффц."),
                         {f: False for f in factors})
        self.assertEqual(sorted(c["text"] for c in cut if c["header"]), sorted(t for _, t in LONG_CAPTIONS))
        header = next(c for c in cut if c["text"] == "Значение коэффц.")
        self.tooltip_at(app, "Form6", header["rect"], "Значение коэффц.")

        # A fertilizer name longer than the list's column shows whole in its tooltip (edition 0.9
        # opens the window with a wider list, where every name fits).
        app.activate("Form1")
        app.click("Form1/RzButton1")
        app.wait_window("Form2")
        cut_names, _ = self.assertWhole(app, "Form2")
        if cut_names:
            self.tooltip_at(app, "Form2", cut_names[0]["rect"], cut_names[0]["text"])

        # Every fertilizer's composition, walked with the arrow key through the whole list.
        names = app.column_texts(FERTILIZERS, "Название")
        self.assertEqual(len(names), self.db_value("SELECT count(*) FROM t_udobra"))
        app.click_cell(FERTILIZERS, 0, "Название")
        seen = 0
        for row, name in enumerate(names):
            if row:
                app.key("Down")
            expected = sorted(shown_number(v) for (v,) in self.db(
                "SELECT kol_element FROM T_sostav_udobra JOIN t_udobra USING (id_udobra) WHERE name_udobra = ?",
                (name,)))
            app.wait(lambda: app.grid(FERTILIZERS)["currentRow"] == row and
                     sorted(app.column_texts(COMPOSITION, "Кол-во, %")) == expected,
                     lambda: "the composition of %r: %r (shows %r)" % (
                         name, expected, app.column_texts(COMPOSITION, "Кол-во, %")))
            _, measured = self.assertWhole(app, "Form2")
            self.assertEqual(sorted(self.shown(measured, COMPOSITION, "Кол-во, %")), sorted(set(expected)))
            seen += len(expected)
        self.assertEqual(seen, self.db_value("SELECT count(*) FROM T_sostav_udobra"))

        if self.edition != "0.7":
            app.click("Form2/Button1")  # "КОНВЕРТЕР"
            app.wait_window("F_Converter")
            self.assertWhole(app, "F_Converter")

    def test_calculator_shows_the_worked_example_whole(self):
        app = self.start()
        app.click("Form1/RzButton2")
        app.wait_window("Form4")
        cut_names, measured = self.assertWhole(app, "Form4")
        doses = {shown_number(v) for (v,) in self.db("SELECT kol FROM t_rachet")}
        self.assertEqual(self.shown(measured, SOLUTION, "Кол-во г/л."), {d: False for d in doses})
        # The names of the working solution are longer than their column: each shows in its tooltip.
        solution_cut = [c for c in cut_names if c["grid"] == SOLUTION]
        self.assertTrue(solution_cut)
        self.tooltip_at(app, "Form4", solution_cut[0]["rect"], solution_cut[0]["text"])

        # Every crop's targets (the worked example's tomato last, then its calculation).
        crops = app.column_texts(CROPS, "Название")
        for crop in crops[1:] + crops[:1]:
            app.click_cell(CROPS, app.row_of(CROPS, "Название", crop), "Название")
            vega = sorted(shown_number(v) for (v,) in self.db(
                "SELECT vega FROM t_konc JOIN T_kult USING (id_kult) WHERE name_kult = ?", (crop,)))
            app.wait(lambda: sorted(app.column_texts(CONCENTRATION, "Вега")) == vega,
                     lambda: "the targets of %s: %r (shows %r)" % (crop, vega, app.column_texts(CONCENTRATION, "Вега")))
            self.assertWhole(app, "Form4")
        app.click("Form4/Button4")  # "Рассчитать >>"
        self.check_results(app, TOMATO)

        # The lettuce solution of the worked example, picked from the saved solutions. Its name and
        # those of its fertilizers are longer than their columns. (The tooltips are looked at before
        # the click: a click into the selected name opens its editor a moment later, and that stops
        # a tooltip on its way.)
        app.click_cell(CROPS, app.row_of(CROPS, "Название", "Салат"), "Название")
        app.wait(lambda: "Салат DWC (Cornell)" in app.column_texts(NAMES, "Имя раствора"), "the saved solution")
        lines = self.db("SELECT kol FROM t_save_rar JOIN t_head_rar USING (id_head_rar) "
                        "WHERE name_rar = 'Салат DWC (Cornell)'")
        app.wait(lambda: len(app.grid(LINES)["rows"]) == len(lines), "the solution's lines")
        _, cut_names, _ = self.measure(app, "Form4")
        saved = next(c for c in cut_names if c["text"] == "Салат DWC (Cornell)")
        self.tooltip_at(app, "Form4", saved["rect"], "Салат DWC (Cornell)")
        line = next(c for c in cut_names if c["grid"] == LINES)
        self.tooltip_at(app, "Form4", line["rect"], line["text"])
        app.click_cell(NAMES, app.row_of(NAMES, "Имя раствора", "Салат DWC (Cornell)"), "Имя раствора")
        measured = self.check_results(app, LETTUCE)
        self.assertEqual(self.shown(measured, LINES, "Кол-во г/л."), {shown_number(v): False for (v,) in lines})
        self.assertEqual(set(self.shown(measured, LINES, "Кол-во г/1л.").values()), {False})

        # The name dialog.
        app.click("Form4/Button5")  # "Сохранить"
        app.wait_window("Form5")
        self.assertWhole(app, "Form5")

    def check_results(self, app, results):
        """Waits for the results, then measures the calculator: every result whole."""
        def shown():
            rows = app.grid(CONCENTRATION)["rows"]
            el, res = app.column(CONCENTRATION, "Элемент"), app.column(CONCENTRATION, "Расчёт")
            return {r[el]: r[res] for r in rows if r[el] in results}
        app.wait(lambda: shown() == results, lambda: "the results %r (shows %r)" % (results, shown()))
        _, measured = self.assertWhole(app, "Form4")
        on_screen = self.shown(measured, CONCENTRATION, "Расчёт")
        self.assertEqual({v: on_screen.get(v) for v in results.values()}, {v: False for v in results.values()})
        return measured


if __name__ == "__main__":
    unittest.main()
