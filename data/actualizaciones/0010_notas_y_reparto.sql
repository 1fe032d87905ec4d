-- A diet's notes: one per day (dia 1 Monday to 7 Sunday) and the week's directions (dia 0), kept
-- apart from the items so that a diet without notes keeps no rows for them.
CREATE TABLE die_notas (
    id_die INTEGER NOT NULL,
    dia INTEGER NOT NULL,
    nota TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (id_die, dia)
);
-- How the day's energy is shared among the five meals (comida 1 Desayuno to 5 Cena), in percent:
-- with no rows the program's own shares stand.
CREATE TABLE reparto_comidas (
    comida INTEGER PRIMARY KEY,
    porcentaje REAL NOT NULL
);
