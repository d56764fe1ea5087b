#!/usr/bin/env bash
# Benchmarks argop against coreutils printf and the floor (one write(2)): instructions, wall time, peak memory.
#
# Usage: bench/run.sh [--quick] [--out DIR]
#   --quick   small sizes and few runs, to check that the script works: figures
#             only, no verdicts on the targets
#   --out     where performance.md and performance.svg go (default: docs)
# Needs valgrind, hyperfine, gnuplot, GNU time (/usr/bin/time) and a C compiler.
# The prose of performance.md is written by hand; the script fills in the
# blocks between "<!-- generated: NAME -->" and "<!-- end -->".
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
quick=0
out="$root/docs"
while (($#)); do
    case $1 in
    --quick) quick=1 ;;
    --out) out=$2; shift ;;
    *) echo "usage: bench/run.sh [--quick] [--out DIR]" >&2; exit 2 ;;
    esac
    shift
done
for tool in valgrind hyperfine gnuplot /usr/bin/time cmake; do
    command -v "$tool" >/dev/null || { echo "bench/run.sh: $tool is missing" >&2; exit 1; }
done
mkdir -p "$out"

cd "$root"
# argop as the release preset builds it, with the benchmark's other programs
# built from the same targets and flags (bench/CMakeLists.txt), in folders
# of the benchmark's own: the user's build/release stays as it is, and no
# GoogleTest is needed; nor is a maintainer, as no release file is made or
# checked. The second build leaves out the compile hardening, to show what
# it costs.
bench_build() { # DIR CMAKE-ARGS...
    local dir=$1
    shift
    cmake --preset release -B "$dir" -DBUILD_TESTING=OFF -DARGOP_RELEASE_CHECKS=OFF "$@" >/dev/null
    cmake --build "$dir" >/dev/null
}
bench_build build/bench -DARGOP_BENCH=ON
bench_build build/bench-unhardened -DARGOP_HARDENING=OFF
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
programs=$root/build/bench/bench
argop="$root/build/bench/argop"
unhardened="$root/build/bench-unhardened/argop"
printf_bin=/usr/bin/printf
floor="$programs/floor"
format='%s:\toperation\n'
tools=(argop printf floor)

if ((quick)); then
    many=1000 big_count=2 sweep=(1 10 100 1000) runs_small=5 runs_large=3
else
    # 15 arguments of 131,000 bytes: 1.97 MB, just under the 2 MiB that
    # Linux allows for the argument vector and the environment together.
    many=100000 big_count=15 sweep=(1 10 100 1000 10000 100000) runs_small=300 runs_large=40
fi

# Workloads: files that hold one argument per line.
args_file() { # NAME: the file of workload NAME
    echo "$work/$1.args"
}
numbered() { # COUNT NAME
    seq "$1" | sed 's/^/arg/' >"$(args_file "$2")"
}
echo alpha >"$(args_file one)"
numbered "$many" many
head -c 131000 /dev/zero | tr '\0' x >"$work/long"
for ((i = 0; i < big_count; i++)); do cat "$work/long"; echo; done >"$(args_file big)"
for n in "${sweep[@]}"; do numbered "$n" "n$n"; done
workloads=(one many big)
declare -A label=(
    [one]="1 argument"
    [many]="$many short arguments"
    [big]="$big_count arguments of 131,000 bytes ($((big_count * 131001)) bytes)"
)

# Sets cmd to TOOL's command line for the arguments in FILE.
command_for() { # TOOL FILE
    local -a args
    mapfile -t args <"$2"
    case $1 in
    argop) cmd=("$argop" "${args[@]}") ;;
    unhardened) cmd=("$unhardened" "${args[@]}") ;;
    printf) cmd=("$printf_bin" "$format" "${args[@]}") ;;
    floor) cmd=("$floor" "${args[@]}") ;;
    esac
}

# Instructions are counted, not timed: the same binary on the same input
# gives the same figure on a busy machine. env -i keeps the environment,
# which every program's start-up walks, empty and so the same for every
# run; inherit=1 keeps the caller's instead, as a user runs the program.
inherit=0
instructions() { # TOOL FILE
    command_for "$1" "$2"
    local -a clean=(env -i)
    ((inherit)) && clean=()
    "${clean[@]}" valgrind --tool=callgrind --callgrind-out-file=/dev/null "${cmd[@]}" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

# Instructions for one run of a binary with one argument, empty environment.
startup() { # BINARY
    env -i valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" alpha 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

peak_kib() { # TOOL FILE
    command_for "$1" "$2"
    env -i /usr/bin/time -v "${cmd[@]}" 2>&1 >/dev/null |
        sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p'
}

# hyperfine takes each command as one string, and Linux caps one argument
# at 128 KiB: large vectors go through with-args, which reads them from a
# file and execs the program. Its own cost is measured as "harness".
median_ms() { # TOOL WORKLOAD RUNS
    local prog
    case $1 in
    argop) prog="$argop" ;;
    printf) prog="$printf_bin '$format'" ;;
    floor) prog="$floor" ;;
    harness) prog="$floor" ;;
    esac
    local file
    file=$(args_file "$2")
    [[ $1 == harness ]] && file="$work/empty.args" && : >"$file"
    local command="$programs/with_args $file $prog"
    [[ $2 == one && $1 != harness ]] && command="$prog alpha"
    hyperfine -N --warmup 3 --runs "$3" --export-csv "$work/h.csv" "$command" >/dev/null 2>&1
    awk -F, 'NR == 2 { printf "%.3f", $4 * 1000 }' "$work/h.csv"
}

