#!/usr/bin/env bash
# Benchmarks argop against coreutils printf and the floor (one write(2)): instructions, wall time, peak memory.
#
# Usage: bench/run.sh [--quick] [--out DIR]
#   --quick   small sizes and few runs, to check that the script works: figures, and no verdict on the targets
#   --out     where performance.md and performance.svg go (default: docs)
# Needs valgrind, hyperfine, gnuplot and GNU time. The prose of docs/performance.md is written by hand; the script
# fills in its blocks between "<!-- generated: NAME -->" and "<!-- end -->".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=0 out=$root/docs
while (($#)); do
    case $1 in
    --quick) quick=1 ;;
    --out) out=$2 && shift ;;
    *) echo "usage: bench/run.sh [--quick] [--out DIR]" >&2 && exit 2 ;;
    esac
    shift
done
for tool in valgrind hyperfine gnuplot /usr/bin/time cmake; do
    command -v "$tool" >/dev/null || { echo "bench/run.sh: $tool is missing" >&2 && exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# argop as the release preset builds it, and the benchmark's programs from its objects and flags (bench/CMakeLists.txt),
# in folders of their own: without the tests, no GoogleTest is needed, nor a maintainer, as no release file is made.
# The second build leaves out the compile hardening, to show what it costs.
cd "$root"
for build in bench:BENCH=ON bench-unhardened:HARDENING=OFF; do
    cmake --preset release -B "build/${build%:*}" -DBUILD_TESTING=OFF -DARGOP_RELEASE_CHECKS=OFF "-DARGOP_${build#*:}" \
        >/dev/null
    cmake --build "build/${build%:*}" >/dev/null
done
b=$root/build/bench
# Each program's command line, as hyperfine -N splits it.
declare -A prog=([argop]=$b/argop [printf]="/usr/bin/printf '%s:\toperation\n'" [floor]=$b/bench/floor_release
    [unhardened]=$root/build/bench-unhardened/argop)

# The workloads, one argument a line. The sweep's last size is the workload of many short arguments; 15 arguments of
# 131,000 bytes are 1.97 MB, just under the 2 MiB that Linux allows for the argument vector and the environment.
sweep=(1 10 100 1000 10000 100000) big=15 runs=300 runs_large=40
((quick)) && sweep=(1 10 100 1000) big=2 runs=5 runs_large=3
many=${sweep[-1]}
echo alpha | tee "$work/env" >"$work/one"
for n in "${sweep[@]}"; do seq -f arg%.0f "$n" >"$work/$n"; done
printf -v long '%*s' 131000 ''
for ((i = 0; i < big; i++)); do echo "${long// /x}"; done >"$work/big"
: >"$work/none"
declare -A label=([one]="1 argument" [$many]="$many short arguments"
    [big]="$big arguments of 131,000 bytes ($((big * 131001)) bytes)"
    [env]="1 argument, the caller's environment ($(env | wc -c) bytes)")

# Runs COMMAND on the arguments in FILE under PREFIX and prints what goes to standard error, where valgrind and time
# report; the program's output goes to /dev/null. Every start-up walks the environment: env -i keeps it empty, and so
# the same for every run.
run() { # COMMAND FILE PREFIX...
    local -a cmd args
    eval "cmd=($1)"
    mapfile -t args <"$2"
    local log
    log=$("${@:3}" "${cmd[@]}" "${args[@]}" 2>&1 >/dev/null) || { echo "bench/run.sh: $1 failed: $log" >&2 && return 1; }
    echo "$log"
}
# Instructions are counted, not timed: the same program on the same input gives the same figure on a busy machine.
# The workload env runs in the caller's environment, as a user runs the program.
count() { # COMMAND FILE
    local -a clean=(env -i)
    [[ $2 == "$work/env" ]] && clean=()
    run "$1" "$2" "${clean[@]}" valgrind --tool=callgrind --callgrind-out-file=/dev/null | sed -n 's/.*Collected : //p'
}

declare -A ins rss ms
for w in env one "${sweep[@]}" big; do
    echo "measuring ${label[$w]:-$w arguments}" >&2
    for t in argop printf floor unhardened; do
        ins[$t,$w]=$(count "${prog[$t]}" "$work/$w")
    done
    [[ $w == one || $w == "$many" || $w == big ]] || continue
    for t in argop printf floor; do
        rss[$t,$w]=$(run "${prog[$t]}" "$work/$w" env -i /usr/bin/time -f %M)
    done
    # hyperfine takes each command as one string, and Linux caps one argument at 128 KiB: larger vectors go through
    # with_args, which reads them from a file and execs the program. Its own cost, exec'ing the floor with no
    # arguments, is the harness column.
    with="$b/bench/with_args $work/$w"
    commands=("$with ${prog[argop]}" "$with ${prog[printf]}" "$with ${prog[floor]}"
        "$b/bench/with_args $work/none ${prog[floor]}")
    [[ $w == one ]] && commands=("${prog[argop]} alpha" "${prog[printf]} alpha" "${prog[floor]} alpha")
    hyperfine -N --warmup 3 --runs "$([[ $w == one ]] && echo "$runs" || echo "$runs_large")" \
        --style none --export-csv "$work/wall.csv" "${commands[@]}" >/dev/null 2>"$work/wall.log" ||
        { cat "$work/wall.log" >&2 && exit 1; }
    read -r "ms[argop,$w]" "ms[printf,$w]" "ms[floor,$w]" "ms[harness,$w]" \
        < <(awk -F, 'NR > 1 { printf "%.3f ", $4 * 1000 } END { print "" }' "$work/wall.csv")
done

# argop and the floor linked each way: as the packages' program (the release build's own), the tarball's, and older.
declare -A boot=([argop,release]=${ins[argop,one]} [floor,release]=${ins[floor,one]})
for way in packed shared fixed static_pie; do
    argop=$b/bench/argop_$way
    [[ $way == packed ]] && argop=$b/static/argop
    boot[argop,$way]=$(count "$argop" "$work/one")
    boot[floor,$way]=$(count "$b/bench/floor_$way" "$work/one")
done

for n in "${sweep[@]}"; do echo "$n ${ins[argop,$n]} ${ins[printf,$n]} ${ins[floor,$n]}"; done >"$work/sweep.dat"
gnuplot <<EOF
set terminal svg size 720,480 dynamic
set output "$out/performance.svg"
set title "Instructions per run against the number of arguments"
set xlabel "arguments"
set ylabel "instructions (callgrind)"
set logscale xy
set format x "%g"
set format y "%.0e"
set key top left
set grid
array titles[3] = ["argop", "printf", "floor (one write)"]
plot for [i = 1:3] "$work/sweep.dat" using 1:i + 1 with linespoints title titles[i]
EOF

calc() { awk "BEGIN { printf \"$1\", $2 }"; } # FORMAT EXPRESSION
ratio() { calc %.2f "$1 / $2"; }
per_line() { # TOOL: the cost of one more report line, from the sweep's first size to its last
    calc %.0f "(${ins[$1,$many]} - ${ins[$1,${sweep[0]}]}) / ($many - ${sweep[0]})"
}
row() { printf '| %s ' "$@" && echo "|"; }
# FIGURES[TOOL,WORKLOAD] for the workloads named, with argop's ratios to printf and the floor; the harness's column too
# where HARNESS is set.
table() { # FIGURES HARNESS WORKLOAD...
    local -n fig=$1
    row workload argop printf floor ${2:+harness} "argop / printf" "argop / floor"
    echo "|---|---:|---:|---:|${2:+---:|}---:|---:|"
    for w in "${@:3}"; do
        row "${label[$w]}" "${fig[argop,$w]}" "${fig[printf,$w]}" "${fig[floor,$w]}" ${2:+"${fig[harness,$w]}"} \
            "$(ratio "${fig[argop,$w]}" "${fig[printf,$w]}")" "$(ratio "${fig[argop,$w]}" "${fig[floor,$w]}")"
    done
}
way() { # WAY: argop's start-up and the floor's, linked WAY, and argop's to printf's
    echo "${boot[argop,$1]} | ${boot[floor,$1]} | $((boot[argop,$1] - boot[floor,$1])) |" \
        "$(ratio "${boot[argop,$1]}" "${ins[printf,one]}")"
}
# A quick run's sizes are too small for its figures to judge a target.
verdict() { ((quick)) && echo "not judged, a quick run" || calc %s "($1) ? \"met\" : \"not met\""; } # CONDITION
start=$(ratio "${ins[argop,one]}" "${ins[floor,one]}")
start_env=$(ratio "${ins[argop,env]}" "${ins[floor,env]}")
line=$(ratio "$(per_line argop)" "$(per_line printf)")
growth=$((rss[argop,$many] - rss[argop,one]))
vector=$((($(wc -c <"$work/$many") + 8 * many) / 1024))
gap=$((ins[argop,one] - ins[floor,one]))
init=$((boot[argop,fixed] - boot[floor,fixed]))

# The blocks of the report, each after its name. Resident memory moves in 4 KiB pages, and the kernel lays the vector
# out with some slack: 64 KiB over the vector is still no growth of argop's own.
cat >"$work/blocks" <<EOF
<!-- generated: measured -->
Measured by \`bench/run.sh$( ((quick)) && echo ' --quick')\` on $(date -u +%Y-%m-%d), $(nproc) cores,
$(uname -sr).
<!-- generated: instructions -->
$(table ins "" one "$many" big env)
<!-- generated: startup -->
| linked as | argop | floor | argop - floor | argop / printf |
|---|---:|---:|---:|---:|
| the C library and libgcc's unwinder shared, libstdc++ linked in: the .deb's and the RPM's | $(way release) |
| libstdc++ shared too (ARGOP_SHARED_CXX_RUNTIME) | $(way shared) |
| static (-static), no PIE | $(way fixed) |
| static PIE, full RELRO, non-executable stack | $(way static_pie) |
| the same, with packed relative relocations: the tarball's | $(way packed) |
<!-- generated: hardening -->
| build | start-up, 1 argument | one more report line |
|---|---:|---:|
| without the compile hardening | ${ins[unhardened,one]} | $(per_line unhardened) |
| release, hardened | ${ins[argop,one]} | $(per_line argop) |
<!-- generated: wall -->
$(table ms 1 one "$many" big)
<!-- generated: memory -->
$(table rss "" one "$many" big)
<!-- generated: sweep -->
| arguments | argop | printf | floor |
|---:|---:|---:|---:|
$(sed 's/ / | /g; s/.*/| & |/' "$work/sweep.dat")

Cost of one more report line, from ${sweep[0]} to $many arguments: argop $(per_line argop),
printf $(per_line printf), floor $(per_line floor) instructions.
<!-- generated: targets -->
| target | measured | |
|---|---|---|
| start-up at most 2.5 times the floor, the caller's environment | $start_env times | $(verdict "$start_env <= 2.5") |
| start-up at most 2.5 times the floor, an empty environment | $start times | $(verdict "$start <= 2.5") |
| start-up below printf, the caller's environment | ${ins[argop,env]} against ${ins[printf,env]} | \
$(verdict "${ins[argop,env]} < ${ins[printf,env]}") |
| start-up below printf, an empty environment | ${ins[argop,one]} against ${ins[printf,one]} | \
$(verdict "${ins[argop,one]} < ${ins[printf,one]}") |
| cost per line at most half of printf's | $line of printf's | $(verdict "$line <= 0.5") |
| peak memory grows no more than the argument vector | +$growth KiB for ${label[$many]}, whose vector (strings and \
pointers) takes about $vector KiB; printf grows by $((rss[printf,$many] - rss[printf,one])) KiB | \
$(verdict "$growth <= $vector + 64") |
<!-- generated: gap -->
| argop's start-up over the floor's | instructions |
|---|---:|
| in all (the .deb's and the RPM's program, empty environment) | $gap |
| the gap linked static without PIE: libstdc++'s stream initialisation | $init |
| the rest: the dynamic loader's, relocating the C++ library's data and loading libgcc_s | $((gap - init)) |
EOF

# The hand-written report with its blocks filled in; a block that it names and the script did not make is an error.
awk '
    NR == FNR && /^<!-- generated: / { name = $3; next }
    NR == FNR { block[name] = block[name] $0 "\n"; next }
    /^<!-- end -->$/ { skip = 0 }
    !skip { print }
    /^<!-- generated: [a-z]+ -->$/ && !($3 in block) { print "bench/run.sh: no block " $3 >"/dev/stderr"; exit 1 }
    /^<!-- generated: [a-z]+ -->$/ { printf "%s", block[$3]; skip = 1 }' "$work/blocks" "$root/docs/performance.md" \
    >"$work/performance.md"
mv "$work/performance.md" "$out/performance.md"
echo "wrote $out/performance.md and $out/performance.svg" >&2
