#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds
# Sixfold (Release) into build/. Shared by ./run and ./test:
#   setup.sh play   scripts/packages.txt; builds the game and its assets only
#   setup.sh test   adds scripts/packages-test.txt and the npm modules of
#                   package-lock.json; builds everything (tests, JNI library)
# SIXFOLD_JOBS=N sets the parallel build jobs (default: the core count).
# SIXFOLD_SETUP_DRY_RUN=1 prints what would be installed and built, and stops.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
fail() { echo "sixfold setup: $*" >&2; exit 1; }

mode="${1:-test}"
case "$mode" in
  play) lists=("$root/scripts/packages.txt") ;;
  test) lists=("$root/scripts/packages.txt" "$root/scripts/packages-test.txt") ;;
  *) fail "the mode must be play or test, not '$mode'" ;;
esac
jobs="${SIXFOLD_JOBS:-$(nproc)}"
[[ "$jobs" =~ ^[1-9][0-9]{0,3}$ ]] || fail "SIXFOLD_JOBS must be a number of jobs from 1 to 9999, not '$jobs'"
dry="${SIXFOLD_SETUP_DRY_RUN:-0}"

# SIXFOLD_SANITIZE=1: AddressSanitizer and UndefinedBehaviorSanitizer, in a
# build directory of their own.
sanitize=()
if [ "${SIXFOLD_SANITIZE:-0}" = 1 ]; then
  build="${SIXFOLD_BUILD_DIR:-$root/build-sanitize}"
  sanitize=(-DSIXFOLD_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo)
else
  build="${SIXFOLD_BUILD_DIR:-$root/build}"
fi

missing=()
for list in "${lists[@]}"; do
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done < "$list"
done
# npm for the JavaScript modules below (a Node.js from elsewhere brings its own).
[ "$mode" = test ] && ! command -v npm >/dev/null && missing+=(npm)

# Playing builds the game and its assets; the tests build everything.
targets=()
[ "$mode" = play ] && targets=(--target play)
# The first build, or one made before packages came: configure again, so
# what was left out for want of them (the tests, the JNI library) joins.
configure=0
if [ ! -f "$build/CMakeCache.txt" ] || ((${#missing[@]})) ||
   { [ "$mode" = test ] && [ ! -f "$build/tests/CTestTestfile.cmake" ]; }; then
  configure=1
fi

if [ "$dry" = 1 ]; then
  echo "sixfold setup ($mode): would install: ${missing[*]:-nothing}"
  ((configure)) && echo "sixfold setup ($mode): would configure $build"
  echo "sixfold setup ($mode): would run: cmake --build $build -j $jobs ${targets[*]}"
  exit 0
fi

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
if [ "$mode" = test ] && { [ ! -f "$root/node_modules/.package-lock.json" ] ||
   [ "$root/package-lock.json" -nt "$root/node_modules/.package-lock.json" ]; }; then
  echo "sixfold setup: npm ci (acorn, playwright-core)"
  (cd "$root" && npm ci --no-audit --no-fund --loglevel=error) || fail "npm ci failed"
fi

gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
# An existing build keeps its generator; only a new one picks it.
[ -f "$build/CMakeCache.txt" ] && gen=()
if ((configure)); then
  cmake -S "$root" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release "${sanitize[@]}" || fail "cmake configure failed"
fi
cmake --build "$build" -j "$jobs" "${targets[@]}" || fail "build failed"
