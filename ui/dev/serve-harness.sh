#!/usr/bin/env bash
# Builds the interface into a scratch folder, adds the development message handler to the page and
# serves it on 127.0.0.1:${PORT:-4177}, for looking at it in a browser. Nothing here is shipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
(cd "$here/.." && QUENBAR_UI_OUT_DIR="$out" npx vite build >/dev/null)
cp "$here/mock-bridge.js" "$out/mock-bridge.js"
sed -i 's|<head>|<head>\n    <script src="/mock-bridge.js"></script>|' "$out/index.html"
echo "serving $out on http://127.0.0.1:${PORT:-4177}/"
# The same policy the desktop shell sends, so anything the page would be refused shows up here.
exec python3 - "$out" "${PORT:-4177}" <<'PY'
import functools, http.server, sys
CSP = ("default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self'; font-src 'self'; "
       "connect-src 'self'; object-src 'none'; base-uri 'none'; frame-ancestors 'none'")
class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".js": "text/javascript"}
    def end_headers(self):
        self.send_header("Content-Security-Policy", CSP)
        super().end_headers()
server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), functools.partial(Handler, directory=sys.argv[1]))
server.serve_forever()
PY
