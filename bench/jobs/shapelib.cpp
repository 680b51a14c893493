// bench_shapelib JOB [printing | default]: the record loops of tables.cpp, done by shapelib's DBF functions. Prints its
// answer.
//
// The loops are written as a user who knows the library writes them, through its public interface alone. Its file
// hooks read and write through a stdio buffer as large as our window of records, and drop a seek to where the file
// already stands: shapelib seeks before every record it reads or writes, and a seek empties the buffer. The numbers
// are read with `from_chars` in place of `atof`, and the appended table ends without the byte that marks its end,
// which our tables do not write either. The fields are written from the line without copies, the number as `to_chars`
// prints it, and the date, for which shapelib has no writer, as the eight digits that a D field holds. With `printing`
// the number is printed by shapelib. With `default` the loops use the library as it comes: its own hooks, its own
// printing, and copies of the texts that it is given.
//
// Durability is nearly equal. `strace -c` shows that our loop of appends calls fdatasync once, when it closes the
// table, and our scan never; shapelib syncs nothing.
#include <shapefil.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>

#include "workload.h"

namespace dv::bench {
namespace {

constexpr const char* kTable = "table.dbf";
constexpr size_t kBufferBytes = size_t{256} * 1024;  // our table's window of records

void require(bool done) {
  if (done) return;
  std::fputs("bench_shapelib: failed\n", stderr);
  std::exit(EXIT_FAILURE);
}

// A stdio stream that knows where it stands. A stream that turns from reading to writing, or back, must seek between
// the two, so a seek is made then if none was.
struct File {
  enum class Last { moved, read, wrote };
  FILE* stream;
  SAOffset at = 0;
  Last last = Last::moved;
  std::unique_ptr<char[]> buffer = std::make_unique<char[]>(kBufferBytes);

