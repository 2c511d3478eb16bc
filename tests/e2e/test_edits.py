"""What becomes of an edit when its window is closed: a value typed (confirmed with Enter or still
in the open cell editor) is written to its own row before the window closes, and a value that
cannot be stored keeps the window open with a message."""
import time
import unittest

from velmora_e2e import Case, setUpModule, tearDownModule  # noqa: F401  (the module's X server)

# Each edit: the window, the main-window button that opens it, the grid, the column, the row's
# text in the column (None: a new row inserted with the navigator button), the typed text, and the
# query that shows it was stored as typed.
EDITS = [
    ("dose", "Form4", "Form1/RzButton2", "dxDBGrid2", "Кол-во г/л.", ("Название удобрения", "Сульфат калия (K2SO4)"),
     "0,0215", "SELECT kol FROM t_rachet WHERE id_udobra = 14", 0.0215),
    ("fertilizer name", "Form2", "Form1/RzButton1", "dxDBGrid2", "Название", ("Название", "Карбамид (CO(NH2)2)"),
     "Мочевина", "SELECT name_udobra FROM t_udobra WHERE id_udobra = 17", "Мочевина"),
    ("crop name", "Form4", "Form1/RzButton2", "dxDBGrid6", "Название", ("Название", "Базилик"),
     "Базилик генуэзский", "SELECT name_kult FROM T_kult WHERE id_kult = 6", "Базилик генуэзский"),
    ("element name", "Form3", "Form1/RzButton3", "dxDBGrid1", "Полное название", ("Обозн.", "Mo"),
     "Молибден (Mo)", "SELECT fullname_element FROM T_element WHERE id_element = 12", "Молибден (Mo)"),
]


class Edits(Case):
    def open(self, app, window, button):
        app.click(button)
        app.wait_window(window)

    def test_typed_values_are_written_when_the_window_closes(self):
        for confirm in ("Return", None):
            for how in ("close box", "Alt+F4"):
                for what, window, button, grid, column, (key_col, key), text, query, stored in EDITS:
                    with self.subTest(what, confirm=confirm or "editor open", how=how):
                        self.fresh_folder()
                        app = self.start()
                        self.open(app, window, button)
                        path = window + "/" + grid
                        row = app.row_of(path, key_col, key)
                        before = self.db("SELECT * FROM t_udobra") + self.db("SELECT * FROM T_element")
                        app.edit_cell(path, row, column, text, confirm=confirm)
                        (app.close_box if how == "close box" else app.alt_f4)(window)
                        app.wait_window_gone(window)
                        self.assertEqual(self.db_value(query), stored)
                        # Nothing else changed (the edit landed on its own row only).
                        after = self.db("SELECT * FROM t_udobra") + self.db("SELECT * FROM T_element")
                        self.assertEqual(len([r for r in after if r not in before]), int(what in (
                            "fertilizer name", "element name")))

    def test_typed_values_are_written_when_the_main_window_closes(self):
        # The program ends with the main window; what the work windows hold typed is stored first.
        for confirm in ("Return", None):
            with self.subTest(confirm=confirm or "editor open"):
                self.fresh_folder()
                app = self.start()
                self.open(app, "Form4", "Form1/RzButton2")
                grid = "Form4/dxDBGrid2"
                app.edit_cell(grid, app.row_of(grid, "Название удобрения", "Сульфат калия (K2SO4)"),
                              "Кол-во г/л.", "0,0215", confirm=confirm)
                app.close_box("Form1")
                self.assertEqual(app.exit_code(), 0)
                self.assertEqual(self.db_value("SELECT kol FROM t_rachet WHERE id_udobra = 14"), 0.0215)

    def test_rename_in_the_sorted_list_lands_on_its_own_fertilizer(self):
        app = self.start()
        self.open(app, "Form2", "Form1/RzButton1")
        grid = "Form2/dxDBGrid2"
        app.click_header(grid, "Название")  # sorted by name: the rows change places
        app.wait(lambda: app.column_texts(grid, "Название")[0] == "Азотная кислота 60 %", "the list sorted by name")
        names = dict(self.db("SELECT id_udobra, name_udobra FROM t_udobra"))
        row = app.row_of(grid, "Название", "Дикалийфосфат (K2HPO4)")
        app.edit_cell(grid, row, "Название", "Эпсомская соль", confirm=None)
        app.close_box("Form2")
        app.wait_window_gone("Form2")
        names[7] = "Эпсомская соль"
        self.assertEqual(dict(self.db("SELECT id_udobra, name_udobra FROM t_udobra")), names)

    def test_new_element_typed_above_a_key_element_is_a_new_row(self):
        app = self.start()
        self.open(app, "Form3", "Form1/RzButton3")
        grid = "Form3/dxDBGrid1"
        elements = self.db("SELECT * FROM T_element ORDER BY id_element")
        app.click("Form3/DBNavigator2/insert")  # a new row above N, the first element
        app.wait(lambda: len(app.grid(grid)["rows"]) == len(elements) + 1, "the new element row")
        app.edit_cell(grid, app.grid(grid)["currentRow"], "Обозн.", "Se", confirm=None)
        app.close_box("Form3")
        app.wait_window_gone("Form3")
        self.assertEqual(self.db("SELECT * FROM T_element WHERE id_element <= %d ORDER BY id_element"
                                 % elements[-1][0]), elements)
        self.assertEqual(self.db("SELECT Smallname_element FROM T_element WHERE id_element > %d"
                                 % elements[-1][0]), [("Se",)])

    def test_keys_typed_after_a_click_on_the_current_row_stay_where_they_are_typed(self):
        # A click on the row that is already current opens its editor a moment later (a double
        # click could still come). Gone on to another grid within that moment, the keys typed there
        # stay there, and the first grid opens no editor of its own.
        app = self.start()
        self.open(app, "Form4", "Form1/RzButton2")
        crops, solution = "Form4/dxDBGrid6", "Form4/dxDBGrid2"
        crop_names = self.db("SELECT id_kult, name_kult FROM T_kult ORDER BY id_kult")
        app.click_cell(crops, app.grid(crops)["currentRow"], "Название")
        app.edit_cell(solution, app.row_of(solution, "Название удобрения", "Сульфат калия (K2SO4)"),
                      "Кол-во г/л.", "0", confirm=None)
        time.sleep(1.0)  # well past the double-click interval
        app.type(",3")
        app.wait(lambda: app.grid(solution).get("editorText") == "0,3", "the dose editor to show 0,3")
        self.assertFalse(app.grid(crops)["editing"])
        app.key("Return")
        app.close_box("Form4")  # posts the row
        app.wait_window_gone("Form4")
        self.assertEqual(self.db_value("SELECT kol FROM t_rachet WHERE id_udobra = 14"), 0.3)
        self.assertEqual(self.db("SELECT id_kult, name_kult FROM T_kult ORDER BY id_kult"), crop_names)

    def test_a_value_that_cannot_be_stored_keeps_the_window_open(self):
        app = self.start()
        self.open(app, "Form4", "Form1/RzButton2")
        grid = "Form4/dxDBGrid2"
        row = app.row_of(grid, "Название удобрения", "Сульфат калия (K2SO4)")
        app.edit_cell(grid, row, "Кол-во г/л.", "много", confirm=None)
        app.close_box("Form4")
        box = app.wait_box()
        self.assertIn("'много'", box["text"])
        app.key("Return")
        app.wait_no_box()
        self.assertIn("Form4", app.windows())
        self.assertEqual(self.db_value("SELECT kol FROM t_rachet WHERE id_udobra = 14"), 0.155)


if __name__ == "__main__":
    unittest.main()
