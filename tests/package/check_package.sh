#!/usr/bin/env bash
# Builds the Debian package of a built tree with cpack and checks what it holds:
# its control fields (name, version, computed dependencies) and its file list.
# Usage: check_package.sh CPACK CPACK_CONFIG OUTPUT_DIR VERSION
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 CPACK CPACK_CONFIG OUTPUT_DIR VERSION" >&2
  exit 2
fi
cpack=$1 config=$2 out=$3 version=$4

rm -rf "$out"
mkdir -p "$out"
"$cpack" -G DEB --config "$config" -B "$out"

. "$(dirname "$0")/../support/failures.sh"

shopt -s nullglob
debs=("$out"/*.deb)
shopt -u nullglob
arch=$(dpkg --print-architecture)
expected="$out/kelvane_${version}_${arch}.deb"
if [ ${#debs[@]} -ne 1 ] || [ "${debs[0]}" != "$expected" ]; then
  echo "FAIL: expected exactly $expected, cpack wrote: ${debs[*]:-nothing}" >&2
  exit 1
fi
deb=${debs[0]}

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kelvane ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = graphics ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"

depends=$(field Depends)
echo "Depends: $depends"
# Package names only: split alternatives and entries, drop version constraints.
# (Searches below read here-strings, not pipes: `grep -q` leaving a pipe early
# would make its writer fail under pipefail and turn a match into a miss.)
depnames=$(tr ',|' '\n\n' <<<"$depends" | sed -e 's/(.*)//' -e 's/[[:space:]]//g' -e '/^$/d')
for lib in libc6 libstdc++6 libjpeg62-turbo libspng0 libwebp7 libwebpdemux2 libwebpmux3 libgif7 libtiff6 libheif1 liblcms2-2 libqt6core6 libqt6gui6 libqt6widgets6; do
  grep -qxF "$lib" <<<"$depnames" || fail "Depends does not name $lib"
done
for name in $depnames; do
  case $name in
    *-dev | *-dev:*) fail "Depends names the development package $name" ;;
  esac
done

# File list: the last column of `dpkg-deb -c`, symbolic links cut at " -> ".
listing=$(dpkg-deb -c "$deb")
files=$(sed -e 's/ -> .*//' -e 's/^.* \(\.\/.*\)$/\1/' <<<"$listing")
has() { grep -qE "$1" <<<"$files"; }

for pattern in \
    '^\./usr/bin/kelvane$' \
    '^\./usr/bin/kelvane-batch$' \
    '^\./usr/share/applications/[^/]+\.desktop$' \
    '^\./usr/share/kio/servicemenus/kelvane-resize\.desktop$' \
    '^\./usr/share/nemo/actions/kelvane-resize\.nemo_action$' \
    '^\./usr/share/icons/hicolor/scalable/apps/kelvane\.svg$' \
    '^\./usr/share/icons/hicolor/256x256/apps/kelvane\.png$' \
    '^\./usr/share/man/man1/kelvane\.1\.gz$' \
    '^\./usr/share/man/man1/kelvane-batch\.1\.gz$' \
    '^\./usr/share/bash-completion/completions/kelvane-batch$' \
    '^\./usr/share/metainfo/[^/]+\.xml$' \
    '^\./usr/share/doc/kelvane/copyright$'; do
  has "$pattern" || fail "the package lacks a file matching $pattern"
done

for pattern in \
    '/include/' \
    '\.a$' \
    '/cmake/' \
    '/pkgconfig/' \
    '(^|/)[^/]*(test|bench|gtest|gmock|fuzz)[^/]*$'; do
  if has "$pattern"; then
    fail "the package holds files it should not ($pattern):"
    grep -E "$pattern" <<<"$files" | sed 's/^/  /' >&2
  fi
done
# Only the two programs belong in bin, and nothing lies outside /usr.
programs=$(grep -E '^\./usr/bin/[^/]+$' <<<"$files" | sort | tr '\n' ' ' || true)
[ "$programs" = "./usr/bin/kelvane ./usr/bin/kelvane-batch " ] || fail "bin holds: $programs"
outside=$(grep -vE '^\./(usr(/.*)?)?$' <<<"$files" | tr '\n' ' ' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

# The programs are stripped of their symbol tables, as Debian ships them.
tree="$out/contents"
dpkg-deb -x "$deb" "$tree"
# Dolphin (KF6) takes a service menu only when it is executable.
menu=$tree/usr/share/kio/servicemenus/kelvane-resize.desktop
[ ! -f "$menu" ] || [ -x "$menu" ] || fail "the Dolphin service menu is not executable"
for program in kelvane kelvane-batch; do
  if [ -f "$tree/usr/bin/$program" ]; then
    [ -x "$tree/usr/bin/$program" ] || fail "$program is not executable"
    sections=$(readelf -S -W "$tree/usr/bin/$program")
    if grep -qE '\.(symtab|debug_[a-z]+)\b' <<<"$sections"; then
      fail "$program is not stripped"
    fi
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of $deb failed" >&2
  echo "Contents:" >&2
  sed 's/^/  /' <<<"$files" >&2
  exit 1
fi
echo "$deb: all checks passed"
