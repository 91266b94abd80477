#!/usr/bin/env bash
# Runs the leak check with LEAK_CALLS calls (default 600,000).
exec "$@" "${LEAK_CALLS:-600000}"
