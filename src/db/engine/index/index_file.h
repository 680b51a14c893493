// The pages of one open index file. Nothing here, nor in the cursor and the tree routines above it, raises an error or
// runs other code: a call that fails answers false and leaves a fault, and from then on every call fails.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "db/engine/file/data_file.h"
#include "db/engine/index/page.h"
#include "db/engine/index/written_order.h"

namespace dv {

struct IndexFault {
  enum Kind { none, damaged_page, failed_write, misused_page, closed };

  Kind kind = none;
  uint32_t page = 0;
  int detail = 0;  // the system's error number, or a PageMisuse

  explicit operator bool() const { return kind != none; }
};

class IndexFile {
 public:
  // The prefix has no flaw. When the file is `exclusive`, nobody else changes it: its pages are cached and its prefix
  // is not read again. The opener may have mapped the file for reading.
  IndexFile(DataFile file, const IndexPrefix& prefix, const IndexTexts& texts, bool exclusive);

  DataFile& data() { return file_; }
  const DataFile& data() const { return file_; }
  const IndexTexts& texts() const { return texts_; }
  const KeyFormat& keys() const { return keys_; }
  const WrittenOrder& written_order() const { return written_order_; }
  void take_numbers_as_exact() { written_order_.take_numbers_as_exact(); }
  PageLayout layout() const { return layout_; }
  bool is_exclusive() const { return exclusive_; }
  bool is_empty() const { return header.ulKeyCnt == 0; }
  bool has_written_pages() const { return pages_written_; }
  bool size_agrees() const;
  // No write of whole pages leaves a file that ends inside a page: see `mark_as_suspect`. The mark that this process
  // keeps on an exclusive file (below) does not count.
  bool ends_inside_a_page() const;
  // The file ended inside a page when it was opened, or a check found it damaged, and it has not been built afresh
  // since: its tree is not to be read.
  bool asks_for_rebuild() const { return asks_for_rebuild_; }
  // Whether the fault may have left the tree on the disk half changed. A prefix that could not take the table's write
  // counter leaves the tree whole.
  bool may_be_half_changed() const { return pages_written_ && !lost_only_counter_; }

  const IndexFault& fault() const { return fault_; }
  bool fail(IndexFault fault);
  // A damaged page that a check met before this process wrote to the file becomes the file's asking for a rebuild, so
  // that it is reported at the order's first use and the program can rebuild it before. Whether there was one.
  bool set_aside_damage();

  // Takes in what other processes have changed.
  bool diIdxReadHd();
  // Writes the prefix if it differs from the file's.
  bool diIdxWriteHd();

  bool diIdxReadPg(uint32_t number, bool is_leaf, IndexPage& page);
  bool diIdxWritePg(const IndexPage& page);
  // An empty page: the first free one, or else a new one at the end.
  bool diIdxGetNewPg(IndexPage& page);
  bool diIdxFreePg(uint32_t number);

  // An exclusive file's prefix is written only at commit and close, so from the first change of a page, or of a record
  // of the table, until then the file ends inside a page: a kill in between leaves the mark of a change that stopped
  // half-way, and the next open asks for a rebuild. Writing the prefix takes the mark away again.
  void mark_for_changes() { mark_before_writing(0); }

  // For a build of a tree of `pages` pages, page 0 among them, also after a fault. From the start until the finish the
  // file ends inside a page, so that a build cut short leaves one that asks for a rebuild; page 0 holds an empty tree
  // meanwhile. In between come runs of pages that follow each other.
  bool start_afresh(uint32_t pages);
  bool write_run(std::span<const IndexPage> pages);
  // Writes all of page 0 and takes the mark away.
  bool finish_build();

  // After a change that stopped half-way: makes the file end inside a page, so that the next open asks for a rebuild.
  // The disk may refuse that too, and it may be tried again.
  platform::Status mark_as_suspect();

  IndexPrefix header;

 private:
  bool read(uint32_t number, IndexPage& page);
  bool write(uint32_t number, std::string_view bytes);
  bool write_change(const IndexPage& page);
  bool write_first_page();
  bool put_on_disk();
  bool mark_before_writing(uint32_t number);
  void remove_own_mark();
  int64_t whole_size() const;
  void convert(IndexPage& page) const;
  bool caches(uint32_t number, bool is_leaf) const;
  std::unique_ptr<IndexPage>& cache_slot(uint32_t number, bool is_leaf);
  void uncache(uint32_t number);

  DataFile file_;
  IndexPrefix stored_;  // as the file has it
  IndexTexts texts_;
  KeyFormat keys_;
  WrittenOrder written_order_{keys_, texts_};
  PageLayout layout_;
  bool exclusive_;
  bool pages_written_ = false;
  bool lost_only_counter_ = false;
  int64_t own_mark_at_ = -1;  // the size of the pages before the byte of this process's mark, or -1
  bool asks_for_rebuild_;
  IndexFault fault_;
  std::vector<std::unique_ptr<IndexPage>> cache_;
};

}  // namespace dv
