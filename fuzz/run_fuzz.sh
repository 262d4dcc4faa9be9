#!/usr/bin/env bash
# Runs a libFuzzer harness for a number of seconds from a stored corpus:
#   run_fuzz.sh HARNESS CORPUS_DIR SECONDS [extra libFuzzer options]
# New inputs go to a scratch folder, so the stored corpus only changes by hand. Log lines of the
# library (standard output) are dropped.
set -euo pipefail
harness=$1 corpus=$2 seconds=$3
shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$harness" -max_total_time="$seconds" -close_fd_mask=1 -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="${ARTIFACTS:-$scratch/}" "$@" "$scratch" "$corpus"
