#!/usr/bin/env bash
# Checks the code beyond the compiler: every C++ file of the project formatted as .clang-format
# says, and clang-tidy 14's checks (.clang-tidy) clean over every file the build compiles.
# Takes the build folder whose compile_commands.json to read (build/ by default; it must have
# been built, since the tests include the files moc writes). Prints what it finds and fails when
# there is anything; succeeds silently otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
carpeta="${1:-build}"
fallos=0

mapfile -t fuentes < <(git ls-files '*.cpp' '*.h')
if ! clang-format-14 --dry-run -Werror "${fuentes[@]}"; then
    echo "Sin el formato de .clang-format: clang-format-14 -i en los archivos de arriba." >&2
    fallos=1
fi

# clang cannot read the compiler's precompiled headers: the commands are given to it without
# them (each file then parses the Qt headers itself, as it includes them). The files moc writes
# are not ours and are left out.
revision=$(mktemp -d)
trap 'rm -rf "$revision"' EXIT
python3 - "$carpeta/compile_commands.json" "$revision/compile_commands.json" "$PWD" <<'PY'
import json, re, sys
entrada, salida, raiz = sys.argv[1:]
comandos = []
for c in json.load(open(entrada)):
    if not c["file"].startswith(raiz + "/") or "_autogen/" in c["file"]:
        continue
    c["command"] = re.sub(r" -Winvalid-pch| -include \S*cmake_pch\.hxx", "", c["command"])
    comandos.append(c)
json.dump(comandos, open(salida, "w"))
PY
if ! run-clang-tidy-14 -quiet -p "$revision" -j "$(nproc)" >"$revision/informe" 2>&1; then
    grep -E 'warning:|error:' -A3 "$revision/informe" >&2 || cat "$revision/informe" >&2
    fallos=1
fi
exit $fallos
