"""The reference books as a grower keeps them: a Cyrillic search, a new crop, a new oxide element
with its coefficient."""
import unittest

from velmora_e2e import Case, setUpModule, tearDownModule  # noqa: F401  (the module's X server)


class References(Case):
    def test_cyrillic_search_filters_both_fertilizer_lists(self):
        app = self.start()
        app.click("Form1/RzButton1")
        app.wait_window("Form2")
        app.click("Form2/Edit1")
        app.type("КАЛИЕВАЯ")  # capitals find the names written in small letters
        app.wait_text("Form2/Edit1", "КАЛИЕВАЯ")
        expected = ["Калиевая селитра (KNO3)", "Калиевая селитра 13-0-46"]
        app.wait(lambda: app.column_texts("Form2/dxDBGrid2", "Название") == expected, "the two matches")
        app.wait_text("Form2/Label2", "2")
        # The calculator shows the same list, filtered the same way.
        app.activate("Form1")
        app.click("Form1/RzButton2")
        app.wait_window("Form4")
        self.assertEqual(app.column_texts("Form4/dxDBGrid1", "Названия"), expected)
        self.assertEqual(app.widget("Form4/Label6")["text"], "2")

    def test_new_crop_gets_a_target_row_for_every_plain_element(self):
        app = self.start()
        app.click("Form1/RzButton2")
        app.wait_window("Form4")
        crops = len(app.grid("Form4/dxDBGrid6")["rows"])
        app.click("Form4/DBNavigator1/insert")
        app.wait(lambda: len(app.grid("Form4/dxDBGrid6")["rows"]) == crops + 1, "a new crop row")
        row = app.grid("Form4/dxDBGrid6")["currentRow"]
        app.edit_cell("Form4/dxDBGrid6", row, "Название", "Шпинат")
        app.click("Form4/DBNavigator3/post")
        self.wait_db("SELECT count(*) FROM T_kult WHERE name_kult = 'Шпинат'", 1)
        # Clicking the crop completes its targets: one row for each of the 12 plain elements.
        row = app.row_of("Form4/dxDBGrid6", "Название", "Шпинат")
        app.click_cell("Form4/dxDBGrid6", row, "Название")
        self.wait_db("SELECT count(*) FROM t_konc JOIN T_kult USING (id_kult) WHERE name_kult = 'Шпинат'", 12)
        app.wait(lambda: len(app.grid("Form4/dxDBGrid3")["rows"]) == 12, "12 target rows on screen")

    def test_new_oxide_element_with_its_coefficient(self):
        app = self.start()
        app.click("Form1/RzButton3")
        app.wait_window("Form3")
        elements = "Form3/dxDBGrid1"
        count = len(app.grid(elements)["rows"])

        # The coefficient first: B2O3 - B, 0,31055 of the oxide's mass is boron.
        app.click("Form3/Button5")
        app.wait_window("Form6")
        app.click("Form6/DBNavigator1/insert")
        row = app.grid("Form6/dxDBGrid1")["currentRow"]
        app.edit_cell("Form6/dxDBGrid1", row, "Название коэффициента", "B2O3 - B", confirm="Tab")
        app.edit_cell("Form6/dxDBGrid1", row, "Значение коэффц.", "0,31055")
        app.click("Form6/DBLookupComboBox1")
        app.pick("B")
        app.wait_text("Form6/DBLookupComboBox1", "B")
        app.click("Form6/DBNavigator1/post")
        self.wait_db("SELECT kof FROM t_kof WHERE name_kof = 'B2O3 - B'", 0.31055)
        self.assertEqual(self.db_value(
            "SELECT Smallname_element FROM t_kof JOIN T_element USING (id_element) WHERE name_kof = 'B2O3 - B'"), "B")
        app.close_box("Form6")
        app.wait_window_gone("Form6")

        # Then the element: symbol, full name, the oxide box ticked, the coefficient picked.
        app.activate("Form3")
        app.click("Form3/DBNavigator2/insert")
        app.wait(lambda: len(app.grid(elements)["rows"]) == count + 1, "a new element row")
        row = app.grid(elements)["currentRow"]
        app.edit_cell(elements, row, "Обозн.", "B2O3", confirm="Tab")
        app.edit_cell(elements, row, "Полное название", "Оксид бора", confirm="Return")
        app.click_cell(elements, row, "Оксид")
        app.click_cell(elements, row, "Коэффициент")
        app.key("F2")
        app.wait(lambda: app.grid(elements)["editing"], "the coefficient picker")
        app.key("alt+Down")  # opens the drop-down list
        app.pick("B2O3 - B")
        app.click("Form3/DBNavigator2/post")
        self.wait_db("SELECT count(*) FROM T_element e JOIN t_kof k USING (id_kof) "
                     "WHERE e.Smallname_element = 'B2O3' AND e.fullname_element = 'Оксид бора' "
                     "AND e.kof = 1 AND k.name_kof = 'B2O3 - B'", 1)


if __name__ == "__main__":
    unittest.main()
