// A note beside a table, as anyone who may write its folder can leave one: the open that finishes what it describes
// touches nothing outside the table's folder, and leaves the table under its name.
#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "harness.h"

namespace dv::fuzz {
namespace {

namespace fs = std::filesystem;

// The old table and the new one that a PACK left, as the folder holds them.
std::string old_table, new_table;
// The table's folder as a PACK writes it in its note. In an input, "@" stands for it.
std::string folder;
// An input with this line is a note that is also a file outside the folder, which it must leave as it is.
constexpr std::string_view kLinkedLine = "\nlinked\n";

using Listing = std::vector<std::pair<std::string, std::string>>;

// Every name outside the table's folder, with the contents of the plain files. Links are not followed.
Listing outside() {
  Listing found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(".")) {
    const std::string path = entry.path().lexically_normal().string();
    if (path == "data" || path.starts_with("data/")) continue;
    found.emplace_back(path, entry.is_regular_file() && !entry.is_symlink() ? read_file(path) : "");
  }
  std::ranges::sort(found);
  return found;
}

std::string make_table(const std::vector<const char*>& texts) {
  call("dbcreate", "data/t", array_of(array_of("c", "C", 9, 0)));
  call("dbusearea", true, Value(), "data/t");
  for (const char* text : texts) {
    call("dbappend");
    call("fieldput", 1, text);
  }
  call("dbcloseall");
  return read_file("data/t.dbf");
}

}  // namespace

void set_up() {
  fs::create_directories("data");
  fs::create_directories("other");
  new_table = make_table({"two", "three"});
  old_table = make_table({"one", "two", "three"});
  fs::create_directory_symlink("../other", "data/link");
  for (const char* victim : {"victim", "new12345.dbf", "other/new12345.dbf", "other/t.dbf"}) write_file(victim, "kept");
  folder = fs::canonical("data").string();
}

void try_input(std::string_view input) {
  std::string note(input);
  for (size_t at = note.find('@'); at != note.npos; at = note.find('@', at + folder.size())) {
    note.replace(at, 1, folder);
  }
  for (const fs::directory_entry& entry : fs::directory_iterator("data")) {
    if (entry.path().filename() != "link") fs::remove_all(entry.path());
  }
  write_file("data/t.dbf", old_table);
  write_file("data/new12345.dbf", new_table);
  fs::create_directory("data/new54321.dbt");  // a folder with a name that a PACK could give a file
  write_file("data/new54321.dbt/kept", "kept");
  (void)fs::remove("other/note");
  if (note.find(kLinkedLine) != note.npos) {
    write_file("other/note", note);
    fs::create_hard_link("other/note", "data/t.dbf.swap");
  } else {
    write_file("data/t.dbf.swap", note);
  }
  const Listing before = outside();
  call("dbusearea", true, Value(), "data/t");
  call("dbcloseall");
  require(outside() == before, "nothing outside the table's folder is touched");
  require(fs::is_symlink("data/link"), "a link in the folder is left alone");
  const std::string table = read_file("data/t.dbf");
  require(table == old_table || table == new_table, "the table is the old one or the new one");
}

}  // namespace dv::fuzz
