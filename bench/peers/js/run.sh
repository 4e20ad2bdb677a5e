#!/usr/bin/env bash
# The float tween workload on tween.js and GSAP (from the npm registry) beside
# ours, with the ratios. Needs node and npm, and a build with bench_peer_tween
# (BUILD, default build/). Nothing of this is part of the game or the tests.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../../.."
build="${BUILD:-$root/build}"
command -v node >/dev/null && command -v npm >/dev/null || { echo "needs node and npm" >&2; exit 1; }
ours="$build/bench/peers/bench_peer_tween"
[ -x "$ours" ] || { echo "build bench_peer_tween first (libtweeny-dev, see scripts/deps.sh)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$here/package.json" "$here/tween_js_bench.mjs" "$work/"
(cd "$work" && npm install --silent --no-audit --no-fund >/dev/null)

js="$(cd "$work" && node tween_js_bench.mjs)"
echo "$js"
ourLine="$("$ours" | awk '/^float values/ {f = 1} f && $1 == "ours" {print; exit}')"
echo "ours (C++) $ourLine" | sed 's/ours (C++)   *ours/ours (C++)/'
ourNs="$(echo "$ourLine" | awk '{print $2}')"
echo "$js" | awk -v o="$ourNs" '{printf "ratio ours/%s: %.2f (medians)\n", $1, o / $2}'
