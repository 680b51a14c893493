// The settings that hold a date format, directories or single characters.
#include "builtins/settings/request.h"
#include "core/date/date.h"
#include "core/file/names.h"
#include "core/text/text.h"

namespace dv {
namespace {

Value set_date_format(const SetRequest& request) {
  const std::string old = upper_case(settings.date_format);
  if (!request.text) return old;
  const DateFormatCheck check = vgsParseDateFormat(*request.text);
  if (check == DateFormatCheck::unusable) {
    vgsParseDateFormat(settings.date_format);  // the input mask stays that of the format in force
  } else {
    settings.date_format = vgsDateFmtPicture();
  }
  if (check != DateFormatCheck::valid) vgs_rte(Err::illegal_date_format, "SET: Illegal date format");
  return old;
}

Value change_century(Value state) {
  if (state.is_text()) return vgsSetCentury(equal_ignoring_case(state.text(), "ON"));
  return state.is_logical() ? vgsSetCentury(state.logical()) : flags.century;
}

// Translated and ending in "/". Empty for a blank name.
std::string directory_named(std::string_view name) {
  std::string directory(trimmed(name));
  if (directory.empty()) return directory;
  if (!directory.ends_with('/') && !directory.ends_with('\\')) directory += '/';
  return vgs_fnm2ux(directory);
}

Value set_path(const SetRequest& request) {
  std::string old;
  for (const std::string& directory : settings.path) old += (old.empty() ? "" : ";") + directory;
  if (!request.text) return old;
  std::vector<std::string> path;
  for (std::string_view name : split_words(*request.text, switches.path_delimiters())) {
    if (std::string directory = directory_named(name); !directory.empty()) path.push_back(std::move(directory));
  }
  settings.path = std::move(path);
  return old;
}

Value set_default_directory(const SetRequest& request) {
  std::string old(right_trimmed(settings.default_directory, "/"));
  if (old.empty()) old = settings.default_directory;  // the root keeps its slash, or it could not be set again
  if (request.text) settings.default_directory = directory_named(*request.text);
  return old;
}

Value set_delimchars(const SetRequest& request) {
  const std::string old(settings.delimchars.begin(), settings.delimchars.end());
  if (request.text) {
    const std::string pair = request.text->empty() ? ":" : request.text->substr(0, 2);
    settings.delimchars = {pair.front(), pair.back()};
  }
  return old;
}

Value set_nul_replacement(const SetRequest& request) {
  const std::string old(1, settings.nul_replacement);
  if (request.text && !request.text->empty()) settings.nul_replacement = request.text->front();
  return old;
}

constexpr WorkerEntry kWorkers[] = {
    {Set::date_format, set_date_format},
    {Set::century, [](const SetRequest& request) { return change_century(request.args[1]); }},
    {Set::path, set_path},
    {Set::default_directory, set_default_directory},
    {Set::delimchars, set_delimchars},
    {Set::nul_replacement, set_nul_replacement},
};

}  // namespace

std::span<const WorkerEntry> text_workers() { return kWorkers; }

// __SETCENTU([lOn | cOn]): whether dates showed four-digit years.
DV_BUILTIN(__setcentu) { return change_century(args[0]); }

}  // namespace dv
