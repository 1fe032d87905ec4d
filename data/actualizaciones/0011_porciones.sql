-- How many servings a recipe yields. A portion of a recipe planned in a diet is one serving, so
-- every recipe stored before servings were kept yields one: its portions go on meaning the whole
-- recipe, and no diet's figures change.
ALTER TABLE recetas ADD COLUMN rinde INTEGER NOT NULL DEFAULT 1 CHECK (rinde >= 1);
