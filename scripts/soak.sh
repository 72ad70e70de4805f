#!/usr/bin/env bash
# A long run of the player as a party would have it: --loop with the shader
# renderer in a window on an X server of its own (Xvfb, Mesa's llvmpipe on
# one thread), SDL's dummy audio, at the lowest priority. Samples the
# player's resident memory every INTERVAL seconds (default 60) for MINUTES
# (default 60), then stops it with SIGTERM and prints the samples and how
# much the memory moved after the first loop (one loop is about 77 s).
#   scripts/soak.sh [MINUTES] [INTERVAL]   (after scripts/build.sh; not part of the tests)
# Samples go to build/soak/rss.csv (seconds, resident KiB), the player's
# stderr to build/soak/player.err.
set -uo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60}
interval=${2:-60}
player=build/bin/zentrova
[ -x "$player" ] || { echo "soak: build the player first (scripts/build.sh)" >&2; exit 2; }
out=build/soak
mkdir -p "$out"

xvfb="" pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$out/display" 2>"$out/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
[ -s "$out/display" ] || { echo "soak: Xvfb did not start" >&2; exit 1; }

# A copy of the player runs, so that building again meanwhile leaves it be.
cp "$player" "$out/zentrova"
DISPLAY=":$(head -1 "$out/display")" SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1 \
  nice -n 19 "$out/zentrova" --data-dir build/bin --loop --renderer shader --windowed --report 2>"$out/player.err" &
pid=$!
echo "seconds,rss_kib" >"$out/rss.csv"
start=$(date +%s)
end=$((start + minutes * 60))
while :; do
  now=$(date +%s)
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
  [ -n "$rss" ] || { echo "soak: the player ended early; see $out/player.err" >&2; exit 1; }
  echo "$((now - start)),$rss" | tee -a "$out/rss.csv"
  [ "$now" -ge "$end" ] && break
  sleep $((interval < end - now ? interval : end - now))
done
kill -TERM "$pid"
wait "$pid"
status=$?
pid=""
loops=$(grep -c "show restarted" "$out/player.err")
echo "soak: $minutes min, $loops restarts, exit status $status after SIGTERM"
# After the first loop (samples from 90 s on): the lowest, the highest and
# the last against the first of them.
awk -F, 'NR > 1 && $1 >= 90 { if (!n++) { first = $2; lo = $2; hi = $2 } if ($2 < lo) lo = $2; if ($2 > hi) hi = $2; last = $2 }
  END { if (n) printf "soak: after the first loop, %d samples: %d .. %d KiB, last - first %+d KiB\n", n, lo, hi, last - first }' \
  "$out/rss.csv"
