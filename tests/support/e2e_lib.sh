# Shared by the end-to-end scripts that run the real player: a scratch
# folder, an X server of their own, the player in its own process group, and
# bounded waits for its windows and its exit. Source it after `set -uo
# pipefail`; everything it starts is stopped on every way out.
#
# Variables it sets and uses: work (scratch folder), pid and pgid (the
# player), xvfb (the server's process), rc (the player's exit status).

work=$(mktemp -d)
pid=""
pgid=""
xvfb=""
rc=""
e2e_cleanup() {
  [ -n "$pgid" ] && kill -KILL -- "-$pgid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap e2e_cleanup EXIT

# Prints FAIL and the player's stderr, then ends the script with status 1.
fail() {
  echo "FAIL: $*" >&2
  echo "--- player stderr:" >&2
  cat "$work/err" >&2 2>/dev/null
  exit 1
}

# Starts Xvfb with one screen of depth $1 (default 24) and size $2 (default
# 800x600) and exports its DISPLAY. The server picks a free display number itself (-displayfd), so
# parallel runs never collide, and it does not reset when its last client
# leaves (-noreset): the question box's process leaves before the player's
# window connects.
start_xvfb() {
  local depth=${1:-24} size=${2:-800x600}
  Xvfb -displayfd 3 -screen 0 "${size}x$depth" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
  export DISPLAY=":$(head -1 "$work/display")"
}

# Starts the player $1 with the arguments after it in the current folder, in
# its own process group (its message boxes are child processes), with stdout
# and stderr in $work.
start_player() {
  setsid "$@" >"$work/out" 2>"$work/err" &
  pid=$!
  pgid=$pid
}

# Window id (hex) of the first top-level window titled exactly $1.
window_titled() { xwininfo -root -tree | grep -F "\"$1\":" | head -1 | awk '{print $1}'; }

# Waits up to $2 tenths of a second for a window titled $1 and prints its id;
# fails at once if the player has ended.
wait_window() {
  local id
  for _ in $(seq "$2"); do
    id=$(window_titled "$1")
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits up to $2 tenths of a second for the player to write $1 on stderr
# (the run report's lines); fails with $3 when it ends first and with $4 when
# the time runs out.
wait_stderr() {
  for _ in $(seq "$2"); do
    grep -q "$1" "$work/err" && return 0
    kill -0 "$pid" 2>/dev/null || fail "$3"
    sleep 0.1
  done
  grep -q "$1" "$work/err" || fail "$4"
}

# Waits up to $1 tenths of a second for the player to exit; sets rc.
wait_exit() {
  for _ in $(seq "$1"); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      rc=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Ends the show as a viewer would: Escape held for half a second (the player
# sees it on several frames), on window $1 when given (focused first), else
# wherever the focus is; then waits up to 60 s for the exit and sets rc.
hold_escape_and_wait() {
  if [ -n "${1:-}" ]; then xdotool windowfocus "$1"; fi
  xdotool keydown Escape
  sleep 0.5
  xdotool keyup Escape
  wait_exit 600 || fail "still running 60 s after Escape"
}

# The run report's last line (--report): sets frames, demo, fade and step
# (frames drawn, demo time, fade start, last clock step).
read_report() {
  local report
  report=$(grep "frames drawn" "$work/err") || fail "no run report"
  read -r frames demo fade step < <(echo "$report" |
    sed -E 's/.* ([0-9]+) frames drawn, demo time ([-0-9.]+), fade start ([-0-9.]+), last step ([-0-9.]+)/\1 \2 \3 \4/')
}

# After read_report: the fade lasted 0.999f / 0.35f = 2.8543 s of demo time
# from a positive start, overshot by at most the last step.
check_fade() {
  awk -v d="$demo" -v f="$fade" -v s="$step" \
    'BEGIN { l = d - f; exit !(f > 0 && l > 2.8542 && l <= 2.8543 + s + 1e-5) }' ||
    fail "fade from $fade to $demo (last step $step) is not 0.999 / 0.35 s"
}
