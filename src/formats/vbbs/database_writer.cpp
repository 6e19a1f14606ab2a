/*
 * Sums the text pieces as they go to .BIN, so the closing header can record their total length.
 */
#include "formats/vbbs/database_writer.h"

#include "formats/vbbs/database_dat.h"

namespace pelorin {

void DatabaseWriter::AddText(std::string_view piece) {
  bin_.Write(piece);
  length_ += static_cast<std::int64_t>(piece.size());
}

void DatabaseWriter::AddEntry(RecordBuilder& header) {
  header.Int(database_entry::kTextPosition, position_).Int(database_entry::kTextLength, length_);
  dat_.Write(header.bytes());
  // A 5-byte text at 1 puts the next at 6.
  position_ += length_;
  length_ = 0;
}

}  // namespace pelorin
