"""Numbers as a grower types them into every number cell and the litres box: as many decimals as
the value needs, with either decimal separator, stored exactly as typed; a text that is no number
is refused, quoting all of it."""
import unittest

from velmora_e2e import Case, setUpModule, tearDownModule  # noqa: F401  (the module's X server)


def open_window(app, button, window):
    app.click(button)
    app.wait_window(window)


def calculator_with_saved_lettuce(app):
    open_window(app, "Form1/RzButton2", "Form4")
    app.click_cell("Form4/dxDBGrid6", app.row_of("Form4/dxDBGrid6", "Название", "Салат"), "Название")
    app.wait(lambda: "Салат DWC (Cornell)" in app.column_texts("Form4/dxDBGrid5", "Имя раствора"), "the saved name")
    # Its only saved solution is the current one: its lines show without a click (a click on the
    # current name would start editing it).
    app.wait(lambda: len(app.grid("Form4/dxDBGrid4")["rows"]) == 11, "the saved lines")


def coefficients(app):
    open_window(app, "Form1/RzButton3", "Form3")
    open_window(app, "Form3/Button5", "Form6")


# Each cell: how to reach its window, the grid, the row (column caption and text), the column, the
# typed text, the row to click afterwards (leaving the row posts it), the query for the stored value
# and the value stored.
CELLS = [
    ("working-solution dose", lambda app: open_window(app, "Form1/RzButton2", "Form4"), "Form4/dxDBGrid2",
     ("Название удобрения", "Кальциевая селитра (Ca(NO3)2·4H2O)"), "Кол-во г/л.", "0,0215",
     ("Название удобрения", "Калиевая селитра (KNO3)"), "SELECT kol FROM t_rachet WHERE id_rachet = 1", 0.0215),
    ("new working-solution line", None, "Form4/dxDBGrid2", None, "Кол-во г/л.", "0.00043",
     ("Название удобрения", "Калиевая селитра (KNO3)"), "SELECT kol FROM t_rachet WHERE id_udobra = 25", 0.00043),
    ("saved-solution dose", calculator_with_saved_lettuce, "Form4/dxDBGrid4",
     ("Название", "Кальциевая селитра 15,5 % N + 19 % Ca"), "Кол-во г/л.", "0,4385",
     ("Название", "Калиевая селитра (KNO3)"), "SELECT kol FROM t_save_rar WHERE id_save_rar = 1", 0.4385),
    ("target Вега", lambda app: open_window(app, "Form1/RzButton2", "Form4"), "Form4/dxDBGrid3",
     ("Элемент", "Mo"), "Вега", "0,025", ("Элемент", "N"),
     "SELECT vega FROM t_konc WHERE id_kult = 1 AND id_el = 12", 0.025),
    ("target Цвет", lambda app: open_window(app, "Form1/RzButton2", "Form4"), "Form4/dxDBGrid3",
     ("Элемент", "Cu"), "Цвет", "0.0375", ("Элемент", "N"),
     "SELECT cvet FROM t_konc WHERE id_kult = 1 AND id_el = 10", 0.0375),
    ("composition %", lambda app: open_window(app, "Form1/RzButton1", "Form2"), "Form2/dxDBGrid1",
     ("Название", "N"), "Кол-во, %", "11,8634", ("Название", "Ca"),
     "SELECT kol_element FROM T_sostav_udobra WHERE id_sostav_udobra = 1", 11.8634),
    ("coefficient value", coefficients, "Form6/dxDBGrid1",
     ("Название коэффициента", "CaO → Ca"), "Значение коэффц.", "0,71469", ("Название коэффициента", "K2O → K"),
     "SELECT kof FROM t_kof WHERE id_kof = 3", 0.71469),
]


