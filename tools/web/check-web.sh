#!/usr/bin/env bash
# Serves the browser build on a free port of 127.0.0.1 and checks it in Debian's Chromium,
# headless (check-page.cjs): console, time to the first frame, screenshots, and with
# --play a game played by touch (see check-page.cjs).
#   check-web.sh SITE_DIR SCREENSHOT [WIDTHxHEIGHT] [--touch] [--play]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
site=$1; shift
# playwright-core drives the browser; npm installs it once beside the web libraries.
tools=${XDG_CACHE_HOME:-$HOME/.cache}/cardmere/web-tools
if [ ! -d "$tools/node_modules/playwright-core" ]; then
    command -v npm >/dev/null || { echo "check-web: npm is needed for playwright-core" >&2; exit 1; }
    npm install --prefix "$tools" --no-audit --no-fund --silent playwright-core@1.66.1 >&2
fi
log=$(mktemp)
python3 "$here/serve.py" --directory "$site" --port 0 --quiet >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 50); do grep -q 'http://' "$log" && break; sleep 0.1; done
url=$(grep -o 'http://[^ ]*' "$log")
# The offline check stops the server, so that nothing but the page's own copies can answer.
CARDMERE_SERVER_PID=$server NODE_PATH="$tools/node_modules" node "$here/check-page.cjs" "$url" "$@"
