#!/usr/bin/env bash
# Counts the instructions of the stream's text processing for a reply fed a
# character a call, in this tree and in an earlier one, side by side in one
# run: a git worktree of the earlier tree under build/stream-cost/EARLIER/, the
# meter of this folder built against each tree (Release), each language's
# generated model written by each tree, then every reply run under
# callgrind RUNS times, the trees taking turns. Prints the median count per
# reply and tree, this tree's against the earlier one's, and 4 kB against
# 2 kB (a stream whose cost grows with its length alone doubles). Not run by
# CI.
#   bash tools/stream_cost/measure.sh [EARLIER, 0afb7e5] [RUNS, 3] [LANGUAGES, "en de fr ko"] [BYTES, "2048 4096"]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
earlier=${1:-0afb7e5}
runs=${2:-3}
languages=${3:-en de fr ko}
sizes=${4:-2048 4096}
work="$root/build/stream-cost/$earlier"
mkdir -p "$work"
old="$work/tree"
[ -d "$old" ] || git -C "$root" worktree add --detach "$old" "$earlier" >/dev/null
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
for side in old new; do
  tree=$old
  [ "$side" = new ] && tree=$root
  cmake -S "$here" -B "$work/build-$side" -DTREE="$tree" -DNEW_TREE="$root" -DCMAKE_BUILD_TYPE=Release \
    "${launcher[@]}" >/dev/null
  cmake --build "$work/build-$side" -j "${SX_JOBS:-3}" --target stream_text_cost >/dev/null
  for language in $languages; do
    "$work/build-$side/stream_text_cost" model "$language" "$work/$side-$language.sx"
  done
done

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
results="$work/results.txt"
: >"$results"
# One callgrind run per line, SX_JOBS at a time (instruction counts do not
# depend on the machine's load).
for run in $(seq "$runs"); do
  for language in $languages; do
    for bytes in $sizes; do
      for side in old new; do
        echo "$side $language $bytes $run"
      done
    done
  done
done | xargs -P "${SX_JOBS:-3}" -L 1 bash -c '
  out="$0/callgrind.$1.$2.$3.$4"
  line=$(valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out" \
    "$0/build-$1/stream_text_cost" run "$0/$1-$2.sx" "$2" "$3" 2>/dev/null)
  echo "$1 $2 $3 $4 $(awk "/^totals:/ {print \$2}" "$out") $line" >>"$0/results.txt"
  rm -f "$out"' "$work"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$results" "$earlier" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
counts, shape = {}, {}
for r in rows:
    counts.setdefault((r[0], r[1], int(r[2])), []).append(int(r[4]))
    shape[(r[1], int(r[2]))] = (r[7], r[9])  # bytes, calls of the text
median = {k: statistics.median(v) for k, v in counts.items()}
print(f"{'lang':5} {'asked':>6} {'bytes':>6} {'calls':>6} {sys.argv[2] + ' Ir':>15} {'this tree Ir':>15} {'this/old':>9}")
for (lang, size), (b, c) in sorted(shape.items()):
    o, n = median[("old", lang, size)], median[("new", lang, size)]
    print(f"{lang:5} {size:6} {b:>6} {c:>6} {o:15,.0f} {n:15,.0f} {n / o:9.3f}")
sizes = sorted({s for (_, s) in shape})
if len(sizes) == 2:
    print(f"growth {sizes[1]} / {sizes[0]} (Ir per byte, the longer text against the shorter):")
    for lang in sorted({l for (l, _) in shape}):
        for side in ("old", "new"):
            per = [median[(side, lang, s)] / int(shape[(lang, s)][0]) for s in sizes]
            print(f"  {lang} {side}: {per[1] / per[0]:.3f}")
PY
