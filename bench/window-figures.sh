#!/usr/bin/env bash
# The window's frame figures: each scene played with `play --stats` under Xvfb at 1280 x 720 on
# Mesa's llvmpipe with one rendering thread, for one build folder or two (old and new), the builds
# alternated round by round so a change in the machine's load falls on both alike. Prints the
# median over the rounds of the work p50 / p90 / p99 and the cpu p90 (the processor time of the
# work, which a loaded machine disturbs much less than the wall clock) for each scene and build.
#
#   bench/window-figures.sh [-r ROUNDS] [-s "SCENE ..."] [-k DIR] BUILD [BUILD ...]
#
# BUILD is a build folder holding bin/quillenmoor. Scenes: menu onboarding taxi care free (the
# look fixtures, each held 20 s longer), free_ride and taxi11_ride (rides in bench/window/), and
# also coins settings wings world when named. -k keeps every run's report in DIR.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
rounds=3
scenes="menu onboarding taxi care free free_ride taxi11_ride"
keep=""
while getopts "r:s:k:" opt; do
    case $opt in
        r) rounds=$OPTARG ;;
        s) scenes=$OPTARG ;;
        k) keep=$OPTARG ;;
        *) sed -n '2,12p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { sed -n '2,12p' "$0"; exit 2; }
builds=("$@")
for b in "${builds[@]}"; do
    [ -x "$b/bin/quillenmoor" ] || { echo "no $b/bin/quillenmoor" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -z "$keep" ] || mkdir -p "$keep"

# The scenario for a scene name and build, written into the work folder (fixtures get the extra
# wait). A build inside a source tree plays that tree's fixtures and rides, which match its scenes
# and the fields its scenario lines may set.
scenario() {
    local name=$1 build=$2 fixtures="$repo/tests/scenarios/fixtures" rides="$here/window" dir
    [ ! -d "$build/../tests/scenarios/fixtures" ] || fixtures="$build/../tests/scenarios/fixtures"
    [ ! -d "$build/../bench/window" ] || rides="$build/../bench/window"
    dir="$work/$(echo "$build" | tr -c 'A-Za-z0-9\n' '_')"
    mkdir -p "$dir"
    if [ -f "$rides/$name.scn" ]; then
        echo "$rides/$name.scn"
    elif [ -f "$fixtures/look_$name.scn" ]; then
        cp "$fixtures"/look_*.json "$dir"/ 2>/dev/null || true
        { cat "$fixtures/look_$name.scn"; echo "wait 20"; } > "$dir/look_$name.scn"
        echo "$dir/look_$name.scn"
    else
        echo "no scene $name" >&2
        exit 2
    fi
}

# One run: "p50 p90 p99 cpu90" of its work, or "fail" (also when the scenario stopped short: its
# figures would be of a shorter ride than the other build's).
run() {
    local build=$1 scn=$2 out data rc=0
    data=$(mktemp -d -p "$work")
    out=$(LP_NUM_THREADS=1 timeout 300 xvfb-run -a -s "-screen 0 1280x720x24" \
        "$build/bin/quillenmoor" play --stats --data "$data" --scenario "$scn" 2>/dev/null) || rc=$?
    [ -z "$keep" ] || echo "$out" >> "$keep/$(echo "$build" | tr -c 'A-Za-z0-9\n' '_')-$(basename "$scn" .scn).txt"
    [ "$rc" -eq 0 ] || { echo fail; return; }
    echo "$out" | awk '
        $1 == "work" { p50 = $4; p90 = $6; p99 = $8 }
        $1 == "cpu"  { c90 = $6 }
        END { if (p90 == "") print "fail"; else print p50, p90, p99, (c90 == "" ? "-" : c90) }'
}

echo "load at start: $(cut -d' ' -f1-3 /proc/loadavg)"
declare -A results
for ((r = 1; r <= rounds; r++)); do
    for s in $scenes; do
        # Alternate which build goes first, round by round.
        order=("${builds[@]}")
        if ((r % 2 == 0)); then
            order=()
            for ((i = ${#builds[@]} - 1; i >= 0; i--)); do order+=("${builds[i]}"); done
        fi
        for b in "${order[@]}"; do
            scn=$(scenario "$s" "$b")
            figures=$(run "$b" "$scn")
            results["$s|$b"]+="$figures"$'\n'
            printf 'round %d  %-12s %-40s %s\n' "$r" "$s" "$b" "$figures" >&2
        done
    done
done
echo "load at end: $(cut -d' ' -f1-3 /proc/loadavg)"

# The median of each column over the rounds.
median() {
    awk '$1 != "fail" { for (i = 1; i <= 4; i++) v[i, n + 0] = $i; n++ }
        END {
            if (n == 0) { print "failed"; exit }
            for (i = 1; i <= 4; i++) {
                for (a = 0; a < n; a++) c[a] = v[i, a]
                for (a = 1; a < n; a++) for (b = a; b > 0 && c[b - 1] + 0 > c[b] + 0; b--) { t = c[b]; c[b] = c[b - 1]; c[b - 1] = t }
                m[i] = n % 2 ? c[(n - 1) / 2] : (c[n / 2 - 1] + c[n / 2]) / 2
            }
            printf "%5.1f / %5.1f / %5.1f   cpu p90 %5.1f", m[1], m[2], m[3], m[4]
        }'
}

echo
echo "work p50 / p90 / p99 ms, median of $rounds rounds"
for s in $scenes; do
    for b in "${builds[@]}"; do
        printf '%-12s %-40s %s\n' "$s" "$b" "$(printf '%s' "${results["$s|$b"]}" | median)"
    done
done
