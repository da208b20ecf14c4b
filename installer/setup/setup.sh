#!/bin/sh
# setup: installs Norva Polling for the user who runs it, from the kit it lies in. The
# programs run on Qt 6 and a few libraries of the system, which the kit does not bring: on a
# PC that lacks a package of them, this says which, and the one apt-get line that installs
# them, where the program itself could only fail on a library it cannot load. The packages
# are listed in "libexec/norvapoll/packages" beside the program this starts.
kit=$(CDPATH='' cd -- "$(dirname -- "$0")/.." && pwd) || exit 1
here=$kit/libexec/norvapoll

# Only a PC with Debian's package tools can say what it lacks; elsewhere the program is
# started as it is.
if command -v dpkg-query >/dev/null 2>&1 && [ -r "$here/packages" ]; then
  missing=
  while read -r package; do
    case $package in '' | '#'*) continue ;; esac
    # One line an architecture the package is known for; installed for one of them will do.
    dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed || missing="$missing $package"
  done <"$here/packages"
  if [ -n "$missing" ]; then
    echo "setup: Norva Polling needs packages this PC does not have:$missing" >&2
    echo "Install them (as root, or ask your administrator), then run setup again:" >&2
    echo "  sudo apt-get install$missing" >&2
    exit 1
  fi
fi
exec "$here/setup" "$@"
