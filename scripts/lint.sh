#!/usr/bin/env bash
# The house style and static analysis. Usage:
#   scripts/lint.sh format        check that every C++ file is formatted (exit 1 if not)
#   scripts/lint.sh format-fix    format every C++ file in place
#   scripts/lint.sh tidy [BUILD]  clang-tidy over engine/ game/ content/ app/ tools/ using
#                                 BUILD/compile_commands.json (default: build); exit 1 on a warning
set -euo pipefail
cd "$(dirname "$0")/.."
FORMAT=${CLANG_FORMAT:-clang-format-14}
TIDY_RUNNER=${RUN_CLANG_TIDY:-run-clang-tidy-14}

need() {
  if ! command -v "$1" >/dev/null; then
    echo "error: $1 not found; install Debian's $2 (apt-get install $2)" >&2
    exit 2
  fi
}

sources() {
  git ls-files -- 'engine/*.cpp' 'engine/*.h' 'game/*.cpp' 'game/*.h' 'content/*.cpp' 'content/*.h' \
    'app/*.cpp' 'app/*.h' 'tools/*.cpp' 'tools/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h'
}

case "${1:-all}" in
  format)
    need "$FORMAT" clang-format
    sources | xargs -r "$FORMAT" --dry-run -Werror
    ;;
  format-fix)
    need "$FORMAT" clang-format
    sources | xargs -r "$FORMAT" -i
    ;;
  tidy)
    need "$TIDY_RUNNER" clang-tidy
    build=${2:-build}
    if [ ! -f "$build/compile_commands.json" ]; then
      echo "error: $build/compile_commands.json not found: configure the build first (./test.sh does)" >&2
      exit 2
    fi
    top=$(pwd)
    # GCC-only warning flags in the compile commands mean nothing to clang.
    out=$("$TIDY_RUNNER" -p "$build" -j "${JOBS:-$(nproc)}" -quiet -extra-arg=-Wno-unknown-warning-option \
      "$top/(engine|game|content|app|tools)/" 2>&1 || true)
    warnings=$(printf '%s\n' "$out" | grep -E 'warning:|error:' | sort -u || true)
    if [ -n "$warnings" ]; then
      printf '%s\n' "$warnings"
      exit 1
    fi
    echo "clang-tidy: clean"
    ;;
  all)
    "$0" format
    "$0" tidy "${2:-build}"
    ;;
  *)
    echo "usage: $0 format|format-fix|tidy [BUILD]|all [BUILD]" >&2
    exit 2
    ;;
esac
