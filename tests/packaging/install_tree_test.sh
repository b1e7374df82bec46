#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR under two prefixes and checks that every file
# lands where the desktop looks for it, that the desktop entry starts the installed
# executable, and that the entry and the metainfo validate.
#   install_tree_test.sh BUILD_DIR
set -euo pipefail
build="$(realpath "${1:?usage: install_tree_test.sh BUILD_DIR}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The width and height a PNG's header declares, as "WxH".
png_size() {
  local dims
  dims=$(od -An -tu1 -j16 -N8 "$1" | tr -s ' ' | sed 's/^ //')
  read -r w0 w1 w2 w3 h0 h1 h2 h3 <<<"$dims"
  echo "$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3))x$(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))"
}

for prefix in /usr /opt/quenbar; do
  dest="$work/root$(echo "$prefix" | tr / _)"
  DESTDIR="$dest" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install --prefix $prefix failed"; continue; }
  root="$dest$prefix"
  hicolor="$root/share/icons/hicolor"

  [ -x "$root/bin/quenbar" ] || fail "$prefix: no executable bin/quenbar"
  for file in share/applications/com.quenbar.desktop.desktop \
    share/metainfo/com.quenbar.desktop.metainfo.xml \
    share/icons/hicolor/scalable/apps/com.quenbar.desktop.svg \
    share/doc/quenbar/LICENSE.md \
    share/doc/quenbar/licenses/OFL-Noto-Sans.txt \
    share/doc/quenbar/licenses/lucide.txt; do
    [ -s "$root/$file" ] || fail "$prefix: missing or empty $file"
  done
  for entry in 32x32:32x32 128x128:128x128 128x128@2:256x256 256x256:256x256; do
    dir=${entry%%:*}
    want=${entry#*:}
    icon="$hicolor/$dir/apps/com.quenbar.desktop.png"
    if [ ! -f "$icon" ]; then
      fail "$prefix: missing icon $dir/apps/com.quenbar.desktop.png"
    elif [ "$(png_size "$icon")" != "$want" ]; then
      fail "$prefix: $dir icon is $(png_size "$icon"), expected $want"
    fi
  done
  grep -q "Reserved Font Name\|SIL OPEN FONT LICENSE" "$root/share/doc/quenbar/licenses/OFL-Noto-Sans.txt" ||
    fail "$prefix: the font licence is not the OFL text"

  desktop="$root/share/applications/com.quenbar.desktop.desktop"
  if [ -f "$desktop" ]; then
    grep -qx "Exec=$prefix/bin/quenbar" "$desktop" || fail "$prefix: Exec does not name $prefix/bin/quenbar"
    grep -qx "Icon=com.quenbar.desktop" "$desktop" || fail "$prefix: Icon is not the application id"
    desktop-file-validate "$desktop" || fail "$prefix: desktop-file-validate refused the entry"
  fi
  metainfo="$root/share/metainfo/com.quenbar.desktop.metainfo.xml"
  if [ -f "$metainfo" ]; then
    appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
      { cat "$work/appstream.log" >&2; fail "$prefix: appstreamcli refused the metainfo"; }
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "install tree: every file in place under /usr and /opt/quenbar"
