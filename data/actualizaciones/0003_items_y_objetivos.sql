-- What a planned item is, beside the text and kcal it already keeps. uni says how its quantity
-- `can` is counted: 0 not known (an item saved before items knew their food or recipe), 1 portions
-- of the recipe id_rec (one portion is the whole recipe), 2 the food's reference quantity (its grs),
-- 3 the household measure id_med, 4 grams (or ml) of the food id_al. ugrs is the weight of one unit
-- in the food's reference unit when the item was placed, so a measure edited or removed later
-- leaves the planned amount as it was.
ALTER TABLE die_detalle ADD COLUMN uni INTEGER NOT NULL DEFAULT 0;
ALTER TABLE die_detalle ADD COLUMN id_al INTEGER NOT NULL DEFAULT 0;
ALTER TABLE die_detalle ADD COLUMN id_rec INTEGER NOT NULL DEFAULT 0;
ALTER TABLE die_detalle ADD COLUMN id_med INTEGER NOT NULL DEFAULT 0;
ALTER TABLE die_detalle ADD COLUMN ugrs REAL NOT NULL DEFAULT 0;

ALTER TABLE dtemp ADD COLUMN uni INTEGER NOT NULL DEFAULT 0;
ALTER TABLE dtemp ADD COLUMN id_al INTEGER NOT NULL DEFAULT 0;
ALTER TABLE dtemp ADD COLUMN id_rec INTEGER NOT NULL DEFAULT 0;
ALTER TABLE dtemp ADD COLUMN id_med INTEGER NOT NULL DEFAULT 0;
ALTER TABLE dtemp ADD COLUMN ugrs REAL NOT NULL DEFAULT 0;

-- Daily targets a diet is checked against: id_die 0 is the set every diet without its own
-- follows. A missing default row means the reference intakes the program knows.
CREATE TABLE objetivos (
    id_die INTEGER PRIMARY KEY,
    kcal   REAL NOT NULL DEFAULT 0,
    kj     REAL NOT NULL DEFAULT 0,
    ch     REAL NOT NULL DEFAULT 0,
    azu    REAL NOT NULL DEFAULT 0,
    pro    REAL NOT NULL DEFAULT 0,
    gto    REAL NOT NULL DEFAULT 0,
    gsa    REAL NOT NULL DEFAULT 0,
    gmo    REAL NOT NULL DEFAULT 0,
    gpo    REAL NOT NULL DEFAULT 0,
    gtr    REAL NOT NULL DEFAULT 0,
    col    REAL NOT NULL DEFAULT 0,
    fib    REAL NOT NULL DEFAULT 0,
    sod    REAL NOT NULL DEFAULT 0,
    pot    REAL NOT NULL DEFAULT 0
);

-- Saved items whose text names exactly one food, and no recipe, or exactly one recipe, and no
-- food, learn what they are: "NAME (1.234,5)" was written as the name, a blank, and the kcal in
-- brackets, so the name is what is left once the trailing number and brackets are cut. Their
-- quantity was portions of the food's reference quantity or of the recipe, as uni 2 and 1 count.
-- Only the new columns are written; an item matched by no name, or by more than one, stays 0.
CREATE TEMP TABLE nombres_viejos AS
    SELECT fila, CASE WHEN resto LIKE '% (' AND length(resto) + 2 <= length(comida)
                      THEN substr(resto, 1, length(resto) - 2) END AS nombre
    FROM (SELECT rowid AS fila, comida, rtrim(comida, '0123456789.,-)') AS resto
          FROM die_detalle
          WHERE comida LIKE '%)');

UPDATE die_detalle SET
    uni = 2,
    id_al = (SELECT a.id_al FROM alimentos a JOIN temp.nombres_viejos n ON a.anom = n.nombre
             WHERE n.fila = die_detalle.rowid),
    ugrs = (SELECT a.grs FROM alimentos a JOIN temp.nombres_viejos n ON a.anom = n.nombre
            WHERE n.fila = die_detalle.rowid)
WHERE rowid IN (SELECT n.fila FROM temp.nombres_viejos n
                WHERE (SELECT count(*) FROM alimentos a WHERE a.anom = n.nombre) = 1
                  AND NOT EXISTS (SELECT 1 FROM recetas r WHERE r.rnom = n.nombre));

UPDATE die_detalle SET
    uni = 1,
    id_rec = (SELECT r.id_rec FROM recetas r JOIN temp.nombres_viejos n ON r.rnom = n.nombre
              WHERE n.fila = die_detalle.rowid)
WHERE rowid IN (SELECT n.fila FROM temp.nombres_viejos n
                WHERE (SELECT count(*) FROM recetas r WHERE r.rnom = n.nombre) = 1
                  AND NOT EXISTS (SELECT 1 FROM alimentos a WHERE a.anom = n.nombre));

DROP TABLE temp.nombres_viejos;
