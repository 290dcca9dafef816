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
# The scanner lists each bus of a direction under the media line of its type.
inputs=$(awk '/media: kAudio dir: kInput/ {on=1; next} /media:/ {on=0} on && /- bus: [0-9]+ count: 2$/ {n++} END {print n+0}' "$work/scan.log")
[ "$inputs" -eq 33 ] || { echo "expected 33 stereo input buses, the scan listed $inputs"; fail=1; }
main_out=$(awk '/media: kAudio dir: kOutput type: kMain/ {on=1; next} /media:/ {on=0} on && /- bus: 0 count: 2$/ {n++} END {print n+0}' "$work/scan.log")
[ "$main_out" -eq 1 ] || { echo "no stereo main output"; fail=1; }
exit $fail
