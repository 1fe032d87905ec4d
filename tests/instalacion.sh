#!/usr/bin/env bash
# Installs the built program into a temporary prefix and checks it as a desktop sees it: the
# files are in place, the menu entry and the metadata validate, the Debian package passes
# lintian, the command line is answered without a display, and the installed program, with its
# prefix read-only and an empty home, starts, creates the user's private data folder, refuses a
# second copy without touching the database, starts again after a crash and ends cleanly on
# SIGTERM.
# Usage: instalacion.sh BUILD_FOLDER VERSION DESKTOP_ID CMAKE CPACK
set -euo pipefail

build=$1 version=$2 id=$3 cmake=$4 cpack=$5
tmp=$(mktemp -d)
pids=()
terminar() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    chmod -R u+w "$tmp"
    rm -rf "$tmp"
}
trap terminar EXIT
fallo() {
    echo "FALLO: $*" >&2
    exit 1
}
# Waits up to a minute for a condition (a command line).
esperar() {
    for _ in $(seq 600); do
        eval "$1" && return 0
        sleep 0.1
    done
    fallo "no se cumplió: $1"
}

prefijo=$tmp/prefijo
"$cmake" --install "$build" --prefix "$prefijo" >/dev/null

# The files a desktop looks for.
programa=$prefijo/bin/orbel
entrada=$prefijo/share/applications/$id.desktop
metadatos=$prefijo/share/metainfo/$id.metainfo.xml
[ -x "$programa" ] || fallo "falta $programa"
[ -f "$entrada" ] || fallo "falta $entrada"
[ -f "$metadatos" ] || fallo "falta $metadatos"
for n in 16 22 24 32 48 64 128 256 512; do
    icono=$prefijo/share/icons/hicolor/${n}x${n}/apps/$id.png
    [ -f "$icono" ] || fallo "falta $icono"
    # Width and height of a PNG: the first two numbers of its header chunk.
    medidas=$(od -An -tu1 -j16 -N8 "$icono" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$medidas" = "${n}x${n}" ] || fallo "$icono mide $medidas"
done
desktop-file-validate "$entrada"
appstreamcli validate --no-net "$metadatos" >/dev/null || appstreamcli validate --no-net "$metadatos"
grep -qx "Exec=orbel" "$entrada" || fallo "la entrada no arranca orbel"
grep -qx "Icon=$id" "$entrada" || fallo "la entrada no usa el icono instalado"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metadatos" ||
    fallo "los metadatos no nombran la entrada del menú"
grep -q "<release version=\"$version\"" "$metadatos" || fallo "los metadatos no dicen $version"

# The Debian package holds the same files (never a database) and depends on Debian's Qt 6 and
# SQLite libraries.
(cd "$build" && "$cpack" -G DEB -B "$tmp/paquete" >/dev/null)
deb=$(echo "$tmp"/paquete/orbel_"$version"*.deb)
[ -f "$deb" ] || fallo "no se hizo el paquete"
dependencias=$(dpkg-deb -f "$deb" Depends)
for d in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libsqlite3-0; do
    [[ $dependencias == *"$d "* ]] || fallo "el paquete no depende de $d: $dependencias"
done
diff <(dpkg-deb -c "$deb" | awk '$6 !~ /\/$/ {sub("^./usr/", "", $6); print $6}' | sort) \
    <(cd "$prefijo" && find . -type f | sed 's|^\./||' | sort) ||
    fallo "el paquete no instala lo mismo que cmake --install"
# Debian's own check of a package: no error and no warning. Its notes (I:) and the complaint
# about running as root are not faults of the package.
if command -v lintian >/dev/null; then
    lintian --info --display-info "$deb" >"$tmp/lintian.txt" 2>&1 || true
    if grep -E '^[EW]: ' "$tmp/lintian.txt"; then
        fallo "lintian encuentra errores o avisos en el paquete: $(cat "$tmp/lintian.txt")"
    fi
else
    echo "lintian no está instalado: no se revisa el paquete (bash scripts/setup.sh lo instala)"
fi
# The manual page and the package's documents, as lintian cannot tell their contents.
zcat "$prefijo/share/man/man1/orbel.1.gz" | grep -q '^\.SH OPCIONES' || fallo "la página de manual"
zcat "$prefijo/share/doc/orbel/changelog.gz" | head -1 | grep -q "^orbel ($version)" ||
    fallo "el changelog no empieza por la versión $version"
grep -q "USDA" "$prefijo/share/doc/orbel/copyright" || fallo "el copyright no nombra el catálogo"

# The command line is answered in Spanish with no window system at all: Qt's default platform
# would end the program when it finds no display.
while IFS='|' read -r opciones esperado texto; do
    codigo=0
    # shellcheck disable=SC2086 # the options are words
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$programa" $opciones \
        >"$tmp/ordenes.txt" 2>&1 || codigo=$?
    [ "$codigo" = "$esperado" ] ||
        fallo "orbel $opciones terminó con $codigo, no $esperado: $(cat "$tmp/ordenes.txt")"
    grep -qx -- "$texto" "$tmp/ordenes.txt" || fallo "orbel $opciones no dijo «$texto»: $(cat "$tmp/ordenes.txt")"
done <<FIN
--version|0|ORBEL $version
--help|0|Uso: orbel \[--carpeta CARPETA\]
--bogus|2|orbel: opción desconocida: --bogus
-style Fusion --bogus|2|orbel: opción desconocida: --bogus
--carpeta|2|orbel: falta la carpeta después de --carpeta
--carpeta=|2|orbel: falta la carpeta después de --carpeta=
FIN

# The installed program, its prefix read-only, a user with an empty home.
chmod -R a-w "$prefijo"
antes=$(find "$prefijo" -printf '%p %s %T@\n' | sort | md5sum)
export HOME=$tmp/casa
mkdir "$HOME"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
export QT_QPA_PLATFORM=offscreen
datos=$HOME/.local/share/orbel
base=$datos/db/dbase.sqlite
candado=$datos/db/orbel.lock

"$programa" 2>"$tmp/primera.txt" &
primera=$!
pids+=("$primera")
# Running, holding its folder (the lock names its process), its data folder made: the database
# is renamed into place whole, so once there it can be read.
esperar "[ \"\$(head -1 '$candado' 2>/dev/null)\" = $primera ] && [ -f '$base' ] &&
         [ -f '$datos/pics/sin_foto.jpg' ] && [ -f '$datos/pics/sin_foto_rec.jpg' ]"
kill -0 "$primera" || fallo "la primera copia terminó: $(cat "$tmp/primera.txt")"
# Another program writing while the copy still starts up waits for its lock, as ORBEL's own
# statements wait for another's: the copy reads the file once it is in place.
[ "$(sqlite3 -cmd '.timeout 10000' "$base" 'SELECT COUNT(*) > 100 FROM alimentos')" = 1 ] ||
    fallo "la base creada no tiene el catálogo"
sqlite3 -cmd '.timeout 10000' "$base" "INSERT INTO marcas(mnom) VALUES('MARCA DEL USUARIO')"

# A second launch hands over to the running copy and ends at once, saying nothing and leaving the
# database as it was.
huella=$(md5sum <"$base")
ls -a "$datos/db" >"$tmp/db_antes.txt"
inicio=$(date +%s%N)
timeout 10 "$programa" 2>"$tmp/segunda.txt" ||
    fallo "la segunda copia no terminó bien ($?): $(cat "$tmp/segunda.txt")"
duracion=$((($(date +%s%N) - inicio) / 1000000))
[ "$duracion" -lt 2000 ] || fallo "la segunda copia tardó $duracion ms en terminar"
if grep -q 'ya está abierto' "$tmp/segunda.txt"; then fallo "la segunda copia no pasó el turno"; fi
[ "$(md5sum <"$base")" = "$huella" ] || fallo "la segunda copia cambió la base"
ls -a "$datos/db" | diff "$tmp/db_antes.txt" - || fallo "la segunda copia dejó archivos en db/"
kill -0 "$primera" || fallo "la primera copia terminó"

# The first copy crashes; the next start finds the lock stale, takes it and keeps the user's data.
kill -9 "$primera"
wait "$primera" 2>/dev/null || true
[ -f "$candado" ] || fallo "el candado desapareció con el cierre forzado"
"$programa" 2>"$tmp/tercera.txt" &
tercera=$!
pids+=("$tercera")
esperar "[ \"\$(head -1 '$candado' 2>/dev/null)\" = $tercera ]"
kill -0 "$tercera" || fallo "no arrancó tras el cierre forzado: $(cat "$tmp/tercera.txt")"
[ "$(sqlite3 "$base" "SELECT COUNT(*) FROM marcas WHERE mnom='MARCA DEL USUARIO'")" = 1 ] ||
    fallo "los datos del usuario no sobrevivieron"
if grep -q 'ya está abierto' "$tmp/tercera.txt"; then fallo "rechazó un candado abandonado"; fi

# Ended from outside (a logout, kill), it closes as Salir does: exit status 0, the lock gone and
# the database remembered as closed cleanly, so the next start skips the check of every page.
sleep 0.5
kill -TERM "$tercera"
codigo=0
wait "$tercera" || codigo=$?
[ "$codigo" = 0 ] || fallo "terminó con $codigo ante SIGTERM: $(cat "$tmp/tercera.txt")"
[ ! -e "$candado" ] || fallo "SIGTERM dejó el candado"
[ -f "$base-comprobada" ] || fallo "SIGTERM no cerró la base como la deja el programa"
# The folder it made is for the user alone.
[ "$(stat -c %a "$datos")" = 700 ] || fallo "la carpeta de datos es $(stat -c %a "$datos")"
[ "$(stat -c %a "$base")" = 600 ] || fallo "la base es $(stat -c %a "$base")"

[ "$(find "$prefijo" -printf '%p %s %T@\n' | sort | md5sum)" = "$antes" ] ||
    fallo "el programa escribió en su carpeta de instalación"
echo "instalación correcta"
