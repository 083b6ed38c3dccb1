#!/usr/bin/env bash
# Builds the program and starts it on a data folder (default ~/cheques-dados, or the first argument).
# A new data folder gets an empty "dados.mdb" and the marker "atualiza.cmd", so the first start builds the schema.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHEQUES_TESTS=OFF
cmake --build build -j "$(nproc)"
DATA="${1:-$HOME/cheques-dados}"
mkdir -p "$DATA"
if [ ! -e "$DATA/dados.mdb" ]; then
  : > "$DATA/dados.mdb"
  : > "$DATA/atualiza.cmd"
fi
for f in reports/*.rpt; do
  [ -e "$f" ] || continue
  [ -e "$DATA/$(basename "$f")" ] || cp "$f" "$DATA/"
done
# The program folder holds cpm.ini, which points at the data folder.
PROG="$DATA/programa"
mkdir -p "$PROG"
[ -e "$PROG/cpm.ini" ] || printf '%s,%s\r\n' "$DATA" "$DATA" > "$PROG/cpm.ini"
exec env CHEQUES_PROGRAM_DIR="$PROG" CHEQUES_REPORTS_DIR="$PWD/reports" ./build/cheques
