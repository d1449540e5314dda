#!/bin/sh
# Checks the built program file from outside: a 64-bit GUI program that exports the two
# linked-in plugin entries, binds the engine and the six plugin libraries at load time and
# carries resources.   check_program_file.sh OBJDUMP PROGRAM
objdump=$1
program=$2
failed=0
headers=$("$objdump" -p "$program") || { echo "FAIL: objdump cannot read $program"; exit 1; }

expect() {
  if printf '%s\n' "$headers" | grep -Eq "$1"; then
    echo "ok: $2"
  else
    echo "FAIL: $2 (no match for: $1)"
    failed=1
  fi
}

expect 'file format pei-x86-64' 'PE32+ for x86-64'
expect '^Magic[[:space:]]+020b' 'optional header of PE32+'
expect '^Subsystem[[:space:]]+00000002' 'Windows GUI subsystem'
expect '\][[:space:]]+CoreAppPluginRegisterWithRegistrar$' 'exports CoreAppPluginRegisterWithRegistrar'
expect '\][[:space:]]+DocumentDatabasePluginRegisterWithRegistrar$' 'exports DocumentDatabasePluginRegisterWithRegistrar'
for library in engine web_page_window_plugin video_libraries_plugin video_output_plugin \
    permissions_plugin display_brightness_plugin link_opener_plugin; do
  expect "DLL Name: ${library}\.dll" "imports ${library}.dll"
done
# Resource types and names as "type:name" pairs, from objdump's resource directory listing.
resources=$(printf '%s\n' "$headers" | awk '
  /The .rsrc Resource Directory section/ { in_rsrc = 1 }
  in_rsrc && /^[0-9a-f]+   Entry: ID:/ { type = $4; sub(",", "", type) }
  in_rsrc && /^[0-9a-f]+     Entry: ID:/ { name = $4; sub(",", "", name); print type ":" name }')
expect_resource() {
  if printf '%s\n' "$resources" | grep -qx "$1"; then
    echo "ok: $2"
  else
    echo "FAIL: $2 (no resource $1)"
    failed=1
  fi
}
expect_resource '0x00000e:0x000065' 'icon group 101'
expect_resource '0x000010:0x000001' 'version block'
expect_resource '0x000018:0x000001' 'manifest'

[ "$failed" = 0 ] && echo "program file checks passed" || echo "program file checks failed"
exit "$failed"
