// Opening and closing files by handle. A handle is the system's descriptor, which the program owns until FCLOSE.
#include <optional>

#include "builtins/file/file_error.h"
#include "core/bytes.h"
#include "core/file/attributes.h"
#include "core/file/open.h"
#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/runtime.h"
#include "platform/console.h"

namespace dv {
namespace {

using platform::Access;

constexpr int kFirstSharingMode = 16;
constexpr int kAccessBits = 3;

// What FOPEN does about a missing file.
enum CreateSwitch : int { kCreateNever = 0, kCreateAlways = 1, kCreateUnlessReading = 2 };

Value hand_over(platform::Result<platform::File> file) {
  file_error = file.error();
  return file ? file->release() : kFileCallFailed;
}

Access requested_access(int mode) {
  if (mode >= kFirstSharingMode) {
    mode &= kAccessBits;
    vgs_rte(Err::developer_warning, format("FOPEN() accepts only 0..2 for mode, using %d", mode));
  }
  return access_for_mode(mode).value_or(Access::read);
}

int create_switch(Value argument) {
  if (argument.is_logical()) return argument.logical() ? kCreateUnlessReading : kCreateNever;
  return argument.is_numeric() ? argument.integer() : vgsGlobSettingI(gset::fopen_mode, kCreateNever);
}

unsigned permissions_for(int mode) {
  switch (mode) {
    case 0: return 0660;  // normal
    case 1: return 0440;  // read-only
    case 2: return 0600;  // hidden
    case 4: return 0400;  // system
    default: return mode >= 100 && mode <= 777 ? vgsDec2Oct(mode) : platform::kDefaultPermissions;
  }
}

std::optional<unsigned> requested_permissions(Args args) {
  if (args.count() < 2) return std::nullopt;
  const Value mode = args[1];
  if (mode.is_numeric_or_logical()) return permissions_for(mode.is_logical() ? mode.logical() : mode.integer());
  vgs_rte(Err::illegal_type, format("FCREATE(): mode should be numeric, not '%c'", letter(mode.type())));
  return std::nullopt;
}

}  // namespace

// FOPEN(cFile, [nMode], [xCreate]): a handle, or -1. It does not look under SET DEFAULT.
DV_BUILTIN(fopen) {
  file_error = 0;
  if (!args.is_text(0)) return kFileCallFailed;
  const Access access = requested_access(args.integer_or(1, 0));
  const int create = create_switch(args[2]);
  const bool creating = access == Access::read ? create == kCreateAlways : create >= kCreateAlways;
  return hand_over(open_fil(args.text(0), {.access = access, .create = creating}));
}

// FCREATE(cFile, [nMode]): the handle of a new or emptied file, or -1.
DV_BUILTIN(fcreate) {
  if (!args.is_text(0)) return kFileCallFailed;
  const std::optional<unsigned> permissions = requested_permissions(args);
  const ScopedValue silent(report_create_errors, false);
  auto file = create_fil(args.text(0), permissions.value_or(platform::kDefaultPermissions));
  // Permissions that were asked for hold whatever the creation mask says, and also for a file that existed.
  if (file && permissions && file->info().value_or({}).is_regular()) (void)file->set_permissions(*permissions);
  return hand_over(std::move(file));
}

// FCLOSE(nHandle): whether it was closed. The standard streams never are.
DV_BUILTIN(fclose) {
  file_error = 0;
  const int handle = args.integer_or(0, kFileCallFailed);
  if (handle <= platform::kStandardError.descriptor()) return false;
  file_error = close_fil(platform::File(handle)).error();
  return file_error == 0;
}

// FATTRIB([nHandle]): the permissions of an open file as octal digits; without a handle, those of a new file as bits.
DV_BUILTIN(fattrib) {
  const TracedCall traced("fattrib");
  if (!args.has(0)) return vgs_umaskmode();
  if (!args.is_numeric(0)) return vgs_rte(Err::argument_type, "arg # 0");
  const platform::FileInfo info{.mode = vgsGetFileMode(platform::Handle(args.integer(0)))};
  return vgsOct2Dec(static_cast<int>(info.permissions()));
}

}  // namespace dv
