"""The stock solutions of edition 2.0, through the windows: "Маточные растворы..." in the calculator,
the tanks of the starter working solution with their grams and EC, a tank switched with a click on
"Бак", the recipe written with "PDF" and the "Инфо" box answered. The earlier editions have neither
the button nor the window."""
import os
import unittest

from velmora_e2e import EDITION, Case, center, setUpModule, tearDownModule  # noqa: F401  (the module's X server)

SOLUTION = "Form4/dxDBGrid2"
CROPS = "Form4/dxDBGrid6"
TANKS = "Form8/dxDBGrid1"
STOCK = EDITION == "2.0"
CALCIUM = "Кальциевая селитра (Ca(NO3)2·4H2O)"


class Stock(Case):
    @unittest.skipUnless(STOCK, "edition 2.0 only")
    def test_tanks_switch_and_pdf(self):
        app = self.start()
        app.click("Form1/RzButton2")
        app.wait_window("Form4")
        app.click_cell(CROPS, app.row_of(CROPS, "Название", "Томат"), "Название")
        lines = app.column_texts(SOLUTION, "Название удобрения")
        app.click("Form4/Button8")
        app.wait_window("Form8")
        self.assertEqual(app.windows()["Form8"]["title"], "Маточные растворы")
        self.assertEqual(app.column_texts(TANKS, "Удобрение"), lines)
        tanks = dict(zip(lines, app.column_texts(TANKS, "Бак")))
        self.assertEqual(tanks[CALCIUM], "A")
        self.assertEqual(tanks["Монофосфат калия (KH2PO4)"], "B")
        self.assertEqual(tanks["Сульфат магния (MgSO4·7H2O)"], "B")
        self.assertEqual(tanks["Хелат железа Fe-EDTA 13 %"], "B")
        row = app.row_of(TANKS, "Удобрение", CALCIUM)
        # 0.865 g/l at 100x into a 10-litre tank.
        self.assertEqual(app.cell_text(TANKS, row, "г на бак"), "865")
        # K 198.5069, Ca 146.8078, Mg 49.2979 mg/l: 0.1 x (5.0772 + 7.3261 + 4.0564) meq/l = 1.646.
        self.assertEqual(app.widget("Form8/Label1")["text"], "EC ≈ 1,65 мСм/см")

        app.click_cell(TANKS, row, "Бак")
        app.wait(lambda: app.cell_text(TANKS, row, "Бак") == "B", "the calcium nitrate to move to tank B")

        app.click("Form8/Button2")  # "PDF"
        box = app.wait_box()
        path = os.path.join(self.dir, "Рецепт.pdf")
        self.assertEqual(box["title"], "Инфо")
        self.assertIn(path, box["text"])
        self.assertEqual(len(box["buttons"]), 1)
        app.click_at(*center(box["buttons"][0]["rect"]))
        app.wait_no_box()
        self.assertTrue(self.file_bytes("Рецепт.pdf").startswith(b"%PDF-"), "a PDF file")
        # The user's choice is still shown after writing.
        self.assertEqual(app.cell_text(TANKS, row, "Бак"), "B")

    @unittest.skipIf(STOCK, "the earlier editions")
    def test_no_stock_in_earlier_editions(self):
        app = self.start()
        app.click("Form1/RzButton2")
        app.wait_window("Form4")
        self.assertFalse(app.widget("Form4/Button8").get("found"), "a stock button in " + EDITION)
        self.assertNotIn("Form8", app.windows())


if __name__ == "__main__":
    unittest.main()