ratio() { # A B
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

# Prints the table of FIGURES[TOOL,WORKLOAD] for the workloads named, with
# argop's ratios to printf and to the floor; HARNESS=1 adds that column.
table() { # FIGURES HARNESS WORKLOAD...
    local -n fig=$1
    local harness=$2
    shift 2
    local head="| workload | argop | printf | floor |" rule="|---|---:|---:|---:|"
    ((harness)) && head+=" harness |" && rule+="---:|"
    echo "$head argop / printf | argop / floor |"
    echo "$rule---:|---:|"
    local w row
    for w; do
        row="| ${label[$w]} | ${fig[argop,$w]} | ${fig[printf,$w]} | ${fig[floor,$w]} |"
        ((harness)) && row+=" ${fig[harness,$w]:-} |"
        echo "$row $(ratio "${fig[argop,$w]}" "${fig[printf,$w]}") | $(ratio "${fig[argop,$w]}" "${fig[floor,$w]}") |"
    done
}

declare -A ins ms rss
for w in "${workloads[@]}"; do
    for t in "${tools[@]}"; do
        echo "measuring $t on ${label[$w]}" >&2
        ins[$t,$w]=$(instructions "$t" "$(args_file "$w")")
        rss[$t,$w]=$(peak_kib "$t" "$(args_file "$w")")
        runs=$runs_large
        [[ $w == one ]] && runs=$runs_small
        ms[$t,$w]=$(median_ms "$t" "$w" "$runs")
    done
    if [[ $w != one ]]; then
        ms[harness,$w]=$(median_ms harness "$w" "$runs_large")
    fi
done

# argop and the floor linked each way: the release's two programs (the
# packages' and the tarball's), the fully shared one, and older ways.
declare -A boot
for variant in fixed static_pie; do
    boot[argop,$variant]=$(startup "$programs/argop_$variant")
    boot[floor,$variant]=$(startup "$programs/floor_$variant")
done
boot[argop,packed]=$(startup "$root/build/bench/static/argop")
boot[floor,packed]=$(startup "$programs/floor_packed")
boot[argop,release]=${ins[argop,one]}
boot[floor,release]=${ins[floor,one]}
boot[argop,shared]=$(startup "$programs/argop_shared")
boot[floor,shared]=${ins[floor,one]}

inherit=1
for t in "${tools[@]}"; do
    ins[$t,env]=$(instructions "$t" "$(args_file one)")
done
inherit=0
env_bytes=$(env | wc -c)

: >"$work/sweep.dat"
declare -A swp
for n in "${sweep[@]}"; do
    echo "sweep: $n arguments" >&2
    line="$n"
    for t in "${tools[@]}"; do
        swp[$t,$n]=$(instructions "$t" "$(args_file "n$n")")
        line+=" ${swp[$t,$n]}"
    done
    echo "$line" >>"$work/sweep.dat"
done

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
plot "$work/sweep.dat" using 1:2 with linespoints title "argop", \
     "$work/sweep.dat" using 1:3 with linespoints title "printf", \
     "$work/sweep.dat" using 1:4 with linespoints title "floor (one write)"
EOF

first=${sweep[0]}
last=${sweep[-1]}
for n in "$first" "$last"; do
    swp[unhardened,$n]=$(instructions unhardened "$(args_file "n$n")")
done
boot[unhardened]=$(startup "$unhardened")
per_line() { # TOOL
    awk -v a="${swp[$1,$first]}" -v b="${swp[$1,$last]}" -v n="$((last - first))" \
        'BEGIN { printf "%.0f", (b - a) / n }'
}
argv_kib=$(( ($(wc -c <"$(args_file many)") + 8 * many) / 1024 ))

# The generated blocks, one file each.
blocks=$work/blocks
mkdir -p "$blocks"

{
    echo "Measured by \`bench/run.sh$( ((quick)) && echo ' --quick')\` on $(date -u +%Y-%m-%d), $(nproc) cores,"
    echo "$(uname -sr)."
} >"$blocks/measured"

label[env]="1 argument, the caller's environment ($env_bytes bytes)"
table ins 0 "${workloads[@]}" env >"$blocks/instructions"

{
    echo "| linked as | argop | floor | argop - floor | argop / printf |"
    echo "|---|---:|---:|---:|---:|"
    declare -A how=(
        [release]="the C library and libgcc's unwinder shared, libstdc++ linked in: the .deb's and the RPM's"
        [shared]="libstdc++ shared too (ARGOP_SHARED_CXX_RUNTIME)"
        [fixed]="static (-static), no PIE"
        [static_pie]="static PIE, full RELRO, non-executable stack"
        [packed]="the same, with packed relative relocations: the tarball's"
    )
    for variant in release shared fixed static_pie packed; do
        echo "| ${how[$variant]} | ${boot[argop,$variant]} | ${boot[floor,$variant]} | $((boot[argop,$variant] - boot[floor,$variant])) | $(ratio "${boot[argop,$variant]}" "${ins[printf,one]}") |"
    done
} >"$blocks/startup"

{
    echo "| build | start-up, 1 argument | one more report line |"
    echo "|---|---:|---:|"
    echo "| without the compile hardening | ${boot[unhardened]} | $(per_line unhardened) |"
    echo "| release, hardened | ${ins[argop,one]} | $(per_line argop) |"
} >"$blocks/hardening"

table ms 1 "${workloads[@]}" >"$blocks/wall"
table rss 0 "${workloads[@]}" >"$blocks/memory"

{
    echo "| arguments | argop | printf | floor |"
    echo "|---:|---:|---:|---:|"
    for n in "${sweep[@]}"; do
        echo "| $n | ${swp[argop,$n]} | ${swp[printf,$n]} | ${swp[floor,$n]} |"
    done
    echo
    echo "Cost of one more report line, from $first to $last arguments: argop $(per_line argop),"
    echo "printf $(per_line printf), floor $(per_line floor) instructions."
} >"$blocks/sweep"

{
    start=$(ratio "${ins[argop,one]}" "${ins[floor,one]}")
    start_env=$(ratio "${ins[argop,env]}" "${ins[floor,env]}")
    line=$(ratio "$(per_line argop)" "$(per_line printf)")
    growth=$((rss[argop,many] - rss[argop,one]))
    verdict() { awk -v c="$1" 'BEGIN { print (c ? "met" : "not met") }'; }
    # A quick run's sizes are too small for its figures to judge a target.
    row() { # TARGET MEASURED CONDITION
        if ((quick)); then
            echo "| $1 | $2 |"
        else
            echo "| $1 | $2 | $(verdict "$3") |"
        fi
    }
    if ((quick)); then
        echo "| target | measured |"
        echo "|---|---|"
    else
        echo "| target | measured | |"
        echo "|---|---|---|"
    fi
    row "start-up at most 2.5 times the floor, the caller's environment" "${start_env} times" \
        "$(awk -v r="$start_env" 'BEGIN { print r <= 2.5 }')"
    row "start-up at most 2.5 times the floor, an empty environment" "${start} times" \
        "$(awk -v r="$start" 'BEGIN { print r <= 2.5 }')"
    row "start-up below printf, the caller's environment" "${ins[argop,env]} against ${ins[printf,env]}" \
        "$((ins[argop,env] < ins[printf,env]))"
    row "start-up below printf, an empty environment" "${ins[argop,one]} against ${ins[printf,one]}" \
        "$((ins[argop,one] < ins[printf,one]))"
    row "cost per line at most half of printf's" "${line} of printf's" \
        "$(awk -v r="$line" 'BEGIN { print r <= 0.5 }')"
    # Resident memory moves in 4 KiB pages, and the kernel lays the vector out
    # with some slack: 64 KiB over the vector is still no growth of argop's own.
    row "peak memory grows no more than the argument vector" \
        "+${growth} KiB for ${label[many]}, whose vector (strings and pointers) takes about ${argv_kib} KiB; printf grows by $((rss[printf,many] - rss[printf,one])) KiB" \
        "$((growth <= argv_kib + 64))"
    if ((quick)); then
        echo
        echo "A quick run: the sizes are small and the runs few, so no target is judged here."
    fi
} >"$blocks/targets"

{
    gap=$((ins[argop,one] - ins[floor,one]))
    init=$((boot[argop,fixed] - boot[floor,fixed]))
    echo "| argop's start-up over the floor's | instructions |"
    echo "|---|---:|"
    echo "| in all (the .deb's and the RPM's program, empty environment) | $gap |"
    echo "| the gap linked static without PIE: libstdc++'s stream initialisation | $init |"
    echo "| the rest: the dynamic loader's, relocating the C++ library's data and loading libgcc_s | $((gap - init)) |"
} >"$blocks/gap"

# The hand-written report with its blocks filled in; a block that the
# report names and the script did not make is an error.
report=$root/docs/performance.md
for name in $(sed -n 's/^<!-- generated: \([a-z]*\) -->$/\1/p' "$report"); do
    [[ -f $blocks/$name ]] || { echo "bench/run.sh: $report names a block \"$name\" that it does not make" >&2; exit 1; }
done
awk -v dir="$blocks" '
    /^<!-- generated: [a-z]+ -->$/ {
        print
        file = dir "/" $3
        while ((getline line < file) > 0) print line
        close(file)
        skip = 1
        next
    }
    /^<!-- end -->$/ { skip = 0 }
    !skip' "$report" >"$work/performance.md"
mv "$work/performance.md" "$out/performance.md"

echo "wrote $out/performance.md and $out/performance.svg" >&2
