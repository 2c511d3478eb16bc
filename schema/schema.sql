-- The nine tables of base.mdb. Names are matched without regard to case.
-- Keys are AUTOINCREMENT so that a deleted key is never handed out again: rows that still refer
-- to it can never attach themselves to a new row.
-- No foreign keys: a row may refer to a key that does not exist. The triggers below remove only the
-- rows that nothing can show any more once their owner is gone.

CREATE TABLE T_element (
    id_element        INTEGER PRIMARY KEY AUTOINCREMENT,
    Smallname_element TEXT,
    fullname_element  TEXT,
    kof               BOOLEAN NOT NULL DEFAULT 0,
    id_kof            INTEGER
);

CREATE TABLE t_kof (
    id_kof     INTEGER PRIMARY KEY AUTOINCREMENT,
    name_kof   TEXT,
    kof        REAL,
    id_element INTEGER
);

CREATE TABLE t_udobra (
    id_udobra   INTEGER PRIMARY KEY AUTOINCREMENT,
    name_udobra TEXT
);

CREATE TABLE T_sostav_udobra (
    id_sostav_udobra INTEGER PRIMARY KEY AUTOINCREMENT,
    id_element       INTEGER,
    id_udobra        INTEGER,
    kol_element      REAL
);
CREATE INDEX T_udobraT_sostav_udobra ON T_sostav_udobra (id_udobra);

CREATE TABLE T_kult (
    id_kult   INTEGER PRIMARY KEY AUTOINCREMENT,
    name_kult TEXT,
    ph        TEXT
);

CREATE TABLE t_konc (
    id_konc INTEGER PRIMARY KEY AUTOINCREMENT,
    vega    REAL,
    cvet    REAL,
    id_kult INTEGER,
    id_el   INTEGER,
    rachet  REAL
);
CREATE INDEX t_konc_id_kult ON t_konc (id_kult);

CREATE TABLE t_rachet (
    id_rachet INTEGER PRIMARY KEY AUTOINCREMENT,
    id_udobra INTEGER,
    kol       REAL
);

CREATE TABLE t_head_rar (
    id_head_rar INTEGER PRIMARY KEY AUTOINCREMENT,
    name_rar    TEXT,
    id_konc     INTEGER
);
CREATE INDEX t_head_rar_id_konc ON t_head_rar (id_konc);

CREATE TABLE t_save_rar (
    id_save_rar INTEGER PRIMARY KEY AUTOINCREMENT,
    id_udobra   INTEGER,
    kol         REAL,
    id_head_rar INTEGER
);
CREATE INDEX t_save_rar_id_head_rar ON t_save_rar (id_head_rar);

-- Deleting a saved solution's header deletes its lines.
CREATE TRIGGER t_head_rar_delete_lines AFTER DELETE ON t_head_rar
BEGIN
    DELETE FROM t_save_rar WHERE id_head_rar = OLD.id_head_rar;
END;

-- Deleting a fertilizer deletes its composition rows.
CREATE TRIGGER t_udobra_delete_composition AFTER DELETE ON t_udobra
BEGIN
    DELETE FROM T_sostav_udobra WHERE id_udobra = OLD.id_udobra;
END;

-- Deleting a crop deletes its target rows and its saved solutions (and, through the trigger
-- above, their lines).
CREATE TRIGGER T_kult_delete_targets AFTER DELETE ON T_kult
BEGIN
    DELETE FROM t_konc WHERE id_kult = OLD.id_kult;
    DELETE FROM t_head_rar WHERE id_konc = OLD.id_kult;
END;
