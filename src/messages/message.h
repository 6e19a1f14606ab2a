// The conversion of one WWIV message into a VBBS database: its text found in the area's message
// storage, the two header lines split off, a header appended to .DAT and the body to .BIN.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

#include "formats/vbbs/database_writer.h"
#include "formats/wwiv/message_blocks.h"
#include "messages/builder.h"
#include "run/session.h"

namespace pelorin {

// Converts the messages of one area, in index order. The area's block file stays open across its
// messages, with the link table of the section last used; a body streams from WWIV's storage into
// .BIN in pieces of at most 512 bytes.
class MessageConverter {
 public:
  // `database` is where the area's messages go; index_path is the DOS path of the area's index,
  // whose records the warnings are about. `network` and `node` are the board's, from config.dat
  // in the WWIV directory of `paths`.
  MessageConverter(Session& s, const BoardPaths& paths, Network network, int node,
                   const MessageArea& area, DatabaseWriter& database, std::string index_path);

  // One index record (100 bytes); `number` counts the area's index records from 1.
  void Convert(std::string_view record, std::int64_t number);
  // The area's messages converted so far, and those skipped (a letter WWIV deleted, or a
  // File2Net record, is neither).
  std::int64_t carried() const { return carried_; }
  std::int64_t skipped() const { return skipped_; }

 private:
  void EnterMessagesFolder();
  Bytes FirstPiece(int kind, std::int32_t reference);
  // The next piece of the text; none past its last.
  std::optional<Bytes> NextPiece();
  bool OpenOwnFile(std::int32_t reference, int kind);
  bool FindOwnFile(std::int32_t reference, int kind);
  // The name WWIV keeps a message file of storage kind 0 or 1 under (kind 1 in the area's
  // subfolder); none for another kind.
  std::optional<std::string> WwivOwnName(std::int32_t reference, int kind) const;
  Bytes ReadBlock(std::int64_t section, int block);
  void LoadLinkTable(std::int64_t section);
  // A warning about the current index record. A damaged index can give one for every record:
  // past the first few of an area they are only counted, so the sysop's screen stays readable.
  void RecordWarning(const std::string& text);
  static constexpr std::int64_t kShownRecordWarnings = 20;
  std::int64_t record_warnings_ = 0;
  std::int64_t past_end_ = 0;  // blocks of the current chain that lie past the end of the file
  std::int64_t carried_ = 0;
  std::int64_t skipped_ = 0;

  Session& s_;
  const BoardPaths& paths_;
  Network network_;
  const MessageArea& area_;
  DatabaseWriter& database_;
  std::string index_path_;  // "D:\WWIV\DATA\GENERAL.SUB"
  bool email_;
  int network_code_;
  int own_node_;       // this board's node, mapped
  int fallback_node_;  // the origin of posts whose sender line names none
  bool in_messages_folder_ = false;
  std::int64_t number_ = 0;

  // The text being read: the blocks of a chain, or a file's pieces.
  bool chain_ = false;
  std::int64_t section_ = 0;
  int block_ = 0;
  std::bitset<block_file::kBlocksPerSection> visited_;
  std::optional<dos::File> own_file_;
  std::unordered_set<std::int64_t> absent_files_;  // message files looked for and not found

  // The area's block file, opened at its first message stored there.
  std::optional<dos::File> blocks_;
  std::uint64_t blocks_size_ = 0;
  std::uint64_t blocks_position_ = 0;  // where the next read starts, to spare seeks
  std::int64_t table_section_ = -1;
  Bytes table_;
};

}  // namespace pelorin