  void turn_to(Last next) {
    if (last != next && last != Last::moved) std::fseek(stream, 0, SEEK_CUR);
    last = next;
  }
};

File* file_of(SAFile file) { return reinterpret_cast<File*>(file); }

SAFile open_file(const char* name, const char* access) {
  FILE* stream = std::fopen(name, access);
  if (stream == nullptr) return nullptr;
  auto* file = new File{stream};
  std::setvbuf(stream, file->buffer.get(), _IOFBF, kBufferBytes);
  return reinterpret_cast<SAFile>(file);
}

SAOffset read_file(void* into, SAOffset size, SAOffset count, SAFile file) {
  file_of(file)->turn_to(File::Last::read);
  const SAOffset read = std::fread(into, size, count, file_of(file)->stream);
  file_of(file)->at += read * size;
  return read;
}

SAOffset write_file(void* from, SAOffset size, SAOffset count, SAFile file) {
  file_of(file)->turn_to(File::Last::wrote);
  const SAOffset written = std::fwrite(from, size, count, file_of(file)->stream);
  file_of(file)->at += written * size;
  return written;
}

SAOffset seek_file(SAFile file, SAOffset offset, int whence) {
  File& f = *file_of(file);
  if (whence == SEEK_SET && offset == f.at) return 0;
  if (std::fseek(f.stream, static_cast<long>(offset), whence) != 0) return static_cast<SAOffset>(-1);
  f.at = static_cast<SAOffset>(std::ftell(f.stream));
  f.last = File::Last::moved;
  return 0;
}

SAOffset tell_file(SAFile file) { return file_of(file)->at; }
int flush_file(SAFile file) { return std::fflush(file_of(file)->stream); }

int close_file(SAFile file) {
  const int closed = std::fclose(file_of(file)->stream);
  delete file_of(file);
  return closed;
}

// A number field's text, which shapelib hands over with its leading blanks.
double number_of(const char* text) {
  while (*text == ' ') ++text;
  double number = 0;
  std::from_chars(text, text + std::strlen(text), number);
  return number;
}

SAHooks expert_hooks() {
  SAHooks hooks;
  SASetupDefaultHooks(&hooks);
  hooks.FOpen = open_file;
  hooks.FRead = read_file;
  hooks.FWrite = write_file;
  hooks.FSeek = seek_file;
  hooks.FTell = tell_file;
  hooks.FFlush = flush_file;
  hooks.FClose = close_file;
  hooks.Atof = number_of;
  return hooks;
}

// How the loops use the library: as its expert users do, the same but with the library's own printing of numbers, or
// as it comes.
enum class Use { expert, printing_numbers, as_it_comes };
Use use = Use::expert;
const std::map<std::string, Use> kUses{{"printing", Use::printing_numbers}, {"default", Use::as_it_comes}};

int64_t scan() {
  SAHooks hooks = expert_hooks();
  const DBFHandle table = use != Use::as_it_comes ? DBFOpenLL(kTable, "rb", &hooks) : DBFOpen(kTable, "rb");
  require(table != nullptr);
  const int amount = DBFGetFieldIndex(table, kAmount.name), city = DBFGetFieldIndex(table, kCity.name);
  int64_t total = 0;
  for (int n = 0, records = DBFGetRecordCount(table); n < records; ++n) {
    if (DBFReadDoubleAttribute(table, n, amount) <= kLeastAmount) continue;
    // The text is trimmed, and lasts only until the next read.
    total += DBFReadStringAttribute(table, n, city) == kWantedCity;
  }
  DBFClose(table);
  return total;
}

DBFHandle created_table() {
  SAHooks hooks = expert_hooks();
  const DBFHandle table = use != Use::as_it_comes ? DBFCreateLL(kTable, nullptr, &hooks) : DBFCreate(kTable);
  require(table != nullptr);
  if (use != Use::as_it_comes) DBFSetWriteEndOfFileChar(table, false);
  for (const Column& c : kColumns) {
    std::string name = c.name;  // as our tables store it
    std::ranges::transform(name, name.begin(), [](unsigned char letter) { return std::toupper(letter); });
    require(DBFAddNativeFieldType(table, name.c_str(), *c.type, c.width, c.decimals) >= 0);
  }
  return table;
}

// A number as its field holds it, right-aligned in the field's width. shapelib prints it with snprintf, which then
// takes half the loop; `to_chars` makes the same digits.
void write_number(DBFHandle table, int n, int place, double number) {
  std::array<char, kAmount.width + 1> field{};
  const auto [end, error] =
      std::to_chars(field.data(), field.data() + kAmount.width, number, std::chars_format::fixed, kAmount.decimals);
  require(error == std::errc());
  const auto digits = static_cast<size_t>(end - field.data());
  std::copy_backward(field.data(), end, field.data() + kAmount.width);
  std::fill_n(field.data(), kAmount.width - digits, ' ');
  require(DBFWriteAttributeDirectly(table, n, place, field.data()));
}

// The texts of a line, each ended in place where it ends: from the last field to the first, so that an end put
// after a field overwrites only a field that has already been written.
void put_line(DBFHandle table, int n, std::string& line) {
  constexpr int kDate = 4, kNumber = 3;
  std::string_view rest = line;
  std::array<std::string_view, kColumns.size()> fields;
  for (size_t place = 0; place < kColumns.size(); ++place) fields[place] = take(rest, kColumns[place]);
  require(DBFWriteAttributeDirectly(table, n, kDate, line.data() + (fields[kDate].data() - line.data())));
  const auto number = parsed<double>(fields[kNumber]);
  if (use == Use::printing_numbers) {
    require(DBFWriteDoubleAttribute(table, n, kNumber, number));
  } else {
    write_number(table, n, kNumber, number);
  }
  for (int place = kNumber - 1; place >= 0; --place) {
    char* text = line.data() + (fields[place].data() - line.data());
    text[fields[place].size()] = '\0';
    require(DBFWriteStringAttribute(table, n, place, text));
  }
}

void put_line_by_default(DBFHandle table, int n, std::string_view rest) {
  int place = 0;
  for (const Column& column : {kCode, kName, kCity}) {
    require(DBFWriteStringAttribute(table, n, place++, std::string(take(rest, column)).c_str()));
  }
  require(DBFWriteDoubleAttribute(table, n, place++, parsed<double>(take(rest, kAmount))));
  require(DBFWriteIntegerAttribute(table, n, place, parsed<int>(take(rest, kSince))));
}

int64_t put() {
  const DBFHandle table = created_table();
  std::ifstream lines(kLinesFile);
  int n = 0;
  for (std::string line; std::getline(lines, line); ++n) {
    if (use == Use::as_it_comes) {
      put_line_by_default(table, n, line);
    } else {
      put_line(table, n, line);
    }
  }
  const int records = DBFGetRecordCount(table);
  DBFClose(table);
  return records;
}

}  // namespace
}  // namespace dv::bench

int main(int argc, char** argv) {
  const std::map<std::string, int64_t (*)()> jobs{{"scan", dv::bench::scan}, {"put", dv::bench::put}};
  if (argc < 2 || !jobs.contains(argv[1]) || (argc > 2 && !dv::bench::kUses.contains(argv[2]))) return EXIT_FAILURE;
  if (argc > 2) dv::bench::use = dv::bench::kUses.at(argv[2]);
  std::printf("=%s=\n", std::to_string(jobs.at(argv[1])()).c_str());
}
