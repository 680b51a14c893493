// The stretches of the main procedure, in the order in which they run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dv::app {

void offer_download();
int64_t ask_first_page();

// The lines of the text files that a run wrote, from its first page on, as it counted them while it wrote them.
using WrittenLines = std::vector<int64_t>;

// p<n>.htm to p<n>.txt, from the first page up to the first that is missing. Without the first page, and without its
// text from an earlier run, the run stops there.
WrittenLines convert_pages(int64_t first_page);

// Leaves the four tables empty and open, each in its work area.
void create_tables();

// p<n>.txt to records, from the first page up to the first that is missing.
void extract_records(int64_t first_page, const WrittenLines& written);

// Closes the tables and writes wos.txt.
void write_query();

inline std::string page_file(int64_t page, const char* extension) { return "p" + std::to_string(page) + extension; }

}  // namespace dv::app
