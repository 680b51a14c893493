#include "db/builtins/command/redirection.h"

#include "core/error/raise.h"
#include "core/file/names.h"
#include "core/file/open.h"
#include "db/engine/table/same_file.h"

namespace dv {
namespace {

OutputFile open_output(std::string_view name, platform::StreamMode mode, FileKinds kinds) {
  std::string path = vgs_defext(name, ".txt");
  if (!may_overwrite(vgs_pathname(path))) return {};
  return {fopen_fil(path, mode, kinds), path};
}

}  // namespace

Redirection::Redirection(OutputFile& channel, bool& channel_is_on, std::string_view name, platform::StreamMode mode,
                         FileKinds kinds)
    : channel_(channel),
      file_(channel, open_output(name, mode, kinds)),
      on_(channel_is_on, is_open()),
      console_(flags.console, false) {}

bool Redirection::finish() {
  const std::string name = std::exchange(channel_.name, "");
  const platform::Status closed = channel_.stream.close();
  if (closed) return true;
  vgs_rte_io(Err::file_write, format("file '%s';%s", name.c_str(), platform::error_text(closed.error()).c_str()));
  return false;
}

}  // namespace dv
