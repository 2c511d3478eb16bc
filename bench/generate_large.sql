-- Fills an empty base.mdb (schema/schema.sql already applied) with a large, deterministic data
-- set for benchmarks:  sqlite3 big.mdb < schema/schema.sql && sqlite3 big.mdb < bench/generate_large.sql
-- (bench/make_large_db.sh does both).
--
-- The scale factor is the one row of the temp table params. Change the 1 below, or create
-- params(scale) in the same session before running this script (make_large_db.sh does that).
-- Fractional scales (0.05) give small sets for quick runs.
CREATE TEMP TABLE IF NOT EXISTS params(scale REAL NOT NULL);
INSERT INTO params (scale) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM params);
--
-- What grows with the scale: fertilizers (20,000 × scale, 8 composition rows each) and saved
-- solutions (5,000 × scale headers, 10 lines each), the tables a user's library keeps growing.
-- What stays: 60 elements with 20 coefficients, 500 crops with 40 targets each (one per plain
-- element, so a crop click adds nothing), a working solution of 25 lines: real element lists and
-- working solutions do not grow with the fertilizer library.
--
-- No random(): every value is arithmetic on row numbers, so two runs give identical files.
-- Spread comes from Knuth's multiplicative hash, keeping its well-mixed upper 24 bits:
-- h(x) = (x * 2654435761 mod 2^32) / 256; the low bits of the product follow x's low bits.

CREATE TEMP TABLE sizes AS
SELECT max(1, CAST(round(20000 * scale) AS INTEGER)) AS n_udobra,
       max(1, CAST(round(5000 * scale) AS INTEGER))  AS n_head,
       500                                            AS n_kult,
       25                                             AS n_rachet
FROM (SELECT scale FROM params LIMIT 1);

-- Words for names, indexed from 0.
CREATE TEMP TABLE w_base (i INTEGER PRIMARY KEY, w TEXT NOT NULL);
INSERT INTO w_base (i, w) VALUES
    (0, 'Кальциевая селитра'), (1, 'Калиевая селитра'), (2, 'Монофосфат калия'),
    (3, 'Сульфат магния'), (4, 'Сульфат калия'), (5, 'Магниевая селитра'),
    (6, 'Хелат железа'), (7, 'Комплексное удобрение'), (8, 'Aqua Mix'), (9, 'HydroGrow'),
    (10, 'FloraVita'), (11, 'Агро Старт'), (12, 'Гидро Профи'), (13, 'NutriSol'),
    (14, 'Terra Fina'), (15, 'Микс микроэлементов'), (16, 'Boron Plus'), (17, 'Кристалл'),
    (18, 'GreenLine'), (19, 'Bio Plant'), (20, 'Рост и цвет'), (21, 'Универсал'),
    (22, 'Листовое питание'), (23, 'Amino Mix');
CREATE TEMP TABLE w_suffix (i INTEGER PRIMARY KEY, w TEXT NOT NULL);
INSERT INTO w_suffix (i, w) VALUES
    (0, 'Вега'), (1, 'Цвет'), (2, 'Старт'), (3, 'Рост'), (4, 'Плюс'), (5, 'Профи'), (6, 'Люкс'),
    (7, 'Bloom'), (8, 'Grow'), (9, 'Micro'), (10, 'Mega'), (11, 'Bio'), (12, 'Extra'),
    (13, 'Ultra'), (14, 'Супер'), (15, 'Гидро'), (16, 'Aqua');
