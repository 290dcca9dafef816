#!/usr/bin/env bash
# Runs Ardour's VST 3 scanner on the bundle and checks the cache entry it
# writes (the scanner exits 0 even when it refuses a module).
set -euo pipefail
scanner=$1 bundle=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
export LD_LIBRARY_PATH=$(dirname "$scanner") XDG_CACHE_HOME=$work/cache
env -u DISPLAY "$scanner" -v -f "$bundle" >"$work/scan.log" 2>&1 || true
cat "$work/scan.log"
cache=$(find "$work/cache" -name '*.v3i' | head -n 1)
if [ -z "$cache" ]; then
  echo "no cache entry written"
  exit 1
fi
cat "$cache"
fail=0
for want in 'n_inputs="2"' 'n_outputs="2"' 'n_aux_inputs="64"' 'name="OrvantoDemo"'; do
  grep -q "$want" "$cache" || { echo "cache lacks $want"; fail=1; }
done
inputs=$(grep -c 'dir: kInput type: k[A-Za-z]* n_busses: 33 .* count: 2' "$work/scan.log" || true)
[ "$inputs" -eq 33 ] || { echo "expected 33 stereo input buses, the scan listed $inputs"; fail=1; }
grep -q 'dir: kOutput type: kMain n_busses: 1 .* bus: 0 count: 2' "$work/scan.log" || { echo "no stereo main output"; fail=1; }
exit $fail
