#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks the installed game: the validators pass on
# the desktop file and the AppStream metainfo, the icon is there at every size with the size it
# claims, the assets and fonts are in share/quorvane, bin/ holds the game alone, and the installed
# game plays headless (and draws a frame with its own fonts) from that prefix.
# Usage: check-install.sh BUILD_DIR APP_ID
set -euo pipefail
build="$1"
id="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/quorvane-install-XXXXXX")"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

fail() { echo "check-install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
done
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[ -f "$desktop" ] || fail "no $desktop"
[ -f "$metainfo" ] || fail "no $metainfo"
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $desktop"
appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli refuses $metainfo"

# Every icon is a PNG of the size its folder names (the width and height sit at bytes 16..23).
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || fail "no icon at $size px ($icon)"
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$icon is not a PNG"
  read -r w h < <(od -An -N8 -j16 -tu1 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$icon is ${w}x${h}, not ${size}x${size}"
done

for file in assets/game_config.json assets/settings.json fonts/NotoSans-Regular.ttf fonts/NotoSans-Bold.ttf \
            fonts/NotoSansCJK-Regular.ttc; do
  [ -f "$prefix/share/quorvane/$file" ] || fail "no share/quorvane/$file"
done
[ "$(ls "$prefix/bin")" = "quorvane" ] || fail "bin/ holds more than the game: $(ls "$prefix/bin" | tr '\n' ' ')"
grep -q "^Exec=quorvane" "$desktop" || fail "the desktop file does not start quorvane"

# The installed game plays from its own prefix: its log names the asset folder it read.
"$prefix/bin/quorvane" --headless --frames 600 --seed 3 --data-dir "$work/data" 2>"$work/headless.err" ||
  fail "the installed game failed headless: $(cat "$work/headless.err")"
grep -q "Assets from $prefix/share/quorvane/assets" "$work/data/state/quorvane.log" ||
  fail "the installed game did not read its installed assets: $(grep -m1 'Assets from' "$work/data/state/quorvane.log" || true)"

# One frame in a window (SDL's offscreen driver, no display needed) draws with the installed fonts.
# (A sanitizer build leaves the GL driver's own allocations unfreed from modules it unloaded, where
# no suppression can name them: leaks are checked by the headless run above.)
status=0
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_VIDEODRIVER=offscreen "$prefix/bin/quorvane" \
  --screenshot "$work/frame.png" --frames 3 --data-dir "$work/shot" 2>"$work/shot.err" || status=$?
if [ "$status" -eq 2 ]; then
  # Exit code 2 is the game's "no window can be opened here".
  echo "check-install: no GL context here, the windowed frame is skipped ($(head -1 "$work/shot.err"))"
else
  [ "$status" -eq 0 ] || fail "the installed game failed to draw a frame ($status): $(cat "$work/shot.err")"
  [ -s "$work/frame.png" ] || fail "the installed game wrote no picture"
  grep -q "Fonts from $prefix/share/quorvane/fonts" "$work/shot/state/quorvane.log" ||
    fail "the installed game did not use its installed fonts: $(grep -m1 -i 'font' "$work/shot/state/quorvane.log" || true)"
fi
echo "check-install: the installed tree under $prefix passes"
