#!/bin/sh
# Runs the game with the options help2man passes (--help, --version) and gives its usage in
# the form help2man reads as a synopsis: "Usage:" then one "or:" line per other form. The
# help's second, generic usage line is left out.
# Usage: help-for-man.sh BINARY OPTION
bin="$1"; shift
"$bin" "$@" | sed -e '1s/^usage: /Usage: /' -e '2,/^$/s/^       melonbowl /  or:  melonbowl /' \
  -e '/^Usage: melonbowl \[OPTIONS\]$/d'
