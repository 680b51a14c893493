// Whether a peer wrote the table that ours wrote.
#pragma once

#include <filesystem>
#include <string>

namespace dv::bench {

// Compares two DBF files record for record: the kind of file, the record count, the lengths of the header and of a
// record, the field descriptors and every record byte for byte. The date of the last change is left aside, and so are
// the header's reserved bytes, where our tables count their writes and other writers name a code page; so is the one
// byte that may end a file after its records. Answers what differs first, or nothing.
std::string table_difference(const std::filesystem::path& ours, const std::filesystem::path& peer);

}  // namespace dv::bench
