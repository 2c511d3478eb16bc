"""The dose solver of edition 2.0, through the windows: "Подбор доз..." in the calculator, a phase
picked, "Подобрать", "Применить", and the calculator's results equal to the solver's. The earlier
editions have neither the button nor the window."""
import time
import unittest

from velmora_e2e import EDITION, Case, setUpModule, tearDownModule  # noqa: F401  (the module's X server)

SOLUTION = "Form4/dxDBGrid2"
CONCENTRATION = "Form4/dxDBGrid3"
CROPS = "Form4/dxDBGrid6"
DOSES = "Form7/dxDBGrid1"
FIT = "Form7/dxDBGrid2"
SOLVER = EDITION == "2.0"


def number(text):
    return float(text.replace(",", "."))


def open_calculator(app, crop):
    app.click("Form1/RzButton2")
    app.wait_window("Form4")
    app.click_cell(CROPS, app.row_of(CROPS, "Название", crop), "Название")


class Solver(Case):
    @unittest.skipUnless(SOLVER, "edition 2.0 only")
    def test_solve_apply_calculate(self):
        app = self.start()
        open_calculator(app, "Томат")
        lines = app.column_texts(SOLUTION, "Название удобрения")
        app.click("Form4/Button7")
        app.wait_window("Form7")
        self.assertEqual(app.windows()["Form7"]["title"], "Подбор доз")
        self.assertEqual(app.widget("Form7/ComboBox1")["text"], "Вега")

        # The flowering phase, picked from the drop-down list.
        app.click("Form7/ComboBox1")
        app.pick("Цвет")
        app.wait_text("Form7/ComboBox1", "Цвет")
        self.assertFalse(app.widget("Form7/Button2")["enabled"], "nothing to apply before a solve")
        app.click("Form7/Button1")
        app.wait(lambda: len(app.grid(DOSES)["rows"]) == len(lines), "a dose for every line")
        self.assertEqual(app.column_texts(DOSES, "Удобрение"), lines)
        doses = dict(zip(lines, (number(t) for t in app.column_texts(DOSES, "г/л"))))
        self.assertTrue(all(d >= 0 for d in doses.values()), doses)
        fit = {r[0]: r[2] for r in app.grid(FIT)["rows"]}
        targets = {r[0]: r[1] for r in app.grid(FIT)["rows"]}
        # The targets are the crop's flowering ones at the slider's 100 %.
        shown_cvet = dict(zip(app.column_texts(CONCENTRATION, "Элемент"), app.column_texts(CONCENTRATION, "Ц100%")))
        self.assertEqual(targets, {e: shown_cvet[e] for e in targets})

        app.click("Form7/Button2")  # "Применить"
        app.wait(lambda: "Form7" not in app.windows(), "the solver to close")
        # The doses are in the working solution, and the calculation shows the solver's results.
        for name, dose in doses.items():
            self.wait_db("SELECT kol FROM t_rachet r JOIN t_udobra u ON u.id_udobra = r.id_udobra "
                         "WHERE u.name_udobra = ?", dose, (name,))

        def results():
            return dict(zip(app.column_texts(CONCENTRATION, "Элемент"), app.column_texts(CONCENTRATION, "Расчёт")))
        app.wait(lambda: {e: results().get(e) for e in fit} == fit,
                 "the calculator's results %r to be the solver's %r" % (results(), fit))

    @unittest.skipUnless(SOLVER, "edition 2.0 only")
    def test_empty_solution_is_said_once(self):
        app = self.start()
        open_calculator(app, "Огурец")
        app.click("Form4/Button3")  # "X" empties the working solution
        app.wait(lambda: not app.grid(SOLUTION)["rows"], "an empty working solution")
        app.click("Form4/Button7")
        app.wait_window("Form7")
        app.click("Form7/Button1")
        box = app.wait_box()
        self.assertIn("Рабочий раствор пуст", box["text"])
        self.assertEqual(box["title"], "Velmora")
        app.key("Return")
        app.wait_no_box()
        time.sleep(0.5)  # a second box would come from the same event
        self.assertEqual(app.dialogs()["boxes"], [])
        self.assertFalse(app.grid(DOSES)["rows"])
        self.assertFalse(app.widget("Form7/Button2")["enabled"])

    @unittest.skipIf(SOLVER, "the earlier editions")
    def test_no_solver_in_earlier_editions(self):
        app = self.start()
        app.click("Form1/RzButton2")
        app.wait_window("Form4")
        self.assertFalse(app.widget("Form4/Button7").get("found"), "a solver button in " + EDITION)
        self.assertFalse(app.widget("Form4/Button8").get("found"), "a stock button in " + EDITION)
        self.assertNotIn("Form7", app.windows())


if __name__ == "__main__":
    unittest.main()
