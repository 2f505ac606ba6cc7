#!/usr/bin/env bash
# Prints every test that a CTest run skipped, with the reason the test gave (its first line of output,
# or for a GoogleTest case the message after "Skipped"): skipped-tests.sh JUNIT_FILE, the file that
# `ctest --output-junit` wrote.
set -euo pipefail
awk '
  function unescape(text) {
    gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&quot;/, "\"", text); gsub(/&apos;/, "'\''", text)
    gsub(/&amp;/, "\\&", text)
    return text
  }
  /<testcase / {
    name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
    skipped = 0; output = 0; reason = ""; first = ""; after = 0
  }
  /<skipped/ { skipped = 1 }
  /<system-out>/ { output = 1; sub(/.*<system-out>/, "") }
  output {
    line = $0
    if (line ~ /<\/system-out>/) { sub(/<\/system-out>.*/, "", line); output = 0 }
    if (after && reason == "" && line != "") reason = line
    after = (line ~ /: Skipped$/)
    if (first == "" && line != "" && line !~ /^(Running main|Note: Google Test filter|\[)/) first = line
  }
  /<\/testcase>/ && skipped {
    printf "skipped: %s: %s\n", unescape(name), unescape(reason != "" ? reason : first)
    count++
  }
  END { if (count) printf "%d tests skipped, each with its reason above\n", count }
' "$1"
