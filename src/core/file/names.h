// From the file names that programs write to paths of this system. A name ends at its first NUL.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

// A substitution that would make a name this long is refused with warning 901.
inline constexpr size_t kMaxPath = 4096;

// Of a translated name.
inline bool has_directory(std::string_view path) { return path.find('/') != std::string_view::npos; }

// Trims the name and turns "\" into "/". A drive "d:" is replaced by the variable D_DVDRIVE, or else dropped.
std::string vgs_drivesubst(std::string_view name);

// The same, then the extension map and the case and "shortname" switches of DV_SET().
std::string vgs_fnm2ux(std::string_view name);

// Expands "&variable", translates, and puts SET DEFAULT, or `directory`, before a name that has no directory part.
// Empty, which no file is named, when the expansion fails.
std::string vgs_pathname(std::string_view name);
std::string vgs_pathname(std::string_view directory, std::string_view name);

// Where a search looks, in order: at vgs_pathname(name), and for a name without a directory part then in
// `first_directories` and along SET PATH.
std::vector<std::string> search_candidates(std::string_view name, std::span<const std::string> first_directories = {});

// Absolute, without "//", "/./" and "/../". It works on the text alone, so the file need not exist. When the current
// directory is unknown it raises 107 and leaves the name relative.
std::string vgs_abspath(std::string_view name);

// The trimmed name, with `extension` (".dbf") added unless its last element holds a ".".
std::string vgs_defext(std::string_view name, std::string_view extension);

// Without directory and extension, in upper case. Empty when that is longer than `most`.
std::string vgs_basename(std::string_view name, size_t most = kMaxPath);

// The path of the file as open_fil_search would find it: under SET DEFAULT, then along SET PATH. For a wildcard that
// matches something it is the pattern with its directory. Empty when there is nothing.
std::string vgs_findfile(std::string_view name);

// A name that no file has yet. No directory means the current one, and "/tmp" that of TEMP, TMP or TMPDIR.
std::string vgs_tempnam(std::string_view directory = {}, std::string_view prefix = {}, std::string_view extension = {});

// Maps `extension` (without ".") to `target` if that is given, and answers the entry as "htm.txt", or "htm." when it is
// not mapped. Empty when `extension` is, or when it would need an eleventh entry.
std::string vgsMapExtension(std::string_view extension, std::optional<std::string_view> target = std::nullopt);
std::string vgsApplyExtMap(std::string_view name);

}  // namespace dv
