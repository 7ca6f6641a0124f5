#!/usr/bin/env bash
# Shared set-up of ./play and ./run-tests: Debian packages, configure, build, data packs.
set -euo pipefail

HS_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
HS_PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev libfreetype-dev libfontconfig-dev
  fonts-ipafont-gothic libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libgtest-dev
  libbenchmark-dev iproute2 nftables vde-switch vde-wirefilter)
# The fuzz targets of ./run-tests' short pass and tools/fuzz: clang with libFuzzer.
HS_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

hs_install_packages() {
  local missing=()
  for p in "${HS_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# hs_build DIR CMAKE-ARGS... TARGETS: configures once, builds incrementally.
hs_build() {
  local dir=$1; shift
  local -a args=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do args+=("$1"); shift; done
  [ "${1:-}" = "--" ] && shift
  if [ ! -f "$dir/build.ninja" ]; then
    # A compiler cache, where the machine has one, makes rebuilds in several checkouts cheap.
    command -v ccache >/dev/null && args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    cmake -S "$HS_ROOT" -B "$dir" -G Ninja "${args[@]}"
  fi
  cmake --build "$dir" --parallel "${HS_JOBS:-$(nproc)}" ${1:+--target "$@"}
}

# Writes data/ with the data builder of DIR, only when the builder has changed since the last run.
hs_make_data() {
  local dir=$1
  local stamp="$HS_ROOT/data/.builder"
  local id
  id=$(sha256sum "$dir/mkdata" | cut -d' ' -f1)
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$id" ]; then return 0; fi
  mkdir -p "$HS_ROOT/data"
  "$dir/mkdata" "$HS_ROOT/data"
  echo "$id" > "$stamp"
}

# The fuzz build (clang, libFuzzer, ASan, UBSan) in build/fuzz, and the seeds that DIR's data builder
# writes into build/fuzz/seeds when the builder has changed.
hs_fuzz_build() {
  local builder=$1
  local dir="$HS_ROOT/build/fuzz"
  if [ ! -f "$dir/build.ninja" ]; then
    local -a args=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)
    command -v ccache >/dev/null && args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    cmake -S "$HS_ROOT/tests/fuzz" -B "$dir" -G Ninja "${args[@]}"
  fi
  cmake --build "$dir" --parallel "${HS_JOBS:-$(nproc)}"
  local stamp="$dir/seeds/.builder" id
  id=$(sha256sum "$builder/mkdata" | cut -d' ' -f1)
  if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$id" ]; then
    rm -rf "$dir/seeds"
    "$builder/mkdata" --fuzz-seeds "$dir/seeds"
    echo "$id" > "$stamp"
  fi
}
