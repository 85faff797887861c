#!/bin/sh
# Runs a command with its output going through a file, then shows that output. Wine's
# server lives on a few seconds after the last program has ended; had it inherited the
# test's output, ctest would wait for it after every scenario.
log=$(mktemp /tmp/kaz7-e2e-log.XXXXXX)
status=0
"$@" >"$log" 2>&1 </dev/null || status=$?
cat "$log"
rm -f "$log"
exit "$status"
