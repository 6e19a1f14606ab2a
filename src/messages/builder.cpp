#include "messages/builder.h"

#include "formats/wwiv/message_index.h"
#include "messages/message.h"
#include "messages/messages.h"
#include "run/paths.h"
#include "run/progress.h"
#include "run/record_file.h"

namespace pelorin {

DatabaseEnd BuildMessageDatabase(Session& s, const BoardPaths& paths, const BoardIdentity& board,
                                 AreaNames& names, const MessageArea& area,
                                 const DatabaseEnd* append) {
  names.message_databases.insert(UpperCase(area.database));
  // Built anew, so the database ends with this run's last message; a later area of the same
  // database goes on where the first left it. A DATABASE folder the tree could not make ends the
  // run here as a path not found.
  const std::string stem = InFolder(InFolder(paths.VbbsDir, "DATABASE"), area.database);
  dos::File dat = append ? s.dos.OpenBinary(stem + ".DAT") : s.dos.OpenReplacement(stem + ".DAT");
  dos::File bin = append ? s.dos.OpenBinary(stem + ".BIN") : s.dos.OpenReplacement(stem + ".BIN");
  if (append) {
    dat.Seek(append->headers_end);
    bin.Seek(static_cast<std::uint64_t>(append->bin_position - 1));
  }
  DatabaseWriter database(dat, bin, append ? append->bin_position : 1);

  // Letters have an index without a header record; a sub-board's starts with one.
  const bool email = area.IsMail();
  std::string index_name = email ? "EMAIL.DAT" : area.stem + ".SUB";
  dos::File index = s.dos.OpenReadOnly(InFolder(paths.DataDir, index_name));
  const std::string& index_path = index.dos_path();
  // WWIV makes a sub-board's index, header and all, at the first post: a sub-board without one
  // holds nothing yet. A board without mail has no EMAIL.DAT.
  if (!email && !index.is_open()) {
    s.Count(Tally::kEmptyAreas);
  } else if (!email && index.Size() == 0) {
    WarnNothingIn(s, index, "", "the sub-board's messages will not be carried over");
  }
  std::int64_t records =
      static_cast<std::int64_t>((index.Size() + index_record::kSize - 1) / index_record::kSize);
  // A sub-board's header record is record 0; its posts are records 1 on.
  RecordFile entries(s, index, index_record::kSize, email ? 1 : 0);
  if (!email && records > 0) {
    --records;
    const std::string_view header = *entries.Next();
    // WWIV never shortens the index: records past the live count are stale copies.
    std::int64_t count = GetInt(header, sub_index_header::kPostCount);
    if (count <= records) {
      records = count;
    } else {
      s.Warn(index_path, "counts " + std::to_string(count) + " posts but holds " +
                             std::to_string(records) + " records; all of them are converted");
    }
  }

  MessageConverter converter(s, paths, board.network, board.NodeNumber, area, database, index_path);
  for (std::int64_t count = 1; count <= records; ++count) {
    const std::string_view record = *entries.Next();
    s.progress.Count(count);
    converter.Convert(record, count);
  }

  s.progress.AreaFinished(converter.carried(), converter.skipped());

  DatabaseEnd end{database.headers_end(), database.position()};
  index.Close();
  bin.Close();
  dat.Close();
  return end;
}

void ConvertEmail(Session& s, const Board& board, AreaNames& names) {
  const InArea in_area(s, "private mail");
  s.progress.AreaStarted(Stage::kMail, "Electronic Mail");
  BuildMessageDatabase(s, board, board, names, MessageArea{"EMAIL", "EMAIL", 0});
}

}  // namespace pelorin
