#!/usr/bin/env bash
# Serves the browser build on a free port of 127.0.0.1 and checks it in Debian's Chromium,
# headless (check-page.cjs): console, time to the first frame, screenshots, and with
# --play a game played by touch (see check-page.cjs). Exits non-zero when a check fails.
#   check-web.sh SITE_DIR SCREENSHOT [WIDTHxHEIGHT] [--touch] [--play]
# CARDMERE_CHECK_SECONDS bounds the whole check (default 480 s; a warm run takes under one).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
site=$1; shift
fail() { echo "check-web: $*" >&2; exit 1; }
[ -f "$site/index.html" ] || fail "no page in $site (make web builds it)"
command -v node >/dev/null || fail "node is needed (Debian's nodejs)"
[ -x "${CHROMIUM:-/usr/bin/chromium}" ] || fail "no Chromium at ${CHROMIUM:-/usr/bin/chromium} (Debian's chromium)"

# playwright-core drives the browser: npm installs the locked version once, beside the
# web libraries, and again only when the lock changes.
tools=${XDG_CACHE_HOME:-$HOME/.cache}/cardmere/web-tools
if ! cmp -s "$here/package-lock.json" "$tools/installed-lock.json" || [ ! -d "$tools/node_modules/playwright-core" ]; then
    command -v npm >/dev/null || fail "npm is needed for playwright-core (Debian's npm)"
    echo "check-web: installing playwright-core into $tools" >&2
    mkdir -p "$tools"
    rm -f "$tools/installed-lock.json"
    cp "$here/package.json" "$here/package-lock.json" "$tools/"
    npm ci --prefix "$tools" --no-audit --no-fund --silent >&2 || fail "npm could not install playwright-core"
    cp "$here/package-lock.json" "$tools/installed-lock.json"
fi

log=$(mktemp)
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -f "$log"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
python3 "$here/serve.py" --directory "$site" --port 0 --quiet >"$log" 2>&1 &
server=$!
url=
for _ in $(seq 100); do
    url=$(grep -o 'http://[^ ]*' "$log" || true)
    [ -n "$url" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
[ -n "$url" ] || fail "the page's server did not start: $(cat "$log")"

limit=${CARDMERE_CHECK_SECONDS:-480}
# The offline check stops the server, so that nothing but the page's own copies can answer.
# check-page.cjs stops itself (and its browser) at the limit; timeout is the backstop.
status=0
CARDMERE_SERVER_PID=$server CARDMERE_CHECK_SECONDS=$limit NODE_PATH="$tools/node_modules" \
    timeout -k 10 $((limit + 30)) node "$here/check-page.cjs" "$url" "$@" || status=$?
[ "$status" = 124 ] && echo "check-web: the check did not end within $((limit + 30)) s" >&2
[ "$status" = 0 ] || echo "check-web: the page failed its check (status $status)" >&2
exit "$status"
