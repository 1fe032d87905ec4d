-- Household measures of a food: one unit of the measure and its weight in the food's reference
-- unit (grams, or ml for drinks).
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
