#!/usr/bin/env bash
# Builds the browser site (cached in the build tree) and runs the browser
# test on it. Exit 77 (skipped) where emscripten or chromium is missing.
# web_test.sh SOURCE_DIR NATIVE_BUILD_DIR WEB_BUILD_DIR OUT_DIR
set -euo pipefail
root="$1" native="$2" web="$3" out="$4"
if ! command -v emcmake >/dev/null; then
  echo "web test: SKIPPED: emscripten is not installed (Debian package 'emscripten')"
  exit 77
fi
if ! command -v chromium >/dev/null && ! command -v chromium-browser >/dev/null; then
  echo "web test: SKIPPED: chromium is not installed (Debian package 'chromium')"
  exit 77
fi
SIXFOLD_BUILD_DIR="$native" SIXFOLD_WEB_BUILD_DIR="$web" "$root/scripts/web-build"
mkdir -p "$out"
exec node "$root/tests/web/web_test.mjs" "$web/site" --shot "$out/web_match.png"
