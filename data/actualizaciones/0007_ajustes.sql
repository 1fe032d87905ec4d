-- The user's choices that belong with the data rather than with the machine (the country whose
-- food names are shown, the professional printed on every sheet, the paper): one row per choice,
-- so a backup carries them and a new choice needs no new column.
CREATE TABLE ajustes (
    clave TEXT PRIMARY KEY,
    valor TEXT NOT NULL DEFAULT ''
);
