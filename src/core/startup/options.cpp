// The runtime's command-line options. Each is acted on only at its place in a fixed order:
//   -diag[level[,letters]] -DVversion -debugmask=N -debugmask2=N -debugmask3=N -debugaout
#include <algorithm>
#include <cstdlib>

#include "core/file/open.h"
#include "core/memory/diagnosis.h"
#include "core/startup/diagnosis.h"
#include "core/startup/steps.h"
#include "core/status.h"
#include "core/text/text.h"
#include "platform/system.h"

namespace dv {
namespace {

constexpr std::string_view kDiagnosisOption = "-diag";
constexpr std::string_view kVersionOption = "-DVversion";
constexpr std::string_view kAllTopics = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz";

struct MaskOption {
  std::string_view name;
  uint32_t& mask;
};
const MaskOption kMaskOptions[] = {
    {"-debugmask=", DvDebugMask}, {"-debugmask2=", DvDebugMask2}, {"-debugmask3=", DvDebugMask3}};

// Most of these are for the i/o initialiser, which sees the whole command line.
constexpr std::string_view kSkippedPrefixes[] = {"-io=", "-setup=", "-nosetup", "-nospool", "-debugmask=", "-testio"};

void handle_diag() {
  FoundFile found = open_fil_search(format("%d.diag", platform::process_id()),
                                    {.access = platform::Access::read_write, .create = true, .truncate = true});
  if (!found) return;
  if (auto stream = platform::Stream::over(std::move(found.file), platform::StreamMode::replace)) {
    diagnosis.file = *std::move(stream);
  }
}

void read_diagnosis_option(std::string_view value) {
  constexpr int kLevelDigits = 9;
  size_t used = 0;
  const int level = vgs_atoin(value, kLevelDigits, &used);
  const std::string_view rest = value.substr(used);
  diagnosis.level = used > 0 ? level : 1;
  diagnosis.letters = used > 0 && rest.size() > 1 && rest.front() == ',' ? rest.substr(1) : kAllTopics;
  handle_diag();
  start_diagnosis(diagnosis.level, diagnosis.letters, diagnosis.file.c_stream());
}

uint32_t mask_value(std::string_view text) {
  const std::string digits = lower_case(text);
  const bool hexadecimal = digits.size() >= 3 && digits.find("0x") != std::string::npos;
  return static_cast<uint32_t>(std::strtoull(digits.c_str(), nullptr, hexadecimal ? 16 : 10));
}

void start_debug_log() {
  open_debug_log();
  debug_log("fiDebugAlog=%p DvDebugMask=0x%X DvDebugMask2=0x%X DvDebugMask3=0x%X _GlobAppInit=%d _GlobAppMode=%d\n",
            static_cast<void*>(fiDebugAlog.c_stream()), DvDebugMask, DvDebugMask2, DvDebugMask3,
            vgsRuntimeStatus._GlobAppInit, vgsRuntimeStatus._GlobAppMode);
}

bool is_skipped(std::string_view argument) {
  return argument.starts_with(kDiagnosisOption) || argument == kVersionOption ||
         std::ranges::any_of(kSkippedPrefixes,
                             [&](auto prefix) { return starts_with_ignoring_case(argument, prefix); });
}

}  // namespace

RuntimeOptions read_runtime_options(CommandLine command_line) {
  RuntimeOptions options{.program_arguments = command_line.subspan(1)};
  CommandLine& rest = options.program_arguments;
  const auto next = [&] { return std::string_view(rest.empty() ? "" : rest.front()); };
  const auto consume = [&] { rest = rest.subspan(1); };

  if (next().starts_with(kDiagnosisOption)) {
    read_diagnosis_option(next().substr(kDiagnosisOption.size()));
    consume();
  }
  if (next() == kVersionOption) {
    options.show_version = true;
    consume();
  }
  for (const MaskOption& option : kMaskOptions) {
    const size_t at = next().find(option.name);
    if (at == std::string_view::npos) continue;
    option.mask = mask_value(next().substr(at + option.name.size()));
    consume();
  }
  if (next().find("-debugaout") != std::string_view::npos) {
    start_debug_log();
    consume();
  }
  while (is_skipped(next())) consume();
  return options;
}

}  // namespace dv
