#!/usr/bin/env bash
# links_no_toolkit.sh PROGRAM...: fails when one of the programs needs a library of the GUI toolkit or of X.
status=0
for program; do
  if readelf -d "$program" | grep -E 'NEEDED.*\[lib(Qt|X11|xcb)'; then
    echo "^ $program links the toolkit"
    status=1
  fi
done
exit $status
