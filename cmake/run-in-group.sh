#!/usr/bin/env bash
# Runs a test program in a process group of its own and, once it has ended,
# ends whatever it left running in that group: the child processes of a test
# that a sanitizer stopped half-way would otherwise outlive it and keep its
# output open, so that ctest waits for them until its time-out.
#   run-in-group.sh <program> [arguments...]
set -m
"$@" &
pid=$!
wait "$pid"
status=$?
kill -KILL -- "-$pid" 2>/dev/null
exit "$status"
