#!/usr/bin/env bash
# A real host's session: Ardour's headless Lua session inserts the module on a
# track, rolls, changes a parameter and saves; a second process reloads the
# session and must find the module's state. The Lua tool does not scan, so the
# scanner fills the cache first; the bundle is found through ~/.vst3.
set -euo pipefail
scanner=$1 lua=$2 bundle=$3 work=$4 scripts=$(dirname "$0")/ardour
rm -rf "$work" && mkdir -p "$work/home/.vst3" "$work/cache" "$work/config"
ln -s "$bundle" "$work/home/.vst3/$(basename "$bundle")"
export HOME=$work/home XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config
export SESSION_DIR=$work/session SESSION_NAME=probe
# A scan that a loaded machine cuts short leaves no cache entry: scan again.
for try in 1 2 3; do
  LD_LIBRARY_PATH=$(dirname "$scanner") env -u DISPLAY "$scanner" -f "$HOME/.vst3/$(basename "$bundle")" >"$work/scan.log" 2>&1 || true
  if ls "$work"/cache/ardour*/vst/*.v3i >/dev/null 2>&1; then break; fi
  echo "scan $try left no cache entry (log: $work/scan.log)"
done
fail=0
for step in create_session reload_session; do
  env -u DISPLAY timeout 120 stdbuf -oL -eL "$lua" "$scripts/$step.lua" >"$work/$step.log" 2>&1 || true
  echo "== $step"
  grep -E '^(ok|FAILED): |CHECKS' "$work/$step.log" || true
  grep -q '^ALL CHECKS PASSED' "$work/$step.log" || { echo "$step did not pass (log: $work/$step.log)"; fail=1; break; }
done
exit $fail