CREATE TEMP TABLE w_crop (i INTEGER PRIMARY KEY, w TEXT NOT NULL);
INSERT INTO w_crop (i, w) VALUES
    (0, 'Томат'), (1, 'Огурец'), (2, 'Перец сладкий'), (3, 'Салат'), (4, 'Клубника'),
    (5, 'Базилик'), (6, 'Шпинат'), (7, 'Руккола'), (8, 'Баклажан'), (9, 'Петрушка'),
    (10, 'Укроп'), (11, 'Мята'), (12, 'Кинза'), (13, 'Lettuce'), (14, 'Tomato'),
    (15, 'Cucumber'), (16, 'Роза'), (17, 'Хризантема'), (18, 'Гербера'), (19, 'Дыня'),
    (20, 'Кабачок'), (21, 'Фасоль'), (22, 'Сельдерей'), (23, 'Лук на перо');

BEGIN;

-- 40 plain elements (1..6 the key elements) and 20 oxide or ion forms, each with its coefficient.
INSERT INTO T_element (id_element, Smallname_element, fullname_element, kof, id_kof) VALUES
    (1, 'N', 'Азот', 0, NULL), (2, 'P', 'Фосфор', 0, NULL), (3, 'K', 'Калий', 0, NULL),
    (4, 'Ca', 'Кальций', 0, NULL), (5, 'Mg', 'Магний', 0, NULL), (6, 'S', 'Сера', 0, NULL),
    (7, 'Fe', 'Железо', 0, NULL), (8, 'Mn', 'Марганец', 0, NULL), (9, 'Zn', 'Цинк', 0, NULL),
    (10, 'Cu', 'Медь', 0, NULL), (11, 'B', 'Бор', 0, NULL), (12, 'Mo', 'Молибден', 0, NULL),
    (13, 'Na', 'Натрий', 0, NULL), (14, 'Si', 'Кремний', 0, NULL), (15, 'Cl', 'Хлор', 0, NULL),
    (16, 'Co', 'Кобальт', 0, NULL), (17, 'Ni', 'Никель', 0, NULL), (18, 'Se', 'Селен', 0, NULL),
    (19, 'I', 'Иод', 0, NULL), (20, 'Al', 'Алюминий', 0, NULL), (21, 'Ti', 'Титан', 0, NULL),
    (22, 'V', 'Ванадий', 0, NULL), (23, 'Cr', 'Хром', 0, NULL), (24, 'Li', 'Литий', 0, NULL),
    (25, 'Sr', 'Стронций', 0, NULL), (26, 'Ba', 'Барий', 0, NULL), (27, 'Br', 'Бром', 0, NULL),
    (28, 'F', 'Фтор', 0, NULL), (29, 'Ag', 'Серебро', 0, NULL), (30, 'Sn', 'Олово', 0, NULL),
    (31, 'W', 'Вольфрам', 0, NULL), (32, 'Cs', 'Цезий', 0, NULL), (33, 'Rb', 'Рубидий', 0, NULL),
    (34, 'La', 'Лантан', 0, NULL), (35, 'Ce', 'Церий', 0, NULL), (36, 'As', 'Мышьяк', 0, NULL),
    (37, 'Cd', 'Кадмий', 0, NULL), (38, 'Pb', 'Свинец', 0, NULL), (39, 'Hg', 'Ртуть', 0, NULL),
    (40, 'C', 'Углерод', 0, NULL),
    (41, 'P2O5', 'Оксид фосфора(V)', 1, 1), (42, 'K2O', 'Оксид калия', 1, 2),
    (43, 'CaO', 'Оксид кальция', 1, 3), (44, 'MgO', 'Оксид магния', 1, 4),
    (45, 'SO3', 'Оксид серы(VI)', 1, 5), (46, 'SO4', 'Сульфат-ион', 1, 6),
    (47, 'NO3', 'Нитрат-ион', 1, 7), (48, 'NH4', 'Аммоний-ион', 1, 8),
    (49, 'Na2O', 'Оксид натрия', 1, 9), (50, 'SiO2', 'Оксид кремния', 1, 10),
    (51, 'B2O3', 'Оксид бора', 1, 11), (52, 'Fe2O3', 'Оксид железа(III)', 1, 12),
    (53, 'MnO', 'Оксид марганца(II)', 1, 13), (54, 'ZnO', 'Оксид цинка', 1, 14),
    (55, 'CuO', 'Оксид меди(II)', 1, 15), (56, 'MoO3', 'Оксид молибдена(VI)', 1, 16),
    (57, 'PO4', 'Фосфат-ион', 1, 17), (58, 'H2PO4', 'Дигидрофосфат-ион', 1, 18),
    (59, 'CoO', 'Оксид кобальта(II)', 1, 19), (60, 'NiO', 'Оксид никеля(II)', 1, 20);

