// bench_plain_pages records|text: what varnel2 has to do for the pages in the current folder, as a plain loop. For each
// it writes the text file, writes the lines as blank-padded records in one write, and searches for the ten markers:
// in the records, as LOCATE does, or in the text, which is a fiftieth of the bytes. It makes no result tables. Prints
// how many markers it found.
//
// Durability is made nearly equal. `strace -c` shows that varnel2 calls fdatasync twice a page, when PACK has emptied
// its table of lines (once for the new table and once for the folder that it is renamed in), and never for the lines
// themselves or the text file. This loop empties its table in place and syncs it once; it is spared the 13 syncs of
// the result tables.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr size_t kRecordSize = 4112;
constexpr off_t kHeaderSize = 65;
constexpr mode_t kPermissions = 0666;

// Only the first of each is wanted, but every heading.
constexpr std::string_view kMarkers[] = {
    R"(<div class="title">)", "sourceTitle", "Abstract:", "TCcountFR", "UT=WOS:", "PubMed ID:",
    "Document Type:",         "Address:",    "Author(s):"};
constexpr std::string_view kHeadingMarker = R"(MESH heading">)";

void require(bool done) {
  if (done) return;
  std::perror("bench_plain_pages");
  std::exit(EXIT_FAILURE);
}

bool read_page(const std::string& name, std::string& page) {
  const int file = open(name.c_str(), O_RDONLY);
  if (file < 0) return false;
  struct stat status;
  require(fstat(file, &status) == 0);
  page.resize(status.st_size);
  require(read(file, page.data(), page.size()) == status.st_size && close(file) == 0);
  return true;
}

void write_text(const std::string& name, std::string_view text) {
  const int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, kPermissions);
  require(write(file, text.data(), text.size()) == std::ssize(text) && close(file) == 0);
}

void convert(std::string_view page, std::string& text, std::string& records) {
  text.clear();
  records.clear();
  while (!page.empty()) {
    const std::string_view line = page.substr(0, std::min(page.find('\n'), kRecordSize - 1));
    text.append(line).append("\r\n");
    records.append(1, ' ').append(line).append(kRecordSize - 1 - line.size(), ' ');
    page.remove_prefix(std::min(line.size() + 1, page.size()));
  }
}

void replace_records(int table, std::string_view records) {
  require(ftruncate(table, kHeaderSize) == 0 && fdatasync(table) == 0);
  require(pwrite(table, records.data(), records.size(), kHeaderSize) == std::ssize(records));
}

// Drops the text up to the end of the marker.
bool skip_past(std::string_view& text, std::string_view marker) {
  const auto* found = static_cast<const char*>(memmem(text.data(), text.size(), marker.data(), marker.size()));
  if (found) text.remove_prefix(found - text.data() + marker.size());
  return found != nullptr;
}

int count_markers(std::string_view text) {
  int found = 0;
  for (const std::string_view marker : kMarkers) {
    std::string_view rest = text;
    found += skip_past(rest, marker);
  }
  while (skip_past(text, kHeadingMarker)) ++found;
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  const bool searches_text = argc > 1 && std::string_view(argv[1]) == "text";
  const int table = open("data.dbf", O_WRONLY | O_CREAT | O_EXCL, kPermissions);
  std::string page, text, records;
  int found = 0;
  for (int n = 1; read_page("p" + std::to_string(n) + ".htm", page); ++n) {
    convert(page, text, records);
    write_text("p" + std::to_string(n) + ".txt", text);
    replace_records(table, records);
    found += count_markers(searches_text ? text : records);
  }
  require(unlink("data.dbf") == 0);
  std::printf("=%d=\n", found);
}
