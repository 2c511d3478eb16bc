-- Starter reference data for a new base.mdb; runs after schema/schema.sql, inside the caller's
-- transaction (so no BEGIN/COMMIT here). Where each figure comes from: data/SOURCES.md.
-- Ids are explicit so that the key elements are 1..6 and saved solutions can name their rows;
-- AUTOINCREMENT moves sqlite_sequence past them by itself.

-- Elements. 1..6 are the key elements; plain elements are the ones crops get targets for, so
-- only nutrients are plain. Oxides are the forms that labels declare (P2O5, K2O, CaO, MgO, SO3).
INSERT INTO T_element (id_element, Smallname_element, fullname_element, kof, id_kof) VALUES
    (1,  'N',    'Азот',              0, NULL),
    (2,  'P',    'Фосфор',            0, NULL),
    (3,  'K',    'Калий',             0, NULL),
    (4,  'Ca',   'Кальций',           0, NULL),
    (5,  'Mg',   'Магний',            0, NULL),
    (6,  'S',    'Сера',              0, NULL),
    (7,  'Fe',   'Железо',            0, NULL),
    (8,  'Mn',   'Марганец',          0, NULL),
    (9,  'Zn',   'Цинк',              0, NULL),
    (10, 'Cu',   'Медь',              0, NULL),
    (11, 'B',    'Бор',               0, NULL),
    (12, 'Mo',   'Молибден',          0, NULL),
    (13, 'P2O5', 'Оксид фосфора(V)',  1, 1),
    (14, 'K2O',  'Оксид калия',       1, 2),
    (15, 'CaO',  'Оксид кальция',     1, 3),
    (16, 'MgO',  'Оксид магния',      1, 4),
    (17, 'SO3',  'Оксид серы(VI)',    1, 5);

-- Mass fraction of the element in the oxide, from standard atomic weights (5 significant figures).
INSERT INTO t_kof (id_kof, name_kof, kof, id_element) VALUES
    (1, 'P2O5 → P',  0.43643, 2),
    (2, 'K2O → K',   0.83015, 3),
    (3, 'CaO → Ca',  0.71470, 4),
    (4, 'MgO → Mg',  0.60304, 5),
    (5, 'SO3 → S',   0.40046, 6);

-- Fertilizers: a name with a formula is computed from that formula; a name with a grade is the
-- declared label content. Ballast ions without a target (Na, Cl) are not listed.
INSERT INTO t_udobra (id_udobra, name_udobra) VALUES
    (1,  'Кальциевая селитра (Ca(NO3)2·4H2O)'),
    (2,  'Кальциевая селитра 15,5 % N + 19 % Ca'),
    (3,  'Калиевая селитра (KNO3)'),
    (4,  'Калиевая селитра 13-0-46'),
    (5,  'Монофосфат калия (KH2PO4)'),
    (6,  'Монофосфат калия 0-52-34'),
    (7,  'Дикалийфосфат (K2HPO4)'),
    (8,  'Моноаммонийфосфат (NH4H2PO4)'),
    (9,  'Диаммонийфосфат ((NH4)2HPO4)'),
    (10, 'Сульфат магния (MgSO4·7H2O)'),
    (11, 'Сульфат магния 16 % MgO + 32 % SO3'),
    (12, 'Кизерит (MgSO4·H2O)'),
    (13, 'Магниевая селитра (Mg(NO3)2·6H2O)'),
    (14, 'Сульфат калия (K2SO4)'),
    (15, 'Аммиачная селитра (NH4NO3)'),
    (16, 'Сульфат аммония ((NH4)2SO4)'),
    (17, 'Карбамид (CO(NH2)2)'),
    (18, 'Ортофосфорная кислота 85 %'),
    (19, 'Азотная кислота 60 %'),
    (20, 'Комплексное NPK 13-40-13'),
    (21, 'Железный купорос (FeSO4·7H2O)'),
    (22, 'Хелат железа Fe-EDTA 13 %'),
    (23, 'Хелат железа Fe-DTPA 11 %'),
    (24, 'Хелат железа Fe-EDDHA 6 %'),
    (25, 'Сульфат марганца (MnSO4·H2O)'),
    (26, 'Хелат марганца Mn-EDTA 13 %'),
    (27, 'Сульфат цинка (ZnSO4·7H2O)'),
    (28, 'Хелат цинка Zn-EDTA 14 %'),
    (29, 'Медный купорос (CuSO4·5H2O)'),
    (30, 'Хелат меди Cu-EDTA 14 %'),
    (31, 'Борная кислота (H3BO3)'),
    (32, 'Молибдат натрия (Na2MoO4·2H2O)'),
    (33, 'Молибдат аммония ((NH4)6Mo7O24·4H2O)');

