#!/usr/bin/env bash
# Regenerates the whole content into a temporary folder and compares it, file by file, with what
# is committed in content/: any generated file that differs, or that the tree lacks, fails the
# check. Exits 77 (a skipped test) when a generator's tool is not installed.
# Run from anywhere: tools/check_content.sh
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
for tool in python3 rsvg-convert espeak-ng sox; do
  if ! command -v "$tool" > /dev/null; then
    echo "skipped: $tool is not installed (tools/install-deps.sh installs it)"
    exit 77
  fi
done

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
CONTENT_DIR="$out" "$root/tools/make_content.sh" > "$out.log" 2>&1 || { cat "$out.log"; rm -f "$out.log"; exit 1; }
rm -f "$out.log"

failed=0
checked=0
while IFS= read -r -d '' file; do
  rel="${file#"$out"/}"
  checked=$((checked + 1))
  if [ ! -f "$root/content/$rel" ]; then
    echo "not committed: content/$rel"
    failed=1
  elif ! cmp -s "$file" "$root/content/$rel"; then
    echo "differs from a fresh run: content/$rel"
    failed=1
  fi
done < <(find "$out" -type f -print0)

if [ "$failed" -ne 0 ]; then
  echo "the committed content is not what the generators write; run tools/make_content.sh and commit"
  exit 1
fi
echo "all $checked generated files match"
