#!/usr/bin/env bash
# The committed catalogue and the upgrade that fills existing databases are what
# tools/derive_catalogue.py derives from the SR21 excerpt today: an edit of the script or of the
# tables in data/catalogo/ without deriving them again fails here.
set -euo pipefail
cd "$1"
temporal=$(mktemp -d)
trap 'rm -rf "$temporal"' EXIT
python3 tools/derive_catalogue.py data/sr21 > "$temporal/catalogo.sql"
cmp "$temporal/catalogo.sql" data/catalogo.sql
for actualizacion in data/actualizaciones/*_vitaminas_minerales.sql; do
    python3 tools/derive_catalogue.py data/sr21 --actualizacion "$temporal/actualizacion.sql"
    cmp "$temporal/actualizacion.sql" "$actualizacion"
done
