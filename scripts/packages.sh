# The Debian 12 packages that the project needs. Sourced by the other scripts.

BUILD_PACKAGES=(g++ cmake ninja-build ccache mold libncurses-dev ncurses-base qt6-base-dev qt6-5compat-dev libgl-dev
                libx11-dev libxcb1-dev)
# The GUI tests that need a real display start a virtual one and type on it.
TEST_PACKAGES=(libgtest-dev libgmock-dev libvterm-dev libshp-dev python3-dbfread clang-format xvfb xdotool imagemagick
               poppler-utils tmux python3)
# Two monospace fonts of other shapes, under each of which CI runs the GUI tests.
FONT_PACKAGES=(fonts-dejavu-core fonts-noto-mono fontconfig)
BENCH_PACKAGES=(libbenchmark-dev libsqlite3-dev libshp-dev strace valgrind)
CLANG_PACKAGES=(clang)
FUZZ_PACKAGES=("${CLANG_PACKAGES[@]}" libclang-rt-14-dev)

# install_packages NAME...: installs those that are missing, through sudo when not root.
install_packages() {
  local name missing=() as_root=()
  for name; do
    dpkg-query -W -f '${Status}' "$name" 2>/dev/null | grep -q 'ok installed' || missing+=("$name")
  done
  ((${#missing[@]})) || return 0
  ((EUID == 0)) || as_root=(sudo)
  echo "Installing ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
