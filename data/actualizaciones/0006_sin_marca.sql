-- Every food has a brand the food list can show: the list joins each food to its brand, and a
-- food saved without one (brand key 0), or whose brand row is missing, was never listed and so
-- could not be edited. The key 0 becomes the brand SIN MARCA, which a food is given on purpose
-- from now on, and each other missing key gets a brand of that name; no food row changes.
INSERT INTO marcas(id_mar, mnom)
SELECT 0, 'SIN MARCA' WHERE NOT EXISTS (SELECT 1 FROM marcas WHERE id_mar = 0);
INSERT INTO marcas(id_mar, mnom)
SELECT DISTINCT a.id_mar, 'SIN MARCA' FROM alimentos AS a
WHERE a.id_mar IS NOT NULL AND NOT EXISTS (SELECT 1 FROM marcas AS m WHERE m.id_mar = a.id_mar);
