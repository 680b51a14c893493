/* bench_staging_loop: the least that varnel2 has to do for the pages in the current folder, in plain C. For each page
 * it stages the lines as blank-padded records in one write, replacing those of the page before, and searches them in
 * memory for the ten markers. It writes no text files and no result tables. Prints how many markers it found.
 *
 * Durability is made nearly equal: it calls fdatasync once a page, when the staged lines have been taken off, where
 * varnel2 syncs twice, the new table of lines and the folder that it is renamed in. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kRecordSize = 4112, kHeaderSize = 65, kPermissions = 0666 };

/* Only the first of each is wanted, but every heading. */
static const char* const kMarkers[] = {
    "<div class=\"title\">", "sourceTitle", "Abstract:", "TCcountFR", "UT=WOS:", "PubMed ID:",
    "Document Type:",        "Address:",    "Author(s):"};
static const char kHeadingMarker[] = "MESH heading\">";

static void require(int done) {
  if (done) return;
  perror("bench_staging_loop");
  exit(EXIT_FAILURE);
}

struct Buffer {
  char* bytes;
  size_t size, room;
};

static void make_room(struct Buffer* buffer, size_t size) {
  if (size <= buffer->room) return;
  buffer->room = size * 2;
  buffer->bytes = realloc(buffer->bytes, buffer->room);
  require(buffer->bytes != NULL);
}

static int read_page(int number, struct Buffer* page) {
  char name[32];
  snprintf(name, sizeof name, "p%d.htm", number);
  const int file = open(name, O_RDONLY);
  if (file < 0) return 0;
  struct stat status;
  require(fstat(file, &status) == 0);
  make_room(page, (size_t)status.st_size);
  page->size = (size_t)status.st_size;
  require(read(file, page->bytes, page->size) == status.st_size && close(file) == 0);
  return 1;
}

/* One record a line, the longest cut to fit, after a blank deletion mark. */
static void stage(const struct Buffer* page, struct Buffer* records) {
  records->size = 0;
  for (const char *line = page->bytes, *end = page->bytes + page->size; line < end;) {
    const char* line_end = memchr(line, '\n', (size_t)(end - line));
    size_t length = (size_t)((line_end ? line_end : end) - line);
    if (length > kRecordSize - 1) length = kRecordSize - 1;
    make_room(records, records->size + kRecordSize);
    char* record = records->bytes + records->size;
    record[0] = ' ';
    memcpy(record + 1, line, length);
    memset(record + 1 + length, ' ', kRecordSize - 1 - length);
    records->size += kRecordSize;
    line += length + (line + length < end && line[length] == '\n');
  }
}

static void replace_records(int table, const struct Buffer* records) {
  require(ftruncate(table, kHeaderSize) == 0 && fdatasync(table) == 0);
  require(pwrite(table, records->bytes, records->size, kHeaderSize) == (ssize_t)records->size);
}

/* The place just past the marker, or NULL. */
static const char* past(const char* text, const char* end, const char* marker) {
  const size_t length = strlen(marker);
  const char* found = memmem(text, (size_t)(end - text), marker, length);
  return found ? found + length : NULL;
}

static int count_markers(const struct Buffer* records) {
  const char* end = records->bytes + records->size;
  int found = 0;
  for (size_t i = 0; i < sizeof kMarkers / sizeof *kMarkers; ++i) found += past(records->bytes, end, kMarkers[i]) != 0;
  for (const char* rest = records->bytes; (rest = past(rest, end, kHeadingMarker)) != NULL;) ++found;
  return found;
}

int main(void) {
  const int table = open("data.dbf", O_WRONLY | O_CREAT | O_EXCL, kPermissions);
  require(table >= 0);
  struct Buffer page = {0}, records = {0};
  int found = 0;
  for (int n = 1; read_page(n, &page); ++n) {
    stage(&page, &records);
    replace_records(table, &records);
    found += count_markers(&records);
  }
  require(close(table) == 0 && unlink("data.dbf") == 0);
  free(page.bytes);
  free(records.bytes);
  printf("=%d=\n", found);
  return 0;
}
