#!/bin/sh
# The project PDF builder in JavaScriptCore (jsc from libjavascriptcoregtk-4.0-bin, the same engine
# release as the web view's) on the 60-version fixture, beside plain pdf-lib drawing the same pages;
# the first build in the fresh engine (cold) is reported apart from the later ones (warm).
# Usage: bench/project_pdf/run.sh [ui folder, default ui] [language, default ru] [rounds, default 5]
#        [baseline ui folder: another checkout's ui, timed in the same process, e.g. the one before a change]
# Leaves the builder's PDF in $OUT (default /tmp/quenbar-project-bench.pdf) for pdftotext.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
ui=$(cd "${1:-$here/../../ui}" && pwd)
language=${2:-ru}
rounds=${3:-5}
baseline=${4:+$(cd "$4" && pwd)}
out=${OUT:-/tmp/quenbar-project-bench.pdf}
command -v jsc >/dev/null || { echo "jsc not found: apt-get install libjavascriptcoregtk-4.0-bin" >&2; exit 1; }
bundle=$(mktemp --suffix=.mjs)
trap 'rm -f "$bundle"' EXIT
node "$here/bundle.mjs" "$ui" "$bundle" ${baseline:+"$baseline"}
TZ=UTC jsc -m "$bundle" -- "$ui/src/assets/pdf-font/NotoSans-Regular.ttf" "$out" "$language" "$rounds"