-- Composition, percent by mass. Label grades in oxide form point at the oxide elements 13..17.
INSERT INTO T_sostav_udobra (id_sostav_udobra, id_element, id_udobra, kol_element) VALUES
    (1,  1,  1,  11.863), (2,  4,  1,  16.972),
    (3,  1,  2,  15.5),   (4,  4,  2,  19.0),
    (5,  1,  3,  13.854), (6,  3,  3,  38.672),
    (7,  1,  4,  13.0),   (8,  14, 4,  46.0),
    (9,  2,  5,  22.761), (10, 3,  5,  28.731),
    (11, 13, 6,  52.0),   (12, 14, 6,  34.0),
    (13, 2,  7,  17.783), (14, 3,  7,  44.895),
    (15, 1,  8,  12.177), (16, 2,  8,  26.928),
    (17, 1,  9,  21.214), (18, 2,  9,  23.455),
    (19, 5,  10, 9.861),  (20, 6,  10, 13.008),
    (21, 16, 11, 16.0),   (22, 17, 11, 32.0),
    (23, 5,  12, 17.564), (24, 6,  12, 23.169),
    (25, 1,  13, 10.926), (26, 5,  13, 9.479),
    (27, 3,  14, 44.875), (28, 6,  14, 18.399),
    (29, 1,  15, 34.999),
    (30, 1,  16, 21.201), (31, 6,  16, 24.263),
    (32, 1,  17, 46.646),
    (33, 2,  18, 26.867),
    (34, 1,  19, 13.337),
    (35, 1,  20, 13.0),   (36, 13, 20, 40.0),   (37, 14, 20, 13.0),
    (38, 7,  21, 20.088), (39, 6,  21, 11.532),
    (40, 7,  22, 13.0),
    (41, 7,  23, 11.0),
    (42, 7,  24, 6.0),
    (43, 8,  25, 32.506), (44, 6,  25, 18.969),
    (45, 8,  26, 13.0),
    (46, 9,  27, 22.738), (47, 6,  27, 11.150),
    (48, 9,  28, 14.0),
    (49, 10, 29, 25.451), (50, 6,  29, 12.841),
    (51, 10, 30, 14.0),
    (52, 11, 31, 17.483),
    (53, 12, 32, 39.656),
    (54, 12, 33, 54.344), (55, 1,  33, 6.800);

-- Crops. pH ranges are the customary ones for each crop (see SOURCES.md).
INSERT INTO T_kult (id_kult, name_kult, ph) VALUES
    (1, 'Томат',                         '5,5–6,5'),
    (2, 'Огурец',                        '5,5–6,0'),
    (3, 'Перец сладкий',                 '5,5–6,0'),
    (4, 'Салат',                         '5,6–6,0'),
    (5, 'Клубника',                      '5,5–6,2'),
    (6, 'Базилик',                       '5,5–6,5'),
    (7, 'Универсальная (Хогланд № 1)',   '5,5–6,5');

