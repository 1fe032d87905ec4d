-- The person a diet is for. sexo: 1 woman, 2 man. nac is the birth date (yyyy-MM-dd). actividad
-- is the physical activity level; meta 0 keep, 1 lose, 2 gain weight, at ritmo kg a week;
-- ecuacion the resting energy equation (0 Mifflin-St Jeor, 1 Harris-Benedict, 2 FAO/WHO/UNU).
-- The energy's split: prot_modo 0 protein in prot_gkg grams per kg of weight, 1 in pct_pro % of
-- the energy; pct_ch, pct_gto and pct_pro add up to 100.
CREATE TABLE pacientes (
    id_pac        INTEGER PRIMARY KEY AUTOINCREMENT,
    pnom          TEXT NOT NULL DEFAULT '',
    sexo          INTEGER NOT NULL DEFAULT 1,
    nac           TEXT NOT NULL DEFAULT '',
    talla         REAL NOT NULL DEFAULT 0,
    contacto      TEXT NOT NULL DEFAULT '',
    patologias    TEXT NOT NULL DEFAULT '',
    alergias      TEXT NOT NULL DEFAULT '',
    intolerancias TEXT NOT NULL DEFAULT '',
    preferencias  TEXT NOT NULL DEFAULT '',
    actividad     REAL NOT NULL DEFAULT 1.55,
    meta          INTEGER NOT NULL DEFAULT 0,
    ritmo         REAL NOT NULL DEFAULT 0,
    ecuacion      INTEGER NOT NULL DEFAULT 0,
    prot_modo     INTEGER NOT NULL DEFAULT 0,
    prot_gkg      REAL NOT NULL DEFAULT 0.8,
    pct_ch        REAL NOT NULL DEFAULT 50,
    pct_gto       REAL NOT NULL DEFAULT 30,
    pct_pro       REAL NOT NULL DEFAULT 20
);

-- Dated measurements: weight in kg; waist (cm) and body fat (%) NULL when not taken.
CREATE TABLE pac_mediciones (
    id_pm   INTEGER PRIMARY KEY AUTOINCREMENT,
    id_pac  INTEGER NOT NULL,
    fec     TEXT NOT NULL,
    peso    REAL NOT NULL,
    cintura REAL,
    grasa   REAL
);
CREATE INDEX pac_mediciones_id_pac ON pac_mediciones(id_pac, fec);

-- The targets a dietitian set by hand for a patient, one row per nutrient, named by the
-- nutrient's column in alimentos; tipo 0 goal, 1 limit, 2 range. The rest follow the record.
CREATE TABLE pac_objetivos (
    id_pac    INTEGER NOT NULL,
    nutriente TEXT NOT NULL,
    valor     REAL NOT NULL,
    tipo      INTEGER NOT NULL,
    PRIMARY KEY (id_pac, nutriente)
);

-- The patient a diet is for; 0 for none, as every diet saved before patients.
ALTER TABLE dietas ADD COLUMN id_pac INTEGER NOT NULL DEFAULT 0;
CREATE INDEX dietas_id_pac ON dietas(id_pac);
