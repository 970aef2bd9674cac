#!/usr/bin/env bash
# Finds files and descriptors opened without close-on-exec outside the platform layer: every child
# process the suite starts (converters, the engine, called commands) would inherit them.
# Flags std::ifstream, std::ofstream and std::fstream; fopen, freopen and popen without the "e"
# mode; ::open, open with O_ flags, openat, mkostemp and ::pipe2 without O_CLOEXEC; mkstemp,
# creat, tmpfile, ::pipe, ::dup and ::accept; ::socket and ::socketpair without SOCK_CLOEXEC.
# The platform layer (platform/) holds the calls that do it right. Tests, fuzz targets and
# benchmarks are left out: they are not shipped, and what they hold open lives only as long as the
# test process. (opendir and std::filesystem need no check: glibc opens directories with
# O_CLOEXEC. Qt's QFile opens with O_CLOEXEC on Linux.)
#
# Usage: scripts/check_cloexec.sh [tree, default the repository]   (exit 1 when anything is found)
#        scripts/check_cloexec.sh --self-test   (plants each fault in a temporary tree)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

P_scan() {
  local tree="$1"
  (
    cd "$tree"
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1 && [ "$(git rev-parse --show-toplevel)" = "$(pwd -P)" ]; then
      git ls-files -- '*.cpp' '*.cc' '*.c' '*.h' '*.hpp'
    else
      find . -type f \( -name '*.cpp' -o -name '*.cc' -o -name '*.c' -o -name '*.h' -o -name '*.hpp' \) | sed 's|^\./||'
    fi
  ) | grep -Ev '^(platform|bench|build[^/]*)/|(^|/)(tests|fuzz)/' | (cd "$tree" && xargs -r -d '\n' perl -e '
    use strict;
    use warnings;
    my $found = 0;
    # The text of a call from its opening parenthesis to the matching closing one.
    sub arguments {
      my ($text, $at) = @_;
      my $depth = 0;
      for (my $i = $at; $i < length($text); ++$i) {
        my $c = substr($text, $i, 1);
        ++$depth if $c eq "(";
        if ($c eq ")") { --$depth; return substr($text, $at, $i - $at + 1) if $depth == 0; }
      }
      return substr($text, $at);
    }
    # [pattern, the mark the call must carry (undef: always refused), message]
    my @rules = (
      [qr/\bstd::(?:w?[io]?fstream|basic_[io]?fstream)\b/, undef, "std stream opens without close-on-exec: use Platform::CInputFileStream, COutputFileStream or CFileStream"],
      [qr/(?<![\w.>:])(?:std::|::)?(?:fopen|fopen64|freopen|popen)\s*\(/, qr/"[a-z+]*e[a-z+]*"/, "fopen without the \"e\" mode: use Platform::F_openFile"],
      [qr/(?<![\w.>:])::(?:open|open64|openat|openat64)\s*\(/, qr/\bO_CLOEXEC\b/, "open without O_CLOEXEC"],
      [qr/(?<![\w.>:])(?:open|open64|openat)\s*\((?=[^;]*\bO_(?:RDONLY|WRONLY|RDWR)\b)/, qr/\bO_CLOEXEC\b/, "open without O_CLOEXEC"],
      [qr/(?<![\w.>])(?:::)?(?:mkostemp|mkostemps)\s*\(/, qr/\bO_CLOEXEC\b/, "mkostemp without O_CLOEXEC"],
      [qr/(?<![\w.>])(?:::)?(?:mkstemp|mkstemps|creat|creat64)\s*\(/, undef, "descriptor without close-on-exec: use mkostemp or open with O_CLOEXEC"],
      [qr/(?<![\w.>])(?:std::|::)?tmpfile\s*\(/, undef, "tmpfile without close-on-exec: use mkostemp with O_CLOEXEC"],
      [qr/(?<![\w.>:])::pipe2\s*\(/, qr/\bO_CLOEXEC\b/, "pipe2 without O_CLOEXEC"],
      [qr/(?<![\w.>:])::(?:pipe|dup|accept)\s*\(/, undef, "descriptor without close-on-exec: use pipe2, fcntl F_DUPFD_CLOEXEC or accept4 with the close-on-exec flag"],
      [qr/(?<![\w.>:])::(?:socket|socketpair|accept4)\s*\(/, qr/\bSOCK_CLOEXEC\b/, "socket without SOCK_CLOEXEC"],
    );
    for my $file (@ARGV) {
      open(my $in, "<", $file) or next;
      local $/;
      my $text = <$in>;
      close($in);
      # Comments blanked (line ends kept), then string contents blanked too: the patterns are looked
      # for in the second text, the arguments of a call (an fopen mode among them) read from the first.
      $text =~ s{("(?:\\.|[^"\\\n])*"|\x27(?:\\.|[^\x27\\\n])*\x27)|(//[^\n]*|/\*.*?\*/)}{defined $1 ? $1 : ($2 =~ s/[^\n]/ /gr)}gse;
      (my $code = $text) =~ s{("(?:\\.|[^"\\\n])*"|\x27(?:\\.|[^\x27\\\n])*\x27)}{" " x length($1)}ge;
      for my $rule (@rules) {
        my ($pattern, $mark, $message) = @$rule;
        while ($code =~ /$pattern/g) {
          my $start = $-[0];
          my $end = $+[0];
          my $open = index($text, "(", $start);
          my $call = ($open >= 0 && $open <= $end) ? arguments($text, $open) : "";
          next if defined $mark && $call =~ $mark;
          my $line = 1 + (substr($text, 0, $start) =~ tr/\n//);
          print "$file:$line: $message\n";
          $found = 1;
        }
      }
    }
    exit $found;
  ')
}

P_selfTest() {
  local tree
  tree="$(mktemp -d)"
  trap 'rm -rf "$tree"' RETURN
  mkdir -p "$tree/app" "$tree/platform" "$tree/app/tests"
  cat >"$tree/app/good.cpp" <<'CPP'
#include "platform/file_stream.h"
// std::ifstream in a comment is no use
int F_good(const char* path)
{
    Platform::CInputFileStream stream(path);
    std::FILE* file = std::fopen(path, "rbe");
    const char* text = "std::ofstream in a text";
    int fd = ::open(path,
                    O_RDONLY | O_CLOEXEC);
    int pair[2];
    ::pipe2(pair, O_CLOEXEC | O_NONBLOCK);
    ::mkostemp(name, O_CLOEXEC);
    ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    file.open(path, O_RDONLY);
    return fd + (file != nullptr) + (text != nullptr);
}
CPP
  printf 'void F_layer() { std::ifstream in("x"); ::open("x", O_RDONLY); }\n' >"$tree/platform/layer.cpp"
  printf 'void F_test() { std::ofstream out("x"); }\n' >"$tree/app/tests/helper_test.cpp"
  if ! P_scan "$tree"; then
    echo "check_cloexec self-test: a clean tree was refused" >&2
    return 1
  fi
  local plants=(
    'std::ifstream stream(path);'
    'std::ofstream out(path, std::ios::binary);'
    'std::fstream both;'
    'std::FILE* file = fopen(path, "rb");'
    'std::FILE* file = std::fopen(path, mode);'
    'int fd = ::open(path.c_str(),
                 O_WRONLY | O_CREAT, 0644);'
    'int fd = open(path, O_RDONLY);'
    'int fd = ::mkstemp(name);'
    'int fd = mkostemp(name, 0);'
    'int fd = creat(path, 0644);'
    'int ends[2]; ::pipe(ends);'
    'int ends[2]; ::pipe2(ends, O_NONBLOCK);'
    'int s = ::socket(AF_INET, SOCK_STREAM, 0);'
    'int copy = ::dup(fd);'
    'std::FILE* scratch = std::tmpfile();'
  )
  local plant
  for plant in "${plants[@]}"; do
    printf 'void F_planted()\n{\n    %s\n}\n' "$plant" >"$tree/app/planted.cpp"
    local output
    if output="$(P_scan "$tree")"; then
      echo "check_cloexec self-test: not found: $plant" >&2
      return 1
    fi
    if [ "$(printf '%s\n' "$output" | grep -c .)" != 1 ] || ! grep -q '^app/planted.cpp:3: ' <<<"$output"; then
      echo "check_cloexec self-test: wrong report for: $plant" >&2
      printf '%s\n' "$output" >&2
      return 1
    fi
  done
  echo "check_cloexec self-test: ${#plants[@]} planted faults found, the clean tree passes"
}

if [ "${1:-}" = "--self-test" ]; then
  P_selfTest
  exit $?
fi
tree="${1:-$here/..}"
if ! P_scan "$tree"; then
  echo "check_cloexec: open the files above through the platform layer (platform/file_stream.h, platform/file.h)" >&2
  exit 1
fi
echo "check_cloexec: no file opened without close-on-exec"
