"""What a grower's data can go through: a copy of base.mdb taken while the program runs is a whole
backup, a backup copied back over the file while it runs leaves a sound file, two programs on one
file keep each other's values, a row another program deleted is said once, and a read-only base
opens and refuses each write with one message. The program's own messages are Russian."""
import os
import shutil
import sqlite3
import time
import unittest

from velmora_e2e import LAYOUT_EDITIONS, Case, setUpModule, tearDownModule  # noqa: F401  (the module's X server)

SOLUTION = "Form4/dxDBGrid2"
CONCENTRATION = "Form4/dxDBGrid3"
CROPS = "Form4/dxDBGrid6"
FERTILIZERS = "Form2/dxDBGrid2"
NOBODY = 65534

TARGET_N = ("SELECT {} FROM t_konc JOIN T_element ON id_element = id_el "
            "WHERE id_kult = 1 AND Smallname_element = 'N'")


def open_calculator(app, crop="Томат"):
    app.click("Form1/RzButton2")
    app.wait_window("Form4")
    app.click_cell(CROPS, app.row_of(CROPS, "Название", crop), "Название")


def open_fertilizers(app):
    app.click("Form1/RzButton1")
    app.wait_window("Form2")


def file_check(path):
    """The integrity check of a database file, and the file opened as it lies (no journal replayed)."""
    con = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        return con.execute("PRAGMA integrity_check").fetchone()[0]
    finally:
        con.close()


