#!/usr/bin/env bash
# Builds the release configuration and runs the tarvik player on the sample package.
# Extra arguments go to tarvik (see tarvik --help); without --frames it runs until Ctrl-C.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/app/tarvik "$@"
