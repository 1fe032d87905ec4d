-- ORBEL database: the tables the program reads and writes. Keys of recetas and dietas are
-- AUTOINCREMENT so their counters stand in SQLITE_SEQUENCE; every nutrient and quantity column
-- is REAL so that whole numbers written into them stay real and the scaling divides as reals.
BEGIN;

CREATE TABLE marcas (
    id_mar INTEGER PRIMARY KEY,
    mnom   TEXT NOT NULL DEFAULT ''
);

CREATE TABLE alimentos (
    id_al  INTEGER PRIMARY KEY,
    id_mar INTEGER NOT NULL DEFAULT 0,
    anom   TEXT NOT NULL DEFAULT '',
    porc   TEXT NOT NULL DEFAULT '',
    grs    REAL NOT NULL DEFAULT 0,
    ene    INTEGER NOT NULL DEFAULT 0,
    cal    REAL NOT NULL DEFAULT 0,
    ch     REAL NOT NULL DEFAULT 0,
    azu    REAL NOT NULL DEFAULT 0,
    pro    REAL NOT NULL DEFAULT 0,
    gto    REAL NOT NULL DEFAULT 0,
    gsa    REAL NOT NULL DEFAULT 0,
    gpo    REAL NOT NULL DEFAULT 0,
    gmo    REAL NOT NULL DEFAULT 0,
    gtr    REAL NOT NULL DEFAULT 0,
    col    REAL NOT NULL DEFAULT 0,
    fib    REAL NOT NULL DEFAULT 0,
    sod    INTEGER NOT NULL DEFAULT 0,
    pot    INTEGER NOT NULL DEFAULT 0,
    foto   TEXT NOT NULL DEFAULT 'sin_foto.jpg'
);
CREATE INDEX alimentos_anom ON alimentos(anom);
CREATE INDEX alimentos_id_mar ON alimentos(id_mar);

CREATE TABLE recetas (
    id_rec INTEGER PRIMARY KEY AUTOINCREMENT,
    rnom   TEXT NOT NULL DEFAULT '',
    nota   TEXT NOT NULL DEFAULT '',
    tcals  REAL NOT NULL DEFAULT 0,
    foto   TEXT NOT NULL DEFAULT 'sin_foto_rec.jpg'
);
CREATE INDEX recetas_rnom ON recetas(rnom);

CREATE TABLE rec_detalle (
    id_rec INTEGER NOT NULL,
    id_al  INTEGER NOT NULL,
    ord    INTEGER NOT NULL,
    can    REAL NOT NULL DEFAULT 0
);
CREATE INDEX rec_detalle_id_rec ON rec_detalle(id_rec);

CREATE TABLE rec_pasos (
    id_rec INTEGER NOT NULL,
    pasos  TEXT NOT NULL DEFAULT ''
);
CREATE INDEX rec_pasos_id_rec ON rec_pasos(id_rec);

CREATE TABLE dietas (
    id_die INTEGER PRIMARY KEY AUTOINCREMENT,
    dnom   TEXT NOT NULL DEFAULT '',
    fec    TEXT
);

CREATE TABLE die_detalle (
    id_die  INTEGER NOT NULL,
    fil     INTEGER NOT NULL,
    col     INTEGER NOT NULL,
    dia     TEXT NOT NULL DEFAULT '',
    comida  TEXT NOT NULL DEFAULT '',
    can     REAL NOT NULL DEFAULT 0,
    kcal    REAL NOT NULL DEFAULT 0
);
CREATE INDEX die_detalle_id_die ON die_detalle(id_die);

CREATE TABLE rtemp (
    nro    INTEGER NOT NULL,
    id_al  INTEGER NOT NULL,
    anom   TEXT NOT NULL DEFAULT '',
    grs    REAL NOT NULL DEFAULT 0,
    ene    INTEGER NOT NULL DEFAULT 0,
    cal    REAL, ch REAL, azu REAL, pro REAL, col REAL, gto REAL,
    gsa    REAL, gmo REAL, gpo REAL, fib REAL,
    sod    NUMERIC,
    pot    NUMERIC
);

CREATE TABLE dtemp (
    fil     INTEGER NOT NULL,
    col     INTEGER NOT NULL,
    dia     TEXT NOT NULL DEFAULT '',
    comida  TEXT NOT NULL DEFAULT '',
    can     REAL NOT NULL DEFAULT 0,
    kcal    REAL NOT NULL DEFAULT 0
);

-- Household measures of a food: one unit of the measure and its weight in the food's
-- reference unit (grams, or ml for drinks).
CREATE TABLE medidas (
    id_med INTEGER PRIMARY KEY,
    id_al  INTEGER NOT NULL,
    nom    TEXT NOT NULL DEFAULT '',
    grs    REAL NOT NULL DEFAULT 0
);
CREATE INDEX medidas_id_al ON medidas(id_al);
-- Other common names of a food (they differ by country); the name filters find a food by them.
CREATE TABLE sinonimos (
    id_al  INTEGER NOT NULL,
    snom   TEXT NOT NULL DEFAULT ''
);
CREATE INDEX sinonimos_id_al ON sinonimos(id_al);

COMMIT;
