-- The countries where an other name of a food is the one people use ("AR,UY"), so the lists can
-- show each food as the user's country names it. Empty for a name with no country of its own (an
-- English name, an older name kept so that it is still found): searches find it all the same.
ALTER TABLE sinonimos ADD COLUMN paises TEXT NOT NULL DEFAULT '';
