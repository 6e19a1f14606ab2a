// Reading WWIV record files: one reader for all of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/codec.h"
#include "common/record.h"
#include "dos/machine.h"
#include "run/session.h"

namespace pelorin {

// The fixed-size records of a WWIV file opened for reading, handed out one at a time from the
// file's current position and read in large blocks. Records are numbered as the board numbers
// them, from `first_number`: a record numbered 0 (record 0 of USER.LST, the header of an index)
// is no record of the board. A short last record is padded with NUL bytes; when it is a record
// of the board, a warning names the file and the record.
class RecordFile {
 public:
  RecordFile(Session& s, dos::File& file, int record_size, std::int64_t first_number = 1);
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile() = default;

  // The next record, valid until the next call; nothing once the file holds no more bytes.
  std::optional<std::string_view> Next();
  // The number of the record Next gave last.
  std::int64_t number() const { return number_ - 1; }
  // A file read again, as user.lst is for the votes, warns no more.
  void Quiet() { warn_ = false; }
  const std::string& dos_path() const { return file_.dos_path(); }

 private:
  Session& s_;
  dos::File& file_;
  std::size_t size_;
  std::size_t block_;  // bytes asked of the file per read: whole records, about 256 KiB
  std::int64_t number_;
  bool warn_ = true;
  Bytes buffer_;
  std::size_t at_ = 0;
  bool at_end_ = false;
};

// A file every real board has, found holding nothing to convert: a warning naming it, saying
// whether it is missing, empty or holds none (`holds_none`, "holds no user"), and what follows
// ("no users will be carried over").
void WarnNothingIn(Session& s, dos::File& file, std::string_view holds_none,
                   std::string_view what_follows);

// A name longer than the VBBS field it goes into is cut to it: a note about record `record` of
// `file` saying `what` ("sub-board 3: the name"), the whole name and what it becomes.
void NoteIfCut(Session& s, const std::string& file, std::int64_t record, std::string_view what,
               std::string_view name, Field field);

}  // namespace pelorin
