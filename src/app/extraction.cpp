// From the lines of a page to its records. Each step starts and ends with the line table selected.
#include <array>
#include <optional>

#include "app/address.h"
#include "app/cut.h"
#include "app/failure.h"
#include "app/fields.h"
#include "app/files.h"
#include "app/line_breaks.h"
#include "app/line_room.h"
#include "app/stretches.h"

namespace dv::app {
namespace {

constexpr size_t kCountingChunk = 1 << 16;
constexpr std::string_view kTitleMarker = R"(<div class="title">)";
constexpr std::string_view kSourceMarker = "sourceTitle";
constexpr std::string_view kAbstractMarker = "Abstract:";
constexpr std::string_view kAddressMarker = "Address:";
constexpr std::string_view kAuthorsMarker = "Author(s):";
constexpr std::string_view kAuthorLink = R"(this author">)";
constexpr std::string_view kHighlight = R"(<span class="hitHilite">)";
constexpr std::string_view kHeadingMarker = R"(MESH heading">)";
constexpr std::string_view kCellEnd = "</td>";
constexpr char kEndOfMemo = 0x1A;

// A value of ti.dbf that one line holds.
struct Item {
  const Field& field;
  std::string_view marker;
  void (*cut)(Cut& line, std::string_view marker);
  int source_line;  // of the LOCATE that finds the line; for a value of the line after the source, of its REPLACE
};

void labelled(Cut& line, std::string_view label) {
  line.after(label).drop("</span>").before("<").drop(literal("&nbsp;"));
}
void last_element(Cut& line, std::string_view) { line.before_last("</").after_last(">"); }

// On the line after the source marker.
const Item kSourceItems[] = {
    {field::vl, "Volume:", labelled, 330},
    {field::is, "Issue:", labelled, 330},
    {field::pages, "Pages:",
     [](Cut& line, auto label) { line.after(label, 1).before("<").drop(literal("&nbsp;")).drop("/span>"); }, 330},
    {field::py, "Published:", [](Cut& line, auto label) { labelled(line, label), line.drop("/span>"); }, 331},
};

// On the first line that holds the marker, written when there is one.
const Item kLocatedItems[] = {
    {field::tc, "TCcountFR", [](Cut& line, auto marker) { line.after(marker, 2).before("<"); }, 349},
    {field::wos, "UT=WOS:", [](Cut& line, auto marker) { line.after(marker).before(literal("&")); }, 360},
};
// Found one after the other and written together, blank when missing.
const Item kIdentifiers[] = {
    {field::pmid, "PubMed ID:", last_element, 371},
    {field::dt, "Document Type:", last_element, 381},
};
constexpr int kIdentifiersLine = 391;
const Item kAddress = {field::cs, kAddressMarker, last_element, 394};

Cut current_line() { return Cut(trimmed_text(field::line)); }

std::string value_of(const Item& item, Cut line) {
  if (!line.holds(item.marker)) return "";
  item.cut(line, item.marker);
  return line.trim().text();
}

void store(int source_line, const Field& field, std::string_view value) {
  const Statement statement = at(source_line);
  statement.select(Area::titles);
  statement.replace(field, value);
  statement.select(Area::lines);
}

// The current line and those after it, up to the end of the table cell; the conversion cuts long lines into several.
std::optional<Cut> rest_of_cell(int source_line) {
  std::string joined;
  for (Loop pass; !eof(); at(source_line).skip()) {
    pass.release_temporaries();
    const Cut line = current_line();
    joined += line.text();
    if (line.holds(kCellEnd)) return Cut(joined);
  }
  return std::nullopt;
}

// Every page gets its record, with a title or without.
void add_title(const std::string& key) {
  at(267).locate(field::line, kTitleMarker);
  at(268).skip();
  const std::string title = current_line().after(">").before("<").text();
  at(272).select(Area::titles);
  at(273).append_blank();
  at(274).replace(field::nr, key);
  at(275).replace(field::ti, title);
  at(276).select(Area::lines);
}

void add_source() {
  if (!at(277).locate(field::line, kSourceMarker)) return;
  at(279).skip();
  const Cut line = current_line();
  store(330, field::so, Cut(line).after("value>").before("<").trim().text());
  for (const Item& item : kSourceItems) store(item.source_line, item.field, value_of(item, line));
}

// The memo file ends a memo at byte 26, where any reader of the abstract would find it ending: a stray one in a page
// cuts the abstract there, and the run goes on.
std::string_view up_to_memo_end(std::string_view text) { return text.substr(0, text.find(kEndOfMemo)); }

void add_abstract() {
  if (!at(334).locate(field::line, kAbstractMarker)) return;
  Cut cell = rest_of_cell(338).value_or(Cut(""));
  store(345, field::abs, up_to_memo_end(cell.after(kAbstractMarker).before(kCellEnd).drop("</span>").text()));
}

std::optional<std::string> located_value(const Item& item) {
  if (!at(item.source_line).locate(field::line, item.marker)) return std::nullopt;
  return value_of(item, current_line());
}

