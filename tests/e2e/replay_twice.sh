#!/usr/bin/env bash
# Plays a replay twice in fresh data folders and checks both runs end in the same place,
# with the ball moved along the course and the box pushed.
set -euo pipefail
exe=$1 replay=$2 frames=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
final() {
  "$exe" --headless --replay "$replay" --frames "$frames" --data-dir "$work/$1" 2>&1 \
    | sed -n 's/.*playground: final //p'
}
a=$(final run1)
b=$(final run2)
echo "run 1: $a"
echo "run 2: $b"
[ -n "$a" ] || { echo "no final state logged"; exit 1; }
[ "$a" = "$b" ] || { echo "the two runs differ"; exit 1; }
# "ball X Y box X Y"
read -r _ ballx _ _ boxx _ <<<"$a"
awk -v bx="$ballx" -v ox="$boxx" 'BEGIN { exit !(bx > 10 && ox > 13) }' \
  || { echo "expected the ball past x=10 and the box pushed past x=13"; exit 1; }
