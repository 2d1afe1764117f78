#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are missing
# and the npm modules of package-lock.json, then configures and builds Sixfold
# (Release) into build/. Shared by ./run and ./test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# SIXFOLD_SANITIZE=1: AddressSanitizer and UndefinedBehaviorSanitizer, in a
# build directory of their own.
sanitize=()
if [ "${SIXFOLD_SANITIZE:-0}" = 1 ]; then
  build="${SIXFOLD_BUILD_DIR:-$root/build-sanitize}"
  sanitize=(-DSIXFOLD_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo)
else
  build="${SIXFOLD_BUILD_DIR:-$root/build}"
fi

fail() { echo "sixfold setup: $*" >&2; exit 1; }

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < "$root/scripts/packages.txt"
# npm for the JavaScript modules below (a Node.js from elsewhere brings its own).
command -v npm >/dev/null || missing+=(npm)

if ((${#missing[@]})); then
  echo "sixfold setup: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || fail "need root (or sudo) to install: ${missing[*]}"
    sudo_cmd=(sudo)
  fi
  "${sudo_cmd[@]}" apt-get update -q || fail "apt-get update failed"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}" \
    || fail "apt-get install failed for: ${missing[*]}"
fi

# The browser build's JavaScript modules, as package-lock.json pins them:
# acorn for emscripten's optimiser, playwright-core for the browser test.
if [ ! -f "$root/node_modules/.package-lock.json" ] ||
   [ "$root/package-lock.json" -nt "$root/node_modules/.package-lock.json" ]; then
  echo "sixfold setup: npm ci (acorn, playwright-core)"
  (cd "$root" && npm ci --no-audit --no-fund --loglevel=error) || fail "npm ci failed"
fi

gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release "${sanitize[@]}" || fail "cmake configure failed"
fi
cmake --build "$build" -j "$(nproc)" || fail "build failed"
