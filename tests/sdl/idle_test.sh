#!/bin/sh
# An idle program sleeps: on the title screen, at the command loop and while
# a typed entry waits for its key, once a quiet second has passed, the
# program neither wakes (its own count, SINOSTRA_STATS) nor is woken (the
# kernel's count of its threads' voluntary switches) more than once a second.
# Argument: the program.
set -u
BIN=$1
QUIET=2        # seconds watched after the quiet second


. "$(dirname "$0")/common.sh"
export SINOSTRA_STATS="$WORK/stats"
start_xvfb 1024x768

switches() { cat /proc/"$APP"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'; }

for state in title main entry; do
    start_app --scale 1
    xdotool windowmove --sync "$WIN" 0 0
    sleep 0.5
    if [ "$state" != title ]; then
        xdotool mousemove 300 100 key space
        sleep 0.5
    fi
    [ "$state" = entry ] && xdotool mousemove 460 118 click 1
    sleep 1.2
    before=$(switches)
    sleep "$QUIET"
    after=$(switches)
    kill -TERM "$APP"
    wait "$APP"
    rc=$?
    APP=
    [ "$rc" -eq 0 ] || fail "$state: exit code $rc; stderr: $(cat "$WORK/err.txt")"
    woken=$((after - before))
    [ "$woken" -le "$QUIET" ] || fail "$state: woken $woken times in $QUIET s"
    quiet=$(awk '$1 == "quiet_wakeups" { print $2 }' "$WORK/stats")
    [ -n "$quiet" ] || fail "$state: no wake-up count in the statistics"
    echo "$state: $quiet wake-ups after a quiet second (SIGTERM's included), $woken switches in $QUIET s"
    # The last wake-up is SIGTERM's own.
    [ "$quiet" -le $((QUIET + 1)) ] || fail "$state: $quiet wake-ups in $QUIET quiet seconds"
done
echo "idle_test: ok"
