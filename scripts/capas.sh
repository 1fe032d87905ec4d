#!/usr/bin/env bash
# Checks that the source's layers point down only, from its includes, and that the SQL lives in
# the database layer and the stores. Prints each include or statement out of place and fails when
# there is one; prints nothing and succeeds otherwise.
set -uo pipefail
cd "$(dirname "$0")/../src"

subsistemas='about|diets|foods|intercambio|maintenance|patients|photos|recipes|reports'
fallos=0
fuera_de_lugar() {
    local regla="$1"
    shift
    local hallado
    hallado=$(grep -rnE "$@" 2>/dev/null)
    if [ -n "$hallado" ]; then
        echo "$regla:"
        echo "$hallado" | sed 's/^/    /'
        fallos=1
    fi
}

fuera_de_lugar "base incluye algo de más arriba" \
    "#include \"(database|widgets|app|$subsistemas)/" base
fuera_de_lugar "database incluye algo de más arriba" \
    "#include \"(widgets|app|$subsistemas)/" database
fuera_de_lugar "widgets incluye algo de más arriba" \
    "#include \"(app|$subsistemas)/" widgets
fuera_de_lugar "fuera de app/ se incluye app/" \
    '#include "app/' --exclude-dir=app .
fuera_de_lugar "un almacén incluye una ventana o un control" \
    '#include ("[a-z]+/(caja|rejilla|ventana|dialog|etiqueta|sesion|errores|fpreview)|<Q(Widget|Dialog|Label|LineEdit|PushButton|MessageBox|ComboBox)>)' \
    --include='almacen_*' --include='csv.*' --include='recetario.*' --include='tablas.*' diets foods intercambio maintenance patients photos recipes
fuera_de_lugar "SQL fuera de la base de datos y de los almacenes" \
    '"(SELECT|INSERT|UPDATE|DELETE|CREATE|DROP) ' \
    --exclude='almacen_*' --exclude='copia_seguridad.*' --exclude-dir=database .
exit $fallos
