# Sourced by the dependency scripts (windows-deps.sh, web-deps.sh): fetches
# Debian's source packages with `apt-get source` and unpacks them with
# Debian's patches applied.
#
#   log_name=web-deps; . scripts/debian-sources.sh
#   fetch_debian_sources WORKDIR libogg libvorbis   # fills srcdir[PACKAGE]
#   # WORKDIR/versions.tmp gets one "PACKAGE VERSION" line per package (made anew each call)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# apt-get source needs deb-src entries. Where the machine has none, add ones
# derived from its own Debian entries (same URIs, suites, components and key)
# and refresh the lists.
ensure_deb_src() {
  if apt-get source --print-uris -qq libogg >/dev/null 2>&1 &&
     [ -n "$(apt-get source --print-uris -qq libogg 2>/dev/null)" ]; then
    return 0
  fi
  local codename out tmp
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  out=/etc/apt/sources.list.d/zentrova-deb-src.sources
  tmp=$(mktemp)
  # deb822 files: copy each stanza of type deb for this Debian release.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$out" ] || continue
    awk -v codename="$codename" '
      function flush() {
        if (types ~ /(^|[ \t])deb([ \t]|$)/ && uris ~ /debian/ && suites ~ codename) {
          print "Types: deb-src"; print "URIs:" uris; print "Suites:" suites
          print "Components:" comps; if (key != "") print "Signed-By:" key; print ""
        }
        types = uris = suites = comps = key = ""
      }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/      { sub(/^Types:/, "");      types = $0;  next }
      /^URIs:/       { sub(/^URIs:/, "");       uris = $0;   next }
      /^Suites:/     { sub(/^Suites:/, "");     suites = $0; next }
      /^Components:/ { sub(/^Components:/, ""); comps = $0;  next }
      /^Signed-By:/  { sub(/^Signed-By:/, "");  key = $0;    next }
      END { flush() }
    ' "$f" >>"$tmp"
  done
  # One-line files: "deb [opts] URI suite components" becomes "deb-src ...".
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v codename="$codename" '
      $1 == "deb" && $0 ~ /debian/ && $0 ~ codename {
        opts = ""; i = 2
        if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts $i " "; i++ } opts = opts $i " "; i++ }
        line = "deb-src " opts; for (; i <= NF; i++) line = line $i (i < NF ? " " : "")
        print line
      }' "$f" >>"$tmp.list"
  done
  if [ -s "$tmp" ]; then $sudo install -m 644 "$tmp" "$out"; fi
  if [ -s "$tmp.list" ]; then $sudo install -m 644 "$tmp.list" "${out%.sources}.list"; fi
  if [ ! -s "$tmp" ] && [ ! -s "$tmp.list" ]; then
    echo "${log_name:-debian-sources}: no Debian entry in /etc/apt to derive a deb-src entry from" >&2
    rm -f "$tmp" "$tmp.list"; exit 1
  fi
  rm -f "$tmp" "$tmp.list"
  echo "${log_name:-debian-sources}: added deb-src entries, refreshing the package lists" >&2
  $sudo apt-get update -qq
}

declare -A srcdir

# fetch_debian_sources WORKDIR PACKAGE...: each source package fetched and
# unpacked once into WORKDIR (dpkg-source applies the patches).
fetch_debian_sources() {
  local work=$1; shift
  ensure_deb_src
  mkdir -p "$work"
  rm -f "$work/versions.tmp"
  local p dsc version upstream dir
  for p in "$@"; do
    # A fetch that failed leaves no .dsc behind (below), so the newest one
    # here is the version fetched whole.
    dsc=$(cd "$work" && ls ./${p}_*.dsc 2>/dev/null | sort -V | tail -n1 || true)
    if [ -z "$dsc" ]; then
      # The newest version first; where the mirror lacks it (a security
      # update not mirrored), the next one the package lists name.
      local fetched=no v
      : >"$work/fetch-$p.log"
      for v in $(apt-cache showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -rV -u); do
        # The files are named without the version's epoch.
        dsc=./${p}_${v#*:}.dsc
        if (cd "$work" && apt-get source --download-only -qq "$p=$v") >>"$work/fetch-$p.log" 2>&1; then
          fetched=yes; break
        fi
        rm -f "$work/$dsc"
      done
      if [ $fetched = no ]; then
        [ -s "$work/fetch-$p.log" ] || echo "${log_name:-debian-sources}: apt knows no source versions of $p" >&2
        cat "$work/fetch-$p.log" >&2
        exit 1
      fi
    fi
    version=$(basename "$dsc" .dsc); version=${version#${p}_}
    upstream=${version#*:}; upstream=${upstream%-*}
    dir=$p-$upstream
    # (apt-get has checked the files against the signed archive index; the
    # .dsc's own signature needs the uploader's key, which is not installed.)
    [ -d "$work/$dir" ] || (cd "$work" && dpkg-source -x "$dsc" "$dir") >"$work/unpack-$p.log" 2>&1 ||
      { cat "$work/unpack-$p.log" >&2; exit 1; }
    srcdir[$p]=$work/$dir
    echo "$p $version" >>"$work/versions.tmp"
  done
}