INSERT INTO t_kof (id_kof, name_kof, kof, id_element) VALUES
    (1, 'P2O5 → P', 0.43643, 2), (2, 'K2O → K', 0.83015, 3), (3, 'CaO → Ca', 0.71470, 4),
    (4, 'MgO → Mg', 0.60304, 5), (5, 'SO3 → S', 0.40046, 6), (6, 'SO4 → S', 0.33376, 6),
    (7, 'NO3 → N', 0.22590, 1), (8, 'NH4 → N', 0.77648, 1), (9, 'Na2O → Na', 0.74186, 13),
    (10, 'SiO2 → Si', 0.46744, 14), (11, 'B2O3 → B', 0.31056, 11),
    (12, 'Fe2O3 → Fe', 0.69943, 7), (13, 'MnO → Mn', 0.77446, 8), (14, 'ZnO → Zn', 0.80340, 9),
    (15, 'CuO → Cu', 0.79887, 10), (16, 'MoO3 → Mo', 0.66656, 12),
    (17, 'PO4 → P', 0.32615, 2), (18, 'H2PO4 → P', 0.31937, 2), (19, 'CoO → Co', 0.78649, 16),
    (20, 'NiO → Ni', 0.78580, 17);

-- Fertilizers. Five name patterns so that a substring search hits a few percent of the rows
-- ("селитра", "NPK", "Bloom") or a handful of them (a number); names stay within 50 characters.
INSERT INTO t_udobra (id_udobra, name_udobra)
WITH RECURSIVE seq(n) AS (
    SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < (SELECT n_udobra FROM sizes)
), hashed AS (
    SELECT n, (n * 2654435761) % 4294967296 / 256 AS h FROM seq
)
SELECT n, substr(
    CASE n % 5
        WHEN 0 THEN (SELECT w FROM w_base WHERE i = h % 24) || ' ' || (h % 31) || '-'
                    || (h / 31 % 41) || '-' || (h / 1271 % 37)
        WHEN 1 THEN 'Удобрение ' || n || ' NPK ' || (h % 21) || '-' || (h / 21 % 21) || '-'
                    || (h / 441 % 21)
        WHEN 2 THEN (SELECT w FROM w_base WHERE i = h % 24) || ' ('
                    || (SELECT w FROM w_suffix WHERE i = h / 24 % 17) || ') №' || n
        WHEN 3 THEN 'Fertilizer ' || (SELECT w FROM w_suffix WHERE i = h % 17) || ' '
                    || (SELECT w FROM w_base WHERE i = h / 17 % 24) || ' ' || n
        ELSE (SELECT w FROM w_base WHERE i = h % 24) || ' '
             || (SELECT w FROM w_suffix WHERE i = h / 24 % 17) || ' ' || (1 + h / 408 % 60) || ' %'
    END, 1, 50)
FROM hashed;

-- Eight distinct elements per fertilizer: a stride of 7 through the 60 elements (7 is prime to 60)
-- from a hashed start, so about a third of the rows are oxides. Contents 0.01..12.50 % keep each
-- fertilizer's sum at or under 100 %.
INSERT INTO T_sostav_udobra (id_sostav_udobra, id_element, id_udobra, kol_element)
WITH RECURSIVE seq(n) AS (
    SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < (SELECT n_udobra FROM sizes)
), slot(j) AS (
    SELECT 0 UNION ALL SELECT j + 1 FROM slot WHERE j < 7
)
SELECT (n - 1) * 8 + j + 1,
       ((n * 2654435761) % 4294967296 / 256 % 60 + j * 7) % 60 + 1,
       n,
       (((n * 8 + j) * 2654435761) % 4294967296 / 256 % 1250 + 1) / 100.0