class Safety(Case):
    def one_box(self, app, expected):
        """One message box says `expected`; once answered, no other follows."""
        box = app.wait_box()
        self.assertIn(expected, box["text"])
        self.assertEqual(box["title"], "Velmora")
        app.key("Return")
        app.wait_no_box()
        time.sleep(0.5)  # a second box would come from the same event
        self.assertEqual(app.dialogs()["boxes"], [])
        return box["text"]

    def test_a_copy_of_the_file_is_a_whole_backup(self):
        app = self.start()
        open_calculator(app)
        backup_before = os.path.join(self.dir, "before.mdb")
        shutil.copyfile(self.base, backup_before)

        row = app.row_of(SOLUTION, "Название удобрения", "Калиевая селитра (KNO3)")
        app.edit_cell(SOLUTION, row, "Кол-во г/л.", "0,3")
        app.click("Form4/Button4")  # posts the dose, then calculates in one transaction
        self.wait_db("SELECT kol FROM t_rachet WHERE id_udobra = 3", 0.3)
        result = self.db_value(TARGET_N.format("rachet"))
        # The file alone holds it all while the program runs: nothing lies beside it.
        self.assertEqual(sorted(n for n in os.listdir(self.dir) if n.startswith("base.mdb")), ["base.mdb"])
        copy = os.path.join(self.dir, "copy.mdb")
        shutil.copyfile(self.base, copy)
        self.assertEqual(file_check(copy), "ok")
        con = sqlite3.connect("file:%s?mode=ro" % copy, uri=True)
        try:
            self.assertEqual(con.execute("SELECT kol FROM t_rachet WHERE id_udobra = 3").fetchone()[0], 0.3)
            self.assertEqual(con.execute(TARGET_N.format("rachet")).fetchone()[0], result)
        finally:
            con.close()

        # The earlier backup copied back over the file while the program runs (as cp does it):
        # the next writes land in a sound file.
        shutil.copyfile(backup_before, self.base)
        row = app.row_of(SOLUTION, "Название удобрения", "Калиевая селитра (KNO3)")
        app.edit_cell(SOLUTION, row, "Кол-во г/л.", "0,25")
        app.click("Form4/Button4")
        self.wait_db("SELECT kol FROM t_rachet WHERE id_udobra = 3", 0.25)
        self.assertEqual(file_check(self.base), "ok")
        app.close_box("Form4")
        app.wait_window_gone("Form4")
        self.assertEqual(file_check(self.base), "ok")

    def test_a_calculation_keeps_the_target_another_program_changed(self):
        stale = self.start()
        open_calculator(stale)
        other = self.start()
        open_calculator(other)
        other.edit_cell(CONCENTRATION, other.row_of(CONCENTRATION, "Элемент", "N"), "Вега", "222")
        other.close_box("Form4")
        other.wait_window_gone("Form4")
        self.wait_db(TARGET_N.format("vega"), 222.0)
        before = self.db_value(TARGET_N.format("rachet"))

        # The first program still shows the old target, and calculates: only the results are
        # written, the other program's target stays.
        stale.activate("Form4")
        stale.click("Form4/Button4")
        self.wait_db(TARGET_N.format("rachet IS NOT ?"), 1, (before,))
        self.assertEqual(self.db_value(TARGET_N.format("vega")), 222.0)
        stale.close_box("Form4")
        stale.wait_window_gone("Form4")
        self.assertEqual(self.db_value(TARGET_N.format("vega")), 222.0)

    def test_a_row_another_program_deleted_is_said_once(self):
        app = self.start()
        open_fertilizers(app)
        row = app.row_of(FERTILIZERS, "Название", "Карбамид (CO(NH2)2)")
        self.db_write("DELETE FROM t_udobra WHERE id_udobra = 17")
        app.edit_cell(FERTILIZERS, row, "Название", "Мочевина")
        app.close_box("Form2")  # the close posts the typed name first
        self.one_box(app, "удалена")
        # The row has left the list with its edit; the next close says nothing more.
        self.assertNotIn("Карбамид (CO(NH2)2)", app.column_texts(FERTILIZERS, "Название"))
        self.assertNotIn("Мочевина", app.column_texts(FERTILIZERS, "Название"))
        if "Form2" in app.windows():
            app.close_box("Form2")
        app.wait_window_gone("Form2")
        self.assertEqual(app.dialogs()["boxes"], [])
        self.assertEqual(self.db("SELECT * FROM t_udobra WHERE id_udobra = 17 OR name_udobra = 'Мочевина'"), [])

    def test_a_read_only_base_opens_and_refuses_each_write_once(self):
        folder = os.path.join(self.dir, "read-only")
        scratch = os.path.join(self.dir, "scratch")
        os.mkdir(folder)
        os.mkdir(scratch)
        base = os.path.join(folder, "base.mdb")
        shutil.copyfile(self.base, base)
        os.chmod(base, 0o444)
        os.chmod(folder, 0o555)
        os.chmod(scratch, 0o777)
        os.chmod(self.dir, 0o755)
        self.addCleanup(os.chmod, folder, 0o755)
        with open(base, "rb") as f:
            before = f.read()
        # Root may write anything: the program runs as an ordinary user then.
        app = self.start(workdir=folder, scratch=scratch, user=NOBODY if os.geteuid() == 0 else None,
                         main_window=False)

        def layout_refused():
            # Editions 2.0 and 1.0 keep the window layout in size.ini beside base.mdb: they cannot
            # make the file at start nor write it when a work window closes, and say so each time.
            if self.edition in LAYOUT_EDITIONS:
                self.one_box(app, "Не удалось записать size.ini")

        layout_refused()
        app.wait_window("Form1")
        app.click("Form1/RzButton1")
        layout_refused()
        app.wait_window("Form2")
        self.assertIn("Карбамид (CO(NH2)2)", app.column_texts(FERTILIZERS, "Название"))
        app.edit_cell(FERTILIZERS, app.row_of(FERTILIZERS, "Название", "Карбамид (CO(NH2)2)"), "Название",
                      "Мочевина")
        app.close_box("Form2")  # the close posts the typed name first: refused, the close stops
        self.one_box(app, "только для чтения")
        # The typed name went back to the stored one: the next close does not try it again.
        self.assertIn("Карбамид (CO(NH2)2)", app.column_texts(FERTILIZERS, "Название"))
        app.close_box("Form2")
        layout_refused()
        app.wait_window_gone("Form2")
        self.assertEqual(app.dialogs()["boxes"], [])

        app.activate("Form1")
        app.click("Form1/RzButton2")
        layout_refused()
        app.wait_window("Form4")
        app.click_cell(CROPS, app.row_of(CROPS, "Название", "Томат"), "Название")
        app.click("Form4/Button4")
        self.one_box(app, "только для чтения")
        with open(base, "rb") as f:
            self.assertEqual(f.read(), before)
        self.assertEqual(sorted(os.listdir(folder)), ["base.mdb"])

    def test_a_missing_base_is_said_in_russian(self):
        empty = os.path.join(self.dir, "empty")
        os.mkdir(empty)
        app = self.start(workdir=empty, scratch=self.dir, main_window=False)
        box = app.wait_box()
        self.assertIn("Файл базы данных base.mdb не найден в папке " + empty, box["text"])
        self.assertIn("cd %s && velmora-newbase" % empty, box["text"])
        app.key("Return")
        self.assertEqual(app.exit_code(), 1)
        self.assertEqual(os.listdir(empty), [])


if __name__ == "__main__":
    unittest.main()
