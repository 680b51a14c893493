// The generated inputs, the same in every run, and the answers that follow from them.
#pragma once

#include <cstdint>
#include <string>

namespace dv::bench {

inline constexpr int kHeadingsPerPage = 12;
inline constexpr int kMarkersPerPage = 9 + kHeadingsPerPage;

// A saved page of about 800 lines and 64 KB, with its record in the middle.
std::string page_text(int page);
std::string accession_number(int page);

// A line of the SDF file, with its line end. Records count from 1.
std::string record_line(uint32_t record);
int64_t records_meeting_condition(uint32_t records);
int64_t cents_of_sought_records();

}  // namespace dv::bench
