#!/bin/sh
# Runs a command with SIGXFSZ ignored, so that its programs (and the ones they start)
# see a write past their file size limit fail with an error instead of being ended.
trap '' XFSZ
exec "$@"
