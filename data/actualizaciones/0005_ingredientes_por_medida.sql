-- The unit a recipe's ingredient was entered in, so the recipe shows and prints it as the user
-- gave it ("2 tazas (250 g)"). can stays the amount in the food's reference unit (grams, or ml),
-- the one value every reader of recipes scales and sums. uni says what the unit was: 0 not known
-- (an ingredient stored before units were kept: an amount in grams or ml), 2 the food's reference
-- quantity, 3 the household measure id_med, 4 grams (or ml). unom is the unit's name and ugrs the
-- weight of one unit when the ingredient was entered, so a measure renamed, reweighed or removed
-- later leaves the recipe as it was written.
ALTER TABLE rec_detalle ADD COLUMN uni INTEGER NOT NULL DEFAULT 0;
ALTER TABLE rec_detalle ADD COLUMN id_med INTEGER NOT NULL DEFAULT 0;
ALTER TABLE rec_detalle ADD COLUMN unom TEXT NOT NULL DEFAULT '';
ALTER TABLE rec_detalle ADD COLUMN ugrs REAL NOT NULL DEFAULT 0;

-- The editor's work table keeps the same, and the amount as its grid and the recipe sheet show
-- it.
ALTER TABLE rtemp ADD COLUMN uni INTEGER NOT NULL DEFAULT 0;
ALTER TABLE rtemp ADD COLUMN id_med INTEGER NOT NULL DEFAULT 0;
ALTER TABLE rtemp ADD COLUMN unom TEXT NOT NULL DEFAULT '';
ALTER TABLE rtemp ADD COLUMN ugrs REAL NOT NULL DEFAULT 0;
ALTER TABLE rtemp ADD COLUMN cant TEXT NOT NULL DEFAULT '';
