#!/usr/bin/env bash
# Fuzzes the report engine's selection-formula parser with libFuzzer (clang, AddressSanitizer,
# UndefinedBehaviorSanitizer). Usage: scripts/fuzz-formula.sh [seconds]   (default 300)
# Inputs that crash are written to build-fuzz/ as crash-*; the corpus grows in build-fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
if ! command -v clang++ >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q 'ok installed'; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
fi
SECONDS_TO_RUN="${1:-300}"
OUT=build-fuzz
mkdir -p "$OUT/corpus"
cp -n fuzz/corpus/* "$OUT/corpus/" 2>/dev/null || true
clang++ -std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=undefined -Isrc $(pkg-config --cflags Qt6Core) \
  fuzz/formula_fuzz.cpp src/platform/report/Formula.cpp \
  -o "$OUT/formula_fuzz" $(pkg-config --libs Qt6Core)
cd "$OUT"
exec ./formula_fuzz -max_total_time="$SECONDS_TO_RUN" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -dict=../fuzz/formula.dict corpus
