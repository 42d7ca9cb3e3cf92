#!/usr/bin/env bash
# Installs the game into a temporary prefix and plays it from there, from another working folder,
# with the source and build folders hidden (a private mount namespace lays an empty folder over
# each): it must find its own files, win level 1 from its replay and hold no path of either.
#   installed_game.sh <build dir> <source dir>
set -euo pipefail
build=$(realpath "$1") src=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/rollbound-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" || { cat "$work/install.log"; fail "install"; }
exe=$prefix/bin/rollbound
id=org.rollbound.Rollbound
for f in bin/rollbound share/rollbound/files.txt share/rollbound/content/levels/level_1.tmj \
         share/rollbound/assets/atlases/ball.png share/rollbound/assets/fonts/DejaVuSans.ttf \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/512x512/apps/$id.png share/man/man6/rollbound.6; do
  [ -s "$prefix/$f" ] || fail "the install has no $f"
done
grep -qx "content/levels/level_1.tmj" "$prefix/share/rollbound/files.txt" || fail "files.txt lists no level 1"
strings "$exe" >"$work/strings.txt"  # not piped: grep -q would cut strings short under pipefail
for dir in "$src" "$build"; do
  if grep -qF "$dir" "$work/strings.txt"; then fail "the executable holds the path $dir"; fi
done

# The run: from an unrelated folder, with nothing of the build to lean on.
mkdir -p "$work/elsewhere" "$work/data"
cp "$src/tests/e2e/level_1.replay" "$work/elsewhere/"
frames=$(sed -n '1s/.*"frames":\([0-9]*\).*/\1/p' "$work/elsewhere/level_1.replay")
run='cd "$1/elsewhere" && env -u ROLLBOUND_ASSETS -u RB_FONT_DIR SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
       "$2" --headless --replay level_1.replay --frames "$3" --data-dir "$1/data"'
if unshare -r -m true 2>/dev/null; then
  # The build folder may lie inside the source folder, which is hidden first.
  hide="mount -t tmpfs none \"$src\"; if [ -d \"$build\" ]; then mount -t tmpfs none \"$build\"; fi;"
  unshare -r -m bash -c "$hide [ -z \"\$(ls -A \"$src\")\" ] || exit 3; $run" _ "$work" "$exe" "$frames" \
    >"$work/run.log" 2>&1 || { tail -20 "$work/run.log"; fail "the installed game did not run"; }
  echo "ran with $src and $build hidden"
else
  echo "note: no private mount namespace here; the installed game runs with the build tree still on disk"
  bash -c "$run" _ "$work" "$exe" "$frames" >"$work/run.log" 2>&1 || { tail -20 "$work/run.log"; fail "the installed game did not run"; }
fi
grep -q "files from $prefix/share/rollbound" "$work/run.log" || { head -5 "$work/run.log"; fail "not read from the install"; }
grep -q '"event":"level_complete"' "$work/data/analytics.jsonl" || { tail -10 "$work/run.log"; fail "level 1 was not won"; }
if grep -q "\[error\]" "$work/run.log"; then grep "\[error\]" "$work/run.log" | head -5; fail "errors in the run"; fi
"$exe" --version | grep -q "^rollbound " || fail "--version"
echo "installed game won level 1 from $prefix"
