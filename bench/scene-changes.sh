#!/usr/bin/env bash
# The window's scene changes and start: bench/window/scene_changes.scn played with `play --stats`
# under Xvfb at 1280 x 720 on Mesa's llvmpipe with one rendering thread, for one build folder or
# two (old and new), alternated round by round so a change in the machine's load falls on both
# alike. Prints each round's "scene changes" line (the longest frame from 5 frames before to 30
# after each change) and "first frame" line, when the build prints them, then per build the median
# over the rounds of the longest frame across a change.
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

declare -A worst
for ((round = 1; round <= rounds; ++round)); do
    for build in "$@"; do
        data=$(mktemp -d)
        report=$(LP_NUM_THREADS=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
            "$build/bin/quillenmoor" play --stats --data "$data" --scenario "$here/window/scene_changes.scn" 2>/dev/null)
        rm -rf "$data"
        changes=$(grep '^scene changes' <<<"$report" || echo "scene changes: not reported by this build")
        first=$(grep '^first frame' <<<"$report" || true)
        echo "round $round  $build"
        echo "  $changes"
        [ -z "$first" ] || echo "  $first"
        longest=$(sed -n 's/^scene changes [0-9]*, longest frame across one \([0-9.]*\) ms.*/\1/p' <<<"$report")
        [ -z "$longest" ] || worst[$build]+="$longest "
    done
done
for build in "$@"; do
    [ -n "${worst[$build]:-}" ] || continue
    median=$(tr ' ' '\n' <<<"${worst[$build]}" | sed '/^$/d' | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
    echo "$build: longest frame across a scene change, median of $rounds rounds: $median ms"
done
