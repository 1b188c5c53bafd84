#!/bin/sh
# The demo platform's stand-in installer: it only records the arguments it was started with.
printf '%s\n' "$*" >> "${ZEM_DEMO_INSTALLER_LOG:-${TMPDIR:-/tmp}/zem-demo-installer.log}"
