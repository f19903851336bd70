# shellcheck shell=bash
# Sourced by the other scripts: the packages they need, and how they build.

root=$(dirname "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")")

# Purpose, Debian package, and the command or header that shows it is there.
# The clang tools are pinned: other versions format differently, and Debian 12's default cannot
# parse std::source_location.
packages='
build  g++              g++
build  cmake            cmake
build  make             make
build  libpcre2-dev     pcre2.h
run    net-tools        netstat
test   libgtest-dev     gtest/gtest.h
bench  hyperfine        hyperfine
bench  mawk             mawk
bench  perl-base        perl
bench  time             time
lint   clang-format-19  clang-format-19
lint   clang-tidy-19    clang-tidy-19
lint   shellcheck       shellcheck
'

say() { echo "${0##*/}: $*" >&2; }

die() {
  say "$@"
  exit 1
}

is_present() {
  case $1 in
    *.h) [[ -e /usr/include/$1 || -e /usr/local/include/$1 ]] ;;
    *) type -P "$1" >/dev/null ;;
  esac
}

# need PURPOSE...: installs the packages that are missing for these purposes, or stops the script.
# It leaves standard input and standard output alone.
need() {
  local purpose package sign missing=() apt=(env DEBIAN_FRONTEND=noninteractive apt-get -qq)
  while read -r purpose package sign; do
    if [[ " $* " == *" $purpose "* ]] && ! is_present "$sign"; then missing+=("$package"); fi
  done <<<"$packages"
  ((${#missing[@]})) || return 0

  is_present apt-get || die "missing, and there is no apt to install them: ${missing[*]}"
  if ((EUID != 0)); then
    { is_present sudo && sudo true; } || die "missing, and only root may install them: ${missing[*]}"
    apt=(sudo "${apt[@]}")
  fi
  say "installing ${missing[*]}"
  {
    # One broken source fails the update, yet the install may well succeed.
    "${apt[@]}" update || true
    "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
  } </dev/null >&2 || die "missing, and could not be installed: ${missing[*]}"
}

# The way out of a build folder that root has written in, or that has moved with its clone.
start_afresh="removing $root/build (as root, if need be) starts afresh"

# die_if_unwritable DIR: for use after a failure only, as root's files often do no harm.
die_if_unwritable() {
  [[ -z $(find "$1" ! -writable -print -quit) ]] || die "$start_afresh"
}

# build NAME [CMAKE_OPTION...]: brings build/NAME up to date. The build's output is shown only if
# it fails.
build() {
  local dir=$root/build/$1 log
  [[ -e $dir/portvane ]] || say "building in $dir"
  log=$(cmake -S "$root" -B "$dir" "${@:2}" </dev/null 2>&1) || {
    say "configuring failed:"$'\n'"$log"
    die "$start_afresh"
  }
  log=$(cmake --build "$dir" --parallel "$(nproc)" </dev/null 2>&1) || {
    say "the build failed:"$'\n'"$log"
    die_if_unwritable "$dir"
    exit 1
  }
}

# run_tests NAME: runs the tests of build/NAME.
run_tests() {
  local dir=$root/build/$1 status=0
  ctest --test-dir "$dir" --parallel "$(nproc)" --output-on-failure --no-tests=error || status=$?
  ((status == 0)) || die_if_unwritable "$dir"
  return "$status"
}