-- Targets, mg/l: vega = start of crop, cvet = full flowering/fruiting. One row per plain element,
-- in element order N P K Ca Mg S Fe Mn Zn Cu B Mo. Single-solution sources repeat their values.
INSERT INTO t_konc (id_konc, vega, cvet, id_kult, id_el, rachet) VALUES
    -- Томат: UF/IFAS HS796, stage 1 (transplant to 1st cluster) / stage 5 (5th cluster to end)
    (1,  70,    150,   1, 1,  NULL),
    (2,  50,    50,    1, 2,  NULL),
    (3,  120,   200,   1, 3,  NULL),
    (4,  150,   150,   1, 4,  NULL),
    (5,  40,    50,    1, 5,  NULL),
    (6,  50,    60,    1, 6,  NULL),
    (7,  2.8,   2.8,   1, 7,  NULL),
    (8,  0.8,   0.8,   1, 8,  NULL),
    (9,  0.3,   0.3,   1, 9,  NULL),
    (10, 0.2,   0.2,   1, 10, NULL),
    (11, 0.7,   0.7,   1, 11, NULL),
    (12, 0.05,  0.05,  1, 12, NULL),
    -- Огурец: Resh, single solution
    (13, 140,   140,   2, 1,  NULL),
    (14, 50,    50,    2, 2,  NULL),
    (15, 350,   350,   2, 3,  NULL),
    (16, 200,   200,   2, 4,  NULL),
    (17, 50,    50,    2, 5,  NULL),
    (18, 150,   150,   2, 6,  NULL),
    (19, 3,     3,     2, 7,  NULL),
    (20, 0.8,   0.8,   2, 8,  NULL),
    (21, 0.1,   0.1,   2, 9,  NULL),
    (22, 0.07,  0.07,  2, 10, NULL),
    (23, 0.3,   0.3,   2, 11, NULL),
    (24, 0.03,  0.03,  2, 12, NULL),
    -- Перец сладкий: rockwool profiles "base" / "fruit set"
    (25, 238,   252,   3, 1,  NULL),
    (26, 39,    39,    3, 2,  NULL),
    (27, 264,   303,   3, 3,  NULL),
    (28, 200,   200,   3, 4,  NULL),
    (29, 36,    36,    3, 5,  NULL),
    (30, 56,    56,    3, 6,  NULL),
    (31, 0.84,  0.84,  3, 7,  NULL),
    (32, 0.55,  0.55,  3, 8,  NULL),
    (33, 0.33,  0.33,  3, 9,  NULL),
    (34, 0.06,  0.06,  3, 10, NULL),
    (35, 0.32,  0.32,  3, 11, NULL),
    (36, 0.05,  0.05,  3, 12, NULL),
    -- Салат: Cornell CEA deep-water culture, single solution
    (37, 124.7, 124.7, 4, 1,  NULL),
    (38, 31.0,  31.0,  4, 2,  NULL),
    (39, 215.0, 215.0, 4, 3,  NULL),
    (40, 84.2,  84.2,  4, 4,  NULL),
    (41, 24.3,  24.3,  4, 5,  NULL),
    (42, 35.3,  35.3,  4, 6,  NULL),
    (43, 0.95,  0.95,  4, 7,  NULL),
    (44, 0.14,  0.14,  4, 8,  NULL),
    (45, 0.13,  0.13,  4, 9,  NULL),
    (46, 0.025, 0.025, 4, 10, NULL),
    (47, 0.16,  0.16,  4, 11, NULL),
    (48, 0.029, 0.029, 4, 12, NULL),
    -- Клубника: fruiting solution only, used for both phases
    (49, 128,   128,   5, 1,  NULL),
    (50, 58,    58,    5, 2,  NULL),
    (51, 211,   211,   5, 3,  NULL),
    (52, 104,   104,   5, 4,  NULL),
    (53, 40,    40,    5, 5,  NULL),
    (54, 54,    54,    5, 6,  NULL),
    (55, 5,     5,     5, 7,  NULL),
    (56, 2.0,   2.0,   5, 8,  NULL),
    (57, 0.25,  0.25,  5, 9,  NULL),
    (58, 0.07,  0.07,  5, 10, NULL),
    (59, 0.7,   0.7,   5, 11, NULL),
    (60, 0.05,  0.05,  5, 12, NULL),
    -- Базилик: Dutch standard for basil and herbs in water culture, single solution
    (61, 252.1, 252.1, 6, 1,  NULL),
    (62, 38.7,  38.7,  6, 2,  NULL),
    (63, 263.9, 263.9, 6, 3,  NULL),
    (64, 180.4, 180.4, 6, 4,  NULL),
    (65, 72.9,  72.9,  6, 5,  NULL),
    (66, 80.2,  80.2,  6, 6,  NULL),
    (67, 1.40,  1.40,  6, 7,  NULL),
    (68, 0.55,  0.55,  6, 8,  NULL),
    (69, 0.33,  0.33,  6, 9,  NULL),
    (70, 0.064, 0.064, 6, 10, NULL),
    (71, 0.38,  0.38,  6, 11, NULL),
    (72, 0.048, 0.048, 6, 12, NULL),
    -- Универсальная: Hoagland No. 1, single solution; Fe chosen (the recipe doses iron separately)
    (73, 210,   210,   7, 1,  NULL),
    (74, 31,    31,    7, 2,  NULL),
    (75, 235,   235,   7, 3,  NULL),
    (76, 200,   200,   7, 4,  NULL),
    (77, 48.6,  48.6,  7, 5,  NULL),
    (78, 64.1,  64.1,  7, 6,  NULL),
    (79, 2.8,   2.8,   7, 7,  NULL),
    (80, 0.50,  0.50,  7, 8,  NULL),
    (81, 0.050, 0.050, 7, 9,  NULL),
    (82, 0.020, 0.020, 7, 10, NULL),
    (83, 0.50,  0.50,  7, 11, NULL),
    (84, 0.011, 0.011, 7, 12, NULL);

-- Working solution: macronutrients and iron for Томат at full fruiting (its cvet targets).
INSERT INTO t_rachet (id_rachet, id_udobra, kol) VALUES
    (1, 1,  0.865),
    (2, 3,  0.170),
    (3, 5,  0.220),
    (4, 13, 0.260),
    (5, 10, 0.250),
    (6, 14, 0.155),
    (7, 22, 0.0215);

-- Saved solution: a complete one for Салат (id_konc holds the crop's id_kult), with the
-- phosphate taken from the oxide-form label grade so that the coefficient path is exercised.
INSERT INTO t_head_rar (id_head_rar, name_rar, id_konc) VALUES
    (1, 'Салат DWC (Cornell)', 4);

INSERT INTO t_save_rar (id_save_rar, id_udobra, kol, id_head_rar) VALUES
    (1,  2,  0.438,    1),
    (2,  3,  0.427,    1),
    (3,  6,  0.137,    1),
    (4,  10, 0.245,    1),
    (5,  14, 0.019,    1),
    (6,  22, 0.0073,   1),
    (7,  25, 0.00043,  1),
    (8,  27, 0.00057,  1),
    (9,  29, 0.0001,   1),
    (10, 31, 0.00092,  1),
    (11, 32, 0.000073, 1);
