#pragma once
// The base of the stock-solution tests: fertilizers for every case of the tank rule and a crop with
// targets for the cations of the EC estimate.
#include <QString>

namespace stock_test {

// Plain N, P, K, Ca, Mg, S; oxides P2O5 -> P, CaO -> Ca, SO3 -> S, and MgO without a coefficient.
// "Томат" has targets for the six plain elements, "Огурец" for N only.
inline QString fixture() {
    return QStringLiteral(R"sql(
INSERT INTO t_kof (id_kof, name_kof, kof, id_element) VALUES
  (1, 'P2O5 -> P', 0.43643, 2), (2, 'CaO -> Ca', 0.7147, 4), (3, 'SO3 -> S', 0.40046, 6);
INSERT INTO T_element (id_element, Smallname_element, fullname_element, kof, id_kof) VALUES
  (1, 'N', 'Азот', 0, NULL), (2, 'P', 'Фосфор', 0, NULL), (3, 'K', 'Калий', 0, NULL),
  (4, 'Ca', 'Кальций', 0, NULL), (5, 'Mg', 'Магний', 0, NULL), (6, 'S', 'Сера', 0, NULL),
  (7, 'P2O5', 'Оксид фосфора', 1, 1), (8, 'CaO', 'Оксид кальция', 1, 2), (9, 'SO3', 'Оксид серы', 1, 3),
  (10, 'MgO', 'Оксид магния', 1, NULL);
INSERT INTO t_udobra (id_udobra, name_udobra) VALUES
  (1, 'Кальциевая селитра'), (2, 'Монофосфат калия'), (3, 'Сульфат магния'), (4, 'Калиевая селитра'),
  (5, 'Гипс'), (6, 'Известь'), (7, 'Фосфорная кислота'), (8, 'Серный ангидрид'), (9, 'Фосфат кальция'),
  (10, 'Вода'), (11, 'Селитра без кальция'), (12, 'Сера'), (13, 'Фосфор'), (14, 'Оксид магния'),
  (15, 'Кальций с SO3');
INSERT INTO T_sostav_udobra (id_element, id_udobra, kol_element) VALUES
  (1, 1, 11.863), (4, 1, 16.972),
  (2, 2, 22.761), (3, 2, 28.731),
  (5, 3, 9.861), (6, 3, 13.008),
  (1, 4, 13.854), (3, 4, 38.672),
  (4, 5, 23.28), (6, 5, 18.62),
  (8, 6, 56),
  (7, 7, 61.6),
  (9, 8, 40),
  (8, 9, 30), (7, 9, 40),
  (4, 11, 0), (1, 11, 15),
  (6, 12, 99),
  (2, 13, 30),
  (10, 14, 60),
  (4, 15, 20), (9, 15, 30);
INSERT INTO T_kult (id_kult, name_kult, ph) VALUES (1, 'Томат', '6'), (2, 'Огурец', '6');
INSERT INTO t_konc (id_konc, vega, cvet, id_kult, id_el, rachet) VALUES
  (1, 150, 200, 1, 1, NULL), (2, 50, 60, 1, 2, NULL), (3, 200, 300, 1, 3, NULL),
  (4, 170, 190, 1, 4, NULL), (5, 50, 60, 1, 5, NULL), (6, 80, 100, 1, 6, NULL),
  (7, 150, 200, 2, 1, NULL);
INSERT INTO t_head_rar (id_head_rar, name_rar, id_konc) VALUES (1, 'Салат A', 1);
INSERT INTO t_save_rar (id_save_rar, id_udobra, kol, id_head_rar) VALUES (1, 4, 0.3, 1), (2, 5, 0.2, 1);
)sql");
}

// The working solution whose EC the tests compute by hand: 0.8 g/l Кальциевая селитра, 0.2 g/l
// Монофосфат калия, 0.5 g/l Сульфат магния, 0.3 g/l Калиевая селитра (EC 1,53).
inline QString workingSolution() {
    return QStringLiteral(
        "INSERT INTO t_rachet (id_rachet, id_udobra, kol) VALUES "
        "(1, 1, 0.8), (2, 2, 0.2), (3, 3, 0.5), (4, 4, 0.3);");
}

}  // namespace stock_test