FROM seq CROSS JOIN slot;

-- Crops with pH ranges such as "5,5–6,3".
INSERT INTO T_kult (id_kult, name_kult, ph)
WITH RECURSIVE seq(n) AS (
    SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < (SELECT n_kult FROM sizes)
)
SELECT n,
       (SELECT w FROM w_crop WHERE i = (n - 1) % 24) || ' — сорт ' || n,
       '5,' || (n % 8) || '–6,' || (n % 6)
FROM seq;

-- One target per crop and plain element (1..40); typical magnitudes per element, varied ±30 %,
-- flowering 0..29 % above vegetative.
INSERT INTO t_konc (id_konc, vega, cvet, id_kult, id_el, rachet)
WITH RECURSIVE seq(n) AS (
    SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < (SELECT n_kult FROM sizes)
), el(e) AS (
    SELECT 1 UNION ALL SELECT e + 1 FROM el WHERE e < 40
), v AS (
    SELECT n, e,
           round(CASE e WHEN 1 THEN 160 WHEN 2 THEN 45 WHEN 3 THEN 230 WHEN 4 THEN 160
                        WHEN 5 THEN 45 WHEN 6 THEN 70 WHEN 7 THEN 2.5 WHEN 8 THEN 0.6
                        WHEN 9 THEN 0.3 WHEN 10 THEN 0.08 WHEN 11 THEN 0.4 WHEN 12 THEN 0.05
                        ELSE 0.5 END
                 * (0.7 + ((n * 31 + e * 17) % 61) / 100.0), 3) AS vega
    FROM seq CROSS JOIN el
)
SELECT (n - 1) * 40 + e, vega, round(vega * (1 + ((n * 7 + e) % 30) / 100.0), 3), n, e, NULL
FROM v;

-- Saved solutions spread evenly over the crops.
INSERT INTO t_head_rar (id_head_rar, name_rar, id_konc)
WITH RECURSIVE seq(n) AS (
    SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < (SELECT n_head FROM sizes)
)
SELECT n,
       'Раствор ' || n || ' ' || (SELECT w FROM w_suffix WHERE i = n % 17),
       (n - 1) % (SELECT n_kult FROM sizes) + 1
FROM seq;

-- Ten lines per saved solution, doses 0.001..2.000 g/l.
INSERT INTO t_save_rar (id_save_rar, id_udobra, kol, id_head_rar)
WITH RECURSIVE seq(n) AS (
    SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < (SELECT n_head FROM sizes)
), line(j) AS (
    SELECT 0 UNION ALL SELECT j + 1 FROM line WHERE j < 9
)
SELECT (n - 1) * 10 + j + 1,
       (n * 7919 + j * 1999) % (SELECT n_udobra FROM sizes) + 1,
       (((n * 10 + j) * 2654435761) % 4294967296 / 256 % 2000 + 1) / 1000.0,
       n
FROM seq CROSS JOIN line;

-- The working solution.
INSERT INTO t_rachet (id_rachet, id_udobra, kol)
WITH RECURSIVE seq(n) AS (
    SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < (SELECT n_rachet FROM sizes)
)
SELECT n,
       (n * 7877 + 13) % (SELECT n_udobra FROM sizes) + 1,
       ((n * 2654435761) % 4294967296 / 256 % 2000 + 1) / 1000.0
FROM seq;

COMMIT;

DROP TABLE temp.w_crop;
DROP TABLE temp.w_suffix;
DROP TABLE temp.w_base;
DROP TABLE temp.sizes;
DROP TABLE temp.params;