std::string add_located(const Item& item) {
  const std::optional<std::string> value = located_value(item);
  if (value) store(item.source_line, item.field, *value);
  return value.value_or("");
}

void add_identifiers() {
  std::string values[std::size(kIdentifiers)];
  for (size_t i = 0; i < std::size(kIdentifiers); ++i) values[i] = located_value(kIdentifiers[i]).value_or("");
  const Statement statement = at(kIdentifiersLine);
  statement.select(Area::titles);
  for (size_t i = 0; i < std::size(kIdentifiers); ++i) statement.replace(kIdentifiers[i].field, values[i]);
  statement.select(Area::lines);
}

void add_authors(const std::string& key) {
  if (!at(407).locate(field::line, kAuthorsMarker)) return;
  const Cut line = current_line();
  const std::string cell = rest_of_cell(409).value_or(line).drop(kHighlight).text();
  at(410).select(Area::authors);
  int position = 0;
  Loop pass;
  for (size_t link = cell.find(kAuthorLink); link != cell.npos; pass.release_temporaries()) {
    const size_t start = link + kAuthorLink.size();
    const size_t end = cell.find("</", start);
    const Statement statement = at(417);
    statement.append_blank();
    statement.replace(field::nr, key);
    statement.replace(field::au, end == cell.npos ? "" : std::string_view(cell).substr(start, end - start));
    statement.replace(field::aunr, ++position);
    link = cell.find(kAuthorLink, end == cell.npos ? start : end);
  }
  at(423).select(Area::lines);
}

const std::string& without_opening_tag(Cut& text) { return (text.holds(">") ? text.after(">") : text).text(); }

void add_headings(const std::string& key) {
  int position = 0;
  Loop pass;
  for (bool found = at(424).locate(field::line, kHeadingMarker); found; found = at(446).continue_locate()) {
    pass.release_temporaries();
    Cut heading = current_line().after(kHeadingMarker);
    Cut qualifier = heading;
    const Statement statement = at(440);
    statement.select(Area::headings);
    statement.append_blank();
    statement.replace(field::nr, key);
    statement.replace(field::mh, without_opening_tag(heading.before("</")));
    statement.replace(field::qualif,
                      without_opening_tag(qualifier.after(R"(_row">)").before("</").drop(literal("&nbsp;"))));
    statement.replace(field::mhnr, ++position);
    statement.select(Area::lines);
  }
}

void add_address_parts(const Address& address) {
  store(472, field::sub, address.leading_parts);
  store(472, field::inst, address.institution);
  store(472, field::city, address.city);
  store(473, field::country, address.country);
  store(473, field::email, address.email);
}

void extract_page(const std::string& key) {
  add_title(key);
  add_source();
  add_abstract();
  for (const Item& item : kLocatedItems) add_located(item);
  add_identifiers();
  const std::string address = add_located(kAddress);
  add_authors(key);
  add_headings(key);
  add_address_parts(split_address(address));
}

// The lines of a page's text file, counting a last one without a line break. A FIFO or a device in its place, which
// would keep the count waiting or counting for ever, is refused; a file that fails to be read is told of by the load.
int64_t line_count(const std::string& file) {
  const platform::File text = open_plain(file);
  int64_t lines = 0;
  char last = '\n';
  std::array<char, kCountingChunk> chunk;
  for (platform::Transfer read; (read = text.read(chunk.data(), chunk.size())).count > 0;) {
    lines += line_breaks_in({chunk.data(), read.count});
    last = chunk[read.count - 1];
  }
  return lines + (last != '\n');
}

// A page that the line table cannot hold stops the run before the table grows to its limit. Its copy refuses a page
// of more lines than the table was to take; this refuses a text file left from an earlier run, and one that this run
// wrote where the table got another lock scheme, since somebody opened it first. The lines of a text file that this
// run wrote were counted as it was written, and such a file goes with the refusal, as one refused while it is copied.
void check_size(int64_t page, const std::string& file, std::optional<int64_t> written_lines) {
  const int64_t lines = written_lines ? *written_lines : line_count(file), room = line_table_room();
  if (lines <= room) return;
  if (written_lines) call("ferase", file);
  fail(format("%s is too large for the line table: %lld lines, room for %lld", page_file(page, ".htm").c_str(),
              static_cast<long long>(lines), static_cast<long long>(room)));
}

}  // namespace

void extract_records(int64_t first_page, const WrittenLines& written) {
  at(254).select(Area::lines);
  for (int64_t page = first_page;; ++page) {
    const TemporaryScope temporaries;
    at(258).empty_table();
    const std::string file = page_file(page, ".txt");
    if (!at(261).call("file", file).is_true()) return;
    const auto nth = static_cast<size_t>(page - first_page);
    check_size(page, file, nth < written.size() ? std::optional(written[nth]) : std::nullopt);
    at(264).append_sdf(file);
    at(265).call("dbgotop");
    extract_page("n" + std::to_string(page));
  }
}

}  // namespace dv::app
