"""A grower's road through the calculator: search, pick fertilizers, type doses, calculate, save
the solution under a name, find it again after a restart, export both files."""
import unittest

from velmora_e2e import Case, setUpModule, tearDownModule  # noqa: F401  (the module's X server)

SOLUTION = "Form4/dxDBGrid2"
FERTILIZERS = "Form4/dxDBGrid1"
CONCENTRATION = "Form4/dxDBGrid3"
CROPS = "Form4/dxDBGrid6"
NAMES = "Form4/dxDBGrid5"
LINES = "Form4/dxDBGrid4"


def open_calculator(app):
    app.click("Form1/RzButton2")
    app.wait_window("Form4")


def add_fertilizer(app, search, name):
    """Finds a fertilizer by typing part of its name into the search box, then moves it into the
    working solution with ">". Returns the new line's row."""
    app.click("Form4/Edit1")
    app.key("ctrl+a", "BackSpace")
    app.type(search)
    app.wait_text("Form4/Edit1", search)
    app.wait(lambda: name in app.column_texts(FERTILIZERS, "Названия"), "%r in the filtered list" % name)
    app.click_cell(FERTILIZERS, app.row_of(FERTILIZERS, "Названия", name), "Названия")
    before = len(app.grid(SOLUTION)["rows"])
    app.click("Form4/Button1")
    app.wait(lambda: len(app.grid(SOLUTION)["rows"]) == before + 1, "a new line in the working solution")
    return app.row_of(SOLUTION, "Название удобрения", name)


class Calculator(Case):
    def dose_of(self, id_udobra):
        return self.db_value("SELECT kol FROM t_rachet WHERE id_udobra = ?", (id_udobra,))

    def test_typed_doses_give_the_calculated_results(self):
        app = self.start()
        open_calculator(app)

        # An existing line that holds 0,17 takes four decimals, typed with the comma.
        row = app.row_of(SOLUTION, "Название удобрения", "Калиевая селитра (KNO3)")
        app.edit_cell(SOLUTION, row, "Кол-во г/л.", "0,0215")
        app.wait(lambda: app.cell_text(SOLUTION, row, "Кол-во г/л.") == "0,0215", "the dose in the grid")

        # A new line found with a Cyrillic search takes five decimals, typed with a point.
        row = add_fertilizer(app, "цинк", "Сульфат цинка (ZnSO4·7H2O)")
        app.edit_cell(SOLUTION, row, "Кол-во г/л.", "0.00043")
        app.click_cell(CROPS, app.row_of(CROPS, "Название", "Томат"), "Название")
        app.click("Form4/Button4")  # "Рассчитать >>" posts the dose first
        self.wait_db("SELECT kol FROM t_rachet WHERE id_udobra = 27", 0.00043)
        self.assertEqual(self.dose_of(3), 0.0215)

        results = {"N": "134,0012", "K": "141,0789", "Zn": "0,0978", "Fe": "2,795", "Cu": "0"}
        def shown():
            g = app.grid(CONCENTRATION)
            el = app.column(CONCENTRATION, "Элемент")
            res = app.column(CONCENTRATION, "Расчёт")
            return {r[el]: r[res] for r in g["rows"] if r[el] in results}
        app.wait(lambda: shown() == results, "the results %r (shows %r)" % (results, shown()))
        self.assertAlmostEqual(self.db_value(
            "SELECT rachet FROM t_konc JOIN T_element ON id_element = id_el "
            "WHERE id_kult = 1 AND Smallname_element = 'K'"), 141.0789, places=9)
        # The line typed as 0,0215 shows as typed.
        row = app.row_of(SOLUTION, "Название удобрения", "Калиевая селитра (KNO3)")
        self.assertEqual(app.cell_text(SOLUTION, row, "Кол-во г/л."), "0,0215")

    def test_saved_solution_survives_a_restart_and_exports(self):
        app = self.start()
        open_calculator(app)
        app.click_cell(CROPS, app.row_of(CROPS, "Название", "Огурец"), "Название")
        app.click("Form4/Button5")  # "Сохранить"
        app.wait_window("Form5")
        app.wait(lambda: app.focus().get("path") == "Form5/Edit1", "the name box to have the focus")
        app.type("Огурец, неделя 1")
        app.wait_text("Form5/Edit1", "Огурец, неделя 1")
        app.key("Return")
        app.wait(lambda: "Form5" not in app.windows(), "the name dialog to close")
        self.wait_db("SELECT count(*) FROM t_head_rar WHERE name_rar = 'Огурец, неделя 1' AND id_konc = 2", 1)
        self.assertEqual(self.db_value(
            "SELECT count(*) FROM t_save_rar JOIN t_head_rar USING (id_head_rar) "
            "WHERE name_rar = 'Огурец, неделя 1'"), 7)

        # The main window's close box ends the program; a new run shows the solution again.
        app.close_box("Form1")
        self.assertEqual(app.exit_code(), 0)
        app = self.start()
        open_calculator(app)
        app.click_cell(CROPS, app.row_of(CROPS, "Название", "Огурец"), "Название")
        app.wait(lambda: "Огурец, неделя 1" in app.column_texts(NAMES, "Имя раствора"), "the saved name")
        app.click_cell(NAMES, app.row_of(NAMES, "Имя раствора", "Огурец, неделя 1"), "Имя раствора")
        app.wait(lambda: "Хелат железа Fe-EDTA 13 %" in app.column_texts(LINES, "Название"), "the saved lines")
        row = app.row_of(LINES, "Название", "Хелат железа Fe-EDTA 13 %")
        self.assertEqual(app.cell_text(LINES, row, "Кол-во г/л."), "0,0215")

        # Export through the lines grid's context menu.
        app.click_cell(LINES, 0, "Название", button=3)
        app.choose_menu("Выгрузить в EXCEL")
        box = app.wait_box()
        self.assertEqual((box["title"], box["text"]), ("Инфо", "Выгруженно."))
        app.key("Return")
        app.wait_no_box()
        for name in ("Состав р-ра.xls", "Концентрация р-ра.xls"):
            data = self.file_bytes(name)
            self.assertEqual(data[:8], bytes.fromhex("d0cf11e0a1b11ae1"), name)  # an OLE2 workbook
        self.assertIn("Хелат железа Fe-EDTA 13 %".encode("utf-16-le"), self.file_bytes("Состав р-ра.xls"))


if __name__ == "__main__":
    unittest.main()