class Numbers(Case):
    def add_manganese_sulphate(self, app):
        """A new working-solution line, found with the search box and moved over with ">"."""
        open_window(app, "Form1/RzButton2", "Form4")
        app.click("Form4/Edit1")
        app.type("марганца")
        app.wait(lambda: "Сульфат марганца (MnSO4·H2O)" in app.column_texts("Form4/dxDBGrid1", "Названия"),
                 "the filtered list")
        app.click_cell("Form4/dxDBGrid1", app.row_of("Form4/dxDBGrid1", "Названия", "Сульфат марганца (MnSO4·H2O)"),
                       "Названия")
        app.click("Form4/Button1")
        app.wait(lambda: "Сульфат марганца (MnSO4·H2O)" in app.column_texts("Form4/dxDBGrid2", "Название удобрения"),
                 "the new line")
        return ("Название удобрения", "Сульфат марганца (MnSO4·H2O)")

    def test_every_number_cell_takes_the_value_as_typed(self):
        for what, reach, grid, row_key, column, text, leave_to, query, stored in CELLS:
            with self.subTest(what):
                self.fresh_folder()
                app = self.start()
                if reach is None:
                    row_key = self.add_manganese_sulphate(app)
                else:
                    reach(app)
                row = app.row_of(grid, *row_key)
                app.edit_cell(grid, row, column, text)
                app.click_cell(grid, app.row_of(grid, *leave_to), leave_to[0])  # leaving the row posts it
                self.wait_db(query, stored)
                shown = text.replace(".", ",")
                app.wait(lambda: app.cell_text(grid, app.row_of(grid, *row_key), column) == shown,
                         "the cell to show %s" % shown)

    def test_a_text_that_is_no_number_is_refused_whole(self):
        app = self.start()
        open_window(app, "Form1/RzButton2", "Form4")
        grid = "Form4/dxDBGrid2"
        row = app.row_of(grid, "Название удобрения", "Сульфат калия (K2SO4)")
        for text in ("abc", "0,02,15"):
            with self.subTest(text):
                app.edit_cell(grid, row, "Кол-во г/л.", text)
                box = app.wait_box()
                self.assertIn("'%s'" % text, box["text"])
                app.key("Return")
                app.wait_no_box()
                app.key("Escape")
                app.wait(lambda: not app.grid(grid)["editing"], "the editor to close")
                self.assertEqual(app.cell_text(grid, row, "Кол-во г/л."), "0,155")
        self.assertEqual(self.db_value("SELECT kol FROM t_rachet WHERE id_udobra = 14"), 0.155)

    def test_litres_box_follows_the_text_as_typed(self):
        app = self.start()
        calculator_with_saved_lettuce(app)
        lines = "Form4/dxDBGrid4"
        row = app.row_of(lines, "Название", "Калиевая селитра (KNO3)")  # 0,427 g/l
        app.click("Form4/RxSpinEdit1")
        app.key("ctrl+a", "BackSpace")
        # (text typed so far, caption of the per-volume column, that column for KNO3)
        steps = [("", "Кол-во, г/0 л.", "0"), ("0", "Кол-во, г/0 л.", "0"), ("0,", "Кол-во, г/0 л.", "0"),
                 ("0,2", "Кол-во, г/0,2 л.", "0,0854"), ("0,25", "Кол-во, г/0,25 л.", "0,10675")]
        typed = ""
        for text, caption, value in steps:
            if text != typed:
                app.type(text[len(typed):])
                typed = text
            app.wait(lambda: app.cell_text(lines, row, caption) == value,
                     lambda: "caption %r and %r after %r (columns %r)" % (
                         caption, value, text, [c["caption"] for c in app.grid(lines)["columns"]]))
        app.key("ctrl+a", "BackSpace")
        app.type("150")  # beyond the range: counts as typed until the box is left
        app.wait(lambda: app.cell_text(lines, row, "Кол-во, г/150 л.") == "64,05", "150 litres while typing")
        app.key("Tab")
        app.wait(lambda: app.cell_text(lines, row, "Кол-во, г/100 л.") == "42,7", "100 litres after leaving")
        app.wait_text("Form4/RxSpinEdit1", "100")


if __name__ == "__main__":
    unittest.main()
