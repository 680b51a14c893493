#include "support/fake_lp.h"

#include "platform/filesystem.h"
#include "platform/system.h"
#include "support/files.h"

namespace dv::test {

FakeLp::FakeLp(int exit_code)
    : folder_(platform::join_path(*platform::current_folder(), "lp.d")),
      path_before_(platform::get_env("PATH").value_or("")) {
  constexpr std::string_view kRecorder = R"sh(cd "$(dirname "$0")"
n=1
while [ -e $n.arguments ]; do n=$((n + 1)); done
for argument; do printf '[%s]' "$argument"; done > $n.arguments
cat > $n.data
exit )sh";
  write_script(folder_ + "/lp", std::string(kRecorder) + std::to_string(exit_code));
  platform::set_env("PATH", folder_ + ":" + path_before_);
}

FakeLp::~FakeLp() { platform::set_env("PATH", path_before_); }

std::vector<FakeLp::Job> FakeLp::jobs() const {
  std::vector<Job> found;
  for (;;) {
    const std::string stem = folder_ + "/" + std::to_string(found.size() + 1);
    if (!file_exists(stem + ".data")) return found;
    found.push_back({read_file(stem + ".arguments"), read_file(stem + ".data")});
  }
}

}  // namespace dv::test
