#pragma once

#include "core/file/open.h"
#include "core/settings.h"
#include "core/util/scope.h"

namespace dv {

// Sends `?` and `??` to a file in place of the console, by lending it one of the file channels. The program's own
// file stays open meanwhile, and has the channel back at the end of the scope.
class [[nodiscard]] Redirection : Pinned {
 public:
  // The name gets the extension ".txt" unless it has one, and never names a command.
  Redirection(OutputFile& channel, bool& channel_is_on, std::string_view name, platform::StreamMode mode,
              FileKinds kinds = FileKinds::any);

  bool is_open() const { return channel_.stream.is_open(); }  // false after error 101, 103 or 105

  // Closes the file. False after error 104, when not all could be written.
  bool finish();

 private:
  OutputFile& channel_;
  ScopedValue<OutputFile> file_;
  ScopedValue<bool> on_, console_;
};

}  // namespace dv
