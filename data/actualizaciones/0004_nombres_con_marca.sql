-- The food list steps each food's key and name in name order, joined to its brand; with the
-- brand's key in the names' index, that reads the index alone instead of every food's row.
DROP INDEX alimentos_anom;
CREATE INDEX alimentos_anom ON alimentos(anom, id_mar);
