#!/usr/bin/env bash
# compare_costs.sh: compares what a costing run wrote in two company
# databases, table by table, so that two builds can be shown to give the same
# results on copies of one month.
#
# usage: bench/compare_costs.sh [--rows N] FILE_A FILE_B [TABLE ...]
#   FILE_A, FILE_B  company databases (read only, never changed)
#   TABLE           the tables to compare (default: every table the costing
#                   writes: INVLA INVLB INVLC INVLF INVLG INVLH INVLJ INVLM
#                   INVLN INVLP INVMB INVMC INVML INVTA INVTB INVTL INVTM)
#   --rows N        how many differing rows to show per table (default 10)
#
# Every column but the audit dates (CREATE_DATE, MODI_DATE) is compared, the
# rows sorted by the table's key and then by every other column (so a table
# without a key, or with equal keys, still sorts the same way on both sides).
# Values are compared exactly: each is written with SQLite's quote(), which
# writes a number so that it reads back as the same double, and a text with
# every blank it holds. The table's columns and key are read from FILE_A's
# schema; FILE_B must have the same columns.
#
# Prints per table "same (N rows)" or "DIFFERENT" with the row counts and the
# first differing rows ("< " FILE_A only, "> " FILE_B only; each row is its
# key and columns as "COLUMN=value" joined by " | "). Exit status: 0 when
# every table is the same, 1 when one differs (or is missing on one side), 2
# for a usage error or a file that cannot be read.
#
# Example (the old and the new build costing copies of one generated month):
#   cp month.db a.db; cp month.db b.db
#   old/bin/mcost-costmonth a.db --element --no-log
#   new/bin/mcost-costmonth b.db --element --no-log
#   bench/compare_costs.sh a.db b.db
#
# Needs the sqlite3 command-line program (scripts/setup installs it).
set -euo pipefail

rows=10
files=()
tables=()
while (($# > 0)); do
  case "$1" in
    --rows)
      [[ $# -ge 2 && "$2" =~ ^[0-9]+$ ]] || { echo "compare_costs: --rows needs a number" >&2; exit 2; }
      rows=$2
      shift 2
      ;;
    -h | --help)
      sed -n '2,30p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      if ((${#files[@]} < 2)); then files+=("$1"); else tables+=("$1"); fi
      shift
      ;;
  esac
done
if ((${#files[@]} != 2)); then
  echo "usage: compare_costs.sh [--rows N] FILE_A FILE_B [TABLE ...]" >&2
  exit 2
fi
if ((${#tables[@]} == 0)); then
  tables=(INVLA INVLB INVLC INVLF INVLG INVLH INVLJ INVLM INVLN INVLP INVMB INVMC INVML INVTA INVTB INVTL INVTM)
fi
command -v sqlite3 >/dev/null || { echo "compare_costs: the sqlite3 program is not installed (scripts/setup)" >&2; exit 2; }

a=${files[0]}
b=${files[1]}
for f in "$a" "$b"; do
  [[ -f "$f" && -r "$f" ]] || { echo "compare_costs: cannot read the file '$f'" >&2; exit 2; }
  if ! sqlite3 -readonly -batch "$f" "SELECT count(*) FROM sqlite_schema" >/dev/null 2>&1; then
    echo "compare_costs: '$f' is not a database that can be read" >&2
    exit 2
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# query FILE SQL: the rows SQL gives on FILE; a failure names the file and stops.
query() {
  local out
  if ! out=$(sqlite3 -readonly -batch -noheader -list "$1" "$2" 2>&1); then
    echo "compare_costs: on '$1': $out" >&2
    echo "  statement: $2" >&2
    exit 2
  fi
  printf '%s' "$out"
}

# columns FILE TABLE: the compared columns, one a line: the key's columns in
# key order, then the others in table order.
columns() {
  query "$1" "SELECT name FROM pragma_table_info('$2')
              WHERE name NOT IN ('CREATE_DATE', 'MODI_DATE')
              ORDER BY CASE WHEN pk > 0 THEN 0 ELSE 1 END, pk, cid"
}

# dump FILE TABLE OUT COLUMNS...: the table's rows into OUT, one line a row,
# sorted (written by sqlite3 straight into OUT: a month has a million rows).
dump() {
  local file=$1 table=$2 out=$3
  shift 3
  local select="" order="" c
  for c in "$@"; do
    select+="${select:+ || ' | ' || }'$c=' || quote(\"$c\")"
    order+="${order:+, }\"$c\""
  done
  # A line feed inside a text would split a row: quote() keeps it, so it is
  # written as the two characters \n instead.
  local sql="SELECT replace($select, char(10), '\\n') FROM \"$table\" ORDER BY $order"
  if ! sqlite3 -readonly -batch -noheader -list "$file" "$sql" >"$out" 2>"$out.err"; then
    echo "compare_costs: on '$file': $(cat "$out.err")" >&2
    echo "  statement: $sql" >&2
    exit 2
  fi
}

different=0
for t in "${tables[@]}"; do
  [[ "$t" =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]] || { echo "compare_costs: '$t' is not a table name" >&2; exit 2; }
  cols_a=$(columns "$a" "$t")
  cols_b=$(columns "$b" "$t")
  if [[ -z "$cols_a" || -z "$cols_b" ]]; then
    [[ -z "$cols_a" ]] && where=$a || where=$b
    printf '%-6s DIFFERENT: no table %s in %s\n' "$t" "$t" "$where"
    different=1
    continue
  fi
  if [[ "$(sort <<<"$cols_a")" != "$(sort <<<"$cols_b")" ]]; then
    printf '%-6s DIFFERENT: the columns differ: %s has %s; %s has %s\n' "$t" "$a" "$(tr '\n' ' ' <<<"$cols_a")" \
      "$b" "$(tr '\n' ' ' <<<"$cols_b")"
    different=1
    continue
  fi
  mapfile -t cols <<<"$cols_a"
  dump "$a" "$t" "$work/a" "${cols[@]}"
  dump "$b" "$t" "$work/b" "${cols[@]}"
  count_a=$(grep -c '' "$work/a" || true)
  count_b=$(grep -c '' "$work/b" || true)
  if cmp -s "$work/a" "$work/b"; then
    printf '%-6s same (%s rows)\n' "$t" "$count_a"
    continue
  fi
  different=1
  printf '%-6s DIFFERENT (%s rows in %s, %s rows in %s); the first differing rows:\n' "$t" "$count_a" "$a" \
    "$count_b" "$b"
  # The rows that are in one file only, in key order, at most --rows of each side.
  diff "$work/a" "$work/b" | grep '^[<>]' | awk -v n="$rows" '
    /^</ { if (a++ < n) print "  " $0; next }
    /^>/ { if (b++ < n) print "  " $0 }' || true
done
exit "$different"
