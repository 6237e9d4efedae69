#!/usr/bin/env bash
# The installation: cmake --install into a temporary prefix, the prefix moved elsewhere, and the
# installed tesk run from outside the build tree on copies of the examples. It must find the
# installed module by itself and report what the build tree's tesk reports.
# Usage: tesk_install_test.sh CMAKE BUILD-DIR EXAMPLES-DIR BUILD-TREE-TESK
cmake=$1
build=$2
examples=$3
build_tesk=$4
source "$(dirname "$0")/script_checks.sh"

"$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  exit 1
}
mv "$work/prefix" "$work/moved"
prefix=$work/moved
for f in bin/tesk lib/libvemo_tesk_2024.so lib/libvemoapi.so; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
readelf -d "$prefix/bin/tesk" | grep -q 'R.*PATH.*\[\$ORIGIN/\.\./lib\]' || fail "tesk: run path not \$ORIGIN/../lib"
readelf -d "$prefix/bin/tesk" "$prefix/lib/libvemo_tesk_2024.so" | grep -q "$build" && fail "the build tree is named in a run path"

mkdir "$work/elsewhere"
cp "$examples"/*.xml "$work/elsewhere/"
cd "$work/elsewhere" || exit 1
tesk=$prefix/bin/tesk
time=--reference-time=2024-03-01T12:00:00

"$tesk" validate "$time" tesk-2024-gueltig.xml >valid.out 2>valid.err
status=$?
[ "$status" -eq 0 ] || fail "valid: exit status $status: $(cat valid.err)"
"$tesk" validate "$time" tesk-2024-mit-befunden.xml >findings.out 2>&1
status=$?
[ "$status" -eq 1 ] || fail "findings: exit status $status"
"$build_tesk" validate "$time" tesk-2024-mit-befunden.xml >findings.build 2>&1
cmp -s findings.out findings.build || fail "findings differ from the build tree's: $(head -c 300 findings.out)"

"$tesk" --version >version.out 2>&1 || fail "--version: $(cat version.out)"
grep -qx "module: $prefix/lib/libvemo_tesk_2024.so" version.out || fail "--version: not the installed module: $(cat version.out)"

# --module still overrides; a module that cannot be loaded is named once.
"$tesk" validate --module "$build/src/libvemo_tesk_2024.so" tesk-2024-gueltig.xml >/dev/null 2>&1 ||
  fail "--module: the build tree's module is refused"
rm "$prefix/lib/libvemo_tesk_2024.so"
"$tesk" validate tesk-2024-gueltig.xml >missing.out 2>missing.err
status=$?
[ "$status" -eq 2 ] || fail "module removed: exit status $status"
[ "$(grep -o "libvemo_tesk_2024.so" missing.err | wc -l)" -eq 1 ] || fail "module removed: path not named once: $(cat missing.err)"

finish "install"
