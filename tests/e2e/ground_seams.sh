#!/usr/bin/env bash
# Level 1's ground in a real 1600x900 window (X server in memory, the window's GL renderer, which
# filters the atlas as it scales): no dark line between its tiles, standing at the start and
# after rolling a little way, so the tile edges fall on other pixels.
set -euo pipefail
exe=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/setup.sh installs it)"; exit 1; }
rm -rf "$work" && mkdir -p "$work"
printf '%s\n' '{"replay":"rollbound-input","version":1,"seed":7,"scene":"Level 1","frame_time":0.016666668}' \
    '{"f":20,"e":"down","a":"Right"}' '{"f":33,"e":"up","a":"Right"}' >"$work/roll.replay"
shot() {  # shot NAME FRAMES [extra args]
  local name=$1 frames=$2; shift 2
  env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1600x900x24" "$exe" --window 1600x900 --frames "$frames" \
      --data-dir "$work/$name" --screenshot "$work/$name.png" "$@" >"$work/$name.log" 2>&1 ||
      { echo "$name: the game failed"; tail -5 "$work/$name.log"; exit 1; }
}
shot start 40 --scene "Level 1"
shot rolled 90 --replay "$work/roll.replay"
for name in start rolled; do
  # Below the grass, down to the foot of the window: dirt only.
  python3 "$here/seam_check.py" "$work/$name.png" 660 900
done
