#!/usr/bin/env bash
# The window's scene changes and start: bench/window/scene_changes.scn played with `play --stats`
# under Xvfb at 1280 x 720 on Mesa's llvmpipe with one rendering thread, for one build folder or
# two (old and new), alternated round by round so a change in the machine's load falls on both
# alike. Prints each round's "scene changes" line (the longest frame from 5 frames before to 30
# after each change), when the build prints it, and the "first frame" line of free play started
# on a fresh data folder and closed after 2 s; then per build the medians over the rounds.
#
#   bench/scene-changes.sh [-r ROUNDS] BUILD [BUILD ...]
#
# BUILD is a build folder holding bin/quillenmoor.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
rounds=3
while getopts "r:" opt; do
    case $opt in
        r) rounds=$OPTARG ;;
        *) sed -n '2,10p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { sed -n '2,10p' "$0"; exit 2; }

declare -A worst starts
median() { tr ' ' '\n' <<<"$1" | sed '/^$/d' | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
for ((round = 1; round <= rounds; ++round)); do
    for build in "$@"; do
        data=$(mktemp -d)
        report=$(LP_NUM_THREADS=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
            "$build/bin/quillenmoor" play --stats --data "$data" --scenario "$here/window/scene_changes.scn" 2>/dev/null)
        rm -rf "$data"
        changes=$(grep '^scene changes' <<<"$report" || echo "scene changes: not reported by this build")
        # Free play from its start: the first frame, then closed as the window manager would.
        data=$(mktemp -d)
        first=$(LP_NUM_THREADS=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" sh -c \
            '"$0" play --stats --data "$1" & pid=$!; sleep 2; kill -TERM $pid; wait $pid' \
            "$build/bin/quillenmoor" "$data" 2>/dev/null | grep '^first frame' || echo "first frame: not reported by this build")
        rm -rf "$data"
        echo "round $round  $build"
        echo "  $changes"
        echo "  $first"
        longest=$(sed -n 's/^scene changes [0-9]*, longest frame across one \([0-9.]*\) ms.*/\1/p' <<<"$report")
        [ -z "$longest" ] || worst[$build]+="$longest "
        ms=$(sed -n 's/^first frame \([0-9.]*\) ms.*/\1/p' <<<"$first")
        [ -z "$ms" ] || starts[$build]+="$ms "
    done
done
for build in "$@"; do
    [ -z "${worst[$build]:-}" ] ||
        echo "$build: longest frame across a scene change, median of $rounds rounds: $(median "${worst[$build]}") ms"
    [ -z "${starts[$build]:-}" ] ||
        echo "$build: first frame after the process started, median of $rounds rounds: $(median "${starts[$build]}") ms"
done
