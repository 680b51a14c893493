// The query: printed into temp.txt through the alternate channel, then tidied into wos.txt.
#include "app/cut.h"
#include "app/failure.h"
#include "app/fields.h"
#include "app/files.h"
#include "app/results.h"
#include "app/stretches.h"
#include "core/settings.h"
#include "core/text/text.h"

namespace dv::app {
namespace {

constexpr const char* kDraftFile = "temp.txt";
const std::string kQueryFile = result_file("wos.txt");
constexpr int kNumbersPerLine = 9;
constexpr size_t kHeadSize = 15;
constexpr size_t kChunkSize = 512;

// A record that is still in its buffer can fail as late as this.
void finish_tables() {
  for (const Area area : {Area::titles, Area::authors, Area::headings}) {
    at(481).select(area);
    at(481).commit();
  }
  at(481).close_all();
  at(482).call("ferase", "data.dbf");
}

// Answers how many bytes the file must now have: the channel itself reports no failure.
size_t print_draft() {
  size_t size = 0;
  const auto print = [&size](int source_line, std::string_view text) {
    at(source_line).print(text);
    size += 1 + text.size();
  };
  at(489).call("set", Set::altfile, kDraftFile, false);
  at(490).call("set", Set::alternate, "on", false);
  print(491, "UT=(");
  std::string line;
  int numbers = 0;
  for (Loop pass; !eof(); at(504).skip()) {
    pass.release_temporaries();
    const std::string number = trimmed_text(field::wos);
    if (!(make_text(number) > " ")) continue;
    line += " OR " + number;
    if (++numbers % kNumbersPerLine == 0) print(500, std::exchange(line, ""));
  }
  print(507, line);
  print(509, " )");
  at(511).call("set", Set::alternate, "off", false);
  at(512).call("set", Set::altfile, "");
  return size;
}

// The first number follows the parenthesis directly.
std::string tidy_head(std::string_view text) {
  std::string head = Cut(text).drop("\r\n").drop("\n").text();
  if (const size_t first_or = head.find("OR"); first_or != head.npos) head.erase(first_or, 2);
  Cut joined(head);
  while (joined.holds("( ")) joined.replace("( ", "(");
  return joined.text();
}

// And the closing parenthesis the last number.
std::string tidy_rest(std::string_view text) {
  return Cut(text).drop("\x1A").replace("\r\n )", ")").replace("\n )", ")").text();
}

void tidy_draft(size_t draft_size) {
  InputFile draft(at(516), kDraftFile);
  at(517).call("ferase", kQueryFile);
  OutputFile query(at(518), kQueryFile);
  InputFile::Chunk chunk = draft.read(at(520), kHeadSize);
  size_t size = chunk.bytes;
  query.write(at(528), tidy_head(chunk.text));
  while ((chunk = draft.read(at(532), kChunkSize)).bytes == kChunkSize) {
    size += chunk.bytes;
    query.write(at(541), tidy_rest(chunk.text));
  }
  query.write(at(538), right_trimmed(tidy_rest(chunk.text)));
  draft.close(at(545));
  query.close(at(546));
  if (size + chunk.bytes >= draft_size) return;
  call("ferase", kQueryFile);
  fail(format("cannot write %s", kDraftFile));
}

}  // namespace

void write_query() {
  finish_tables();
  at(484).select(Area::lines);
  at(485).use(result_file("ti"));
  at(486).call("ferase", kDraftFile);
  at(487).call("ferase", kQueryFile);
  tidy_draft(print_draft());
}

}  // namespace dv::app
