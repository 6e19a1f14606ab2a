#include "messages/message.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

#include "common/network.h"
#include "formats/vbbs/database_cfg.h"
#include "formats/vbbs/database_dat.h"
#include "formats/wwiv/message_index.h"
#include "run/paths.h"

namespace pelorin {
namespace {

namespace hdr = database_entry;
namespace idx = index_record;

constexpr std::string_view kCrLf = "\r\n";
constexpr char kCtrlZ = '\x1a';
// Also the stride of the blocks in ReadBlock, so it cannot be changed merely to read in larger
// pieces.
constexpr int kPiece = block_file::kBlockSize;
constexpr std::string_view kFile2Net = "------File2Net------";

// WWIV ends a text at the first Ctrl-Z of its last piece; one in an earlier piece is text.
Bytes BeforeCtrlZ(Bytes piece) {
  if (auto at = piece.find(kCtrlZ); at != Bytes::npos) piece.resize(at);
  return piece;
}

// The name a message file is looked up by first: the reference's four bytes in hexadecimal, in
// file order, its high zero bytes left off ("01" for 1).
std::string FirstFileName(std::int32_t reference) {
  return HexBytes(Int32Bytes(reference), 1);
}

// The name WWIV gives a message file: the number in hexadecimal, no leading zeros.
std::string WwivFileName(std::int32_t reference) {
  // Going through unsigned gives a negative reference its 32-bit pattern: 255 becomes FF and -1
  // becomes FFFFFFFF, which fits with its end mark.
  char name[16];
  std::snprintf(name, sizeof name, "%X",
                static_cast<unsigned>(static_cast<std::uint32_t>(reference)));
  return name;
}

int NetworkCode(Network network) {
  const NetworkFacts* facts = FactsOf(network);
  return facts ? facts->message_code : 0;
}

}  // namespace

MessageConverter::MessageConverter(Session& s, const BoardPaths& paths, Network network, int node,
                                   const MessageArea& area, DatabaseWriter& database,
                                   std::string index_path)
    : s_(s),
      paths_(paths),
      network_(network),
      area_(area),
      database_(database),
      index_path_(std::move(index_path)),
      email_(area.IsMail()),
      network_code_(NetworkCode(network)) {
  const std::optional<int> own = MappedNodeNumber(network, node);
  own_node_ = own.value_or(0);
  if (!own) {
    s.Warn(s.dos.AbsoluteDosPath(InFolder(paths.WwivDir, "config.dat")),
           "this board's node " + std::to_string(node) +
               " has no number in the target network; the messages of " + index_path_ +
               " get node 0");
  }
  fallback_node_ = own_node_;
  if (area.host_node != 0) {
    const std::optional<int> host = MappedNodeNumber(network, area.host_node);
    fallback_node_ = host.value_or(0);
    if (!host) {
      s.Warn(index_path_, "the sub-board's host node " + std::to_string(area.host_node) +
                              " has no number in the target network; its posts get node 0");
    }
  }
}

void MessageConverter::Convert(std::string_view record, std::int64_t number) {
  number_ = number;
  Bytes title = GetText(record, idx::kTitle);
  int recipient_node = 0;
  int recipient_user = 0;
  if (email_) {
    // A letter to this board carries its mapped node; another board's node stays as WWIV has it.
    recipient_node = static_cast<int>(GetInt(record, idx::kRecipientNode));
    recipient_user = static_cast<int>(GetInt(record, idx::kRecipientUser));
    // WWIV deletes a letter by clearing its recipient: it is no letter to carry over.
    if (recipient_node == 0 && recipient_user == 0) {
      s_.Count(Tally::kDeletedLetters);
      return;
    }
    if (recipient_node == 0) recipient_node = own_node_;
  }
  // WWIV showed an anonymous sender only to the sysop; VBBS would show it to everyone.
  bool anonymous = (GetInt(record, idx::kAnonymous) & 0x0F) != 0;
  int kind = static_cast<int>(GetInt(record, idx::kStorageKind));
  auto reference = static_cast<std::int32_t>(GetInt(record, idx::kStorageRef));

  EnterMessagesFolder();
  past_end_ = 0;
  Bytes buffer = FirstPiece(kind, reference);
  if (buffer.empty()) {
    own_file_.reset();
    s_.Count(Tally::kSkippedMessages);
    ++skipped_;
    return;
  }
  std::optional<Bytes> next = NextPiece();
  if (!next) buffer = BeforeCtrlZ(std::move(buffer));

  Bytes sender = TextBefore(buffer, kCrLf);
  buffer = TextAfter(buffer, kCrLf);
  Bytes date = TextBefore(buffer, kCrLf);
  buffer = TextAfter(buffer, kCrLf);
  if (date == kFile2Net) {
    own_file_.reset();
    return;
  }

  Bytes name = TextBefore(sender, " #");
  int user = sender.find(" #") != Bytes::npos ? LeadingNumber16(TextAfter(sender, " #"))
                                              : LeadingNumber16(sender);
  int origin = fallback_node_;
  if (sender.find('@') != Bytes::npos) {
    int node = LeadingNumber16(TextAfter(sender, "@"));
    const std::optional<int> mapped = MappedNodeNumber(network_, node);
    origin = mapped.value_or(0);
    if (!mapped) {
      RecordWarning("sender node " + std::to_string(node) +
                    " has no number in the target network; written as 0");
    }
  }
  if (anonymous) {
    name = ">UNKNOWN<";
    user = 0;
  }
  const Bytes day = date_line::Day(date);
  const Bytes time = date_line::Time(date);

  RecordBuilder header(hdr::kSize);
  header.Int(hdr::kSenderUser, user)
      .Int(hdr::kRecipientUser, recipient_user)
      .Text(hdr::kSenderName, name)
      .Text(hdr::kSpacesAfterSenderName, "")
      .Int(hdr::kOriginNode, origin)
      .Int(hdr::kDestinationNode, recipient_node)
      .Text(hdr::kSpacesAfterDestinationNode, "")
      .Text(hdr::kTitle, title)
      .Int(hdr::kZeroAfterTitle, 0)
      .Text(hdr::kDate, day)
      .Text(hdr::kTime, time)
      .Int(hdr::kZeroAfterTime, 0)
      .Int(hdr::kFileSize, 0)
      .Text(hdr::kFileName, "")
      .Int(hdr::kNetworkCode, network_code_)
      .Int(hdr::kDownloads, 0)
      .Int(hdr::kMailNumber, email_ ? database_record::kEmailNumber : 0);
  while (true) {
    database_.AddText(buffer);
    if (!next) break;
    buffer = std::move(*next);
    next = NextPiece();
    if (!next) buffer = BeforeCtrlZ(std::move(buffer));
  }
  own_file_.reset();
  if (past_end_ > 0) {
    RecordWarning("the block chain goes on past the end of " + blocks_->dos_path() + "; " +
                  std::to_string(past_end_) + " of its blocks read as empty");
  }
  // The length is known only once the body has streamed into .BIN.
  database_.AddEntry(header);
  s_.Count(email_ ? Tally::kLetters : Tally::kMessages);
  ++carried_;
}

// Entered, as the messages are found by name in it (and a relative one lies in the WWIV folder);
// a message not found there is warned about naming it.
void MessageConverter::EnterMessagesFolder() {
  if (in_messages_folder_) return;
  EnterWwivFolder(s_, paths_, paths_.MsgsDir);
  in_messages_folder_ = true;
}

Bytes MessageConverter::FirstPiece(int kind, std::int32_t reference) {
  if (kind == index_record::kBlockStorage) {
    chain_ = true;
    if (!blocks_) {
      blocks_ = s_.dos.OpenReadOnly(area_.stem + ".DAT");
      blocks_size_ = blocks_->Size();
      if (blocks_size_ == 0) {
        s_.Warn(blocks_->dos_path(), "is missing or empty: the messages of " + index_path_ +
                                         " stored there are skipped");
      }
    }
    if (reference < 0) {
      RecordWarning("block number " + std::to_string(reference) + " is negative; message skipped");
      return {};
    }
    section_ = reference / block_file::kBlocksPerSection;
    block_ = reference % block_file::kBlocksPerSection;
    visited_.reset();
    visited_.set(static_cast<std::size_t>(block_));
    if (block_ == 0) {
      // Block 0 of a section holds no text in WWIV: a chain never starts there.
      RecordWarning("its text would start at block " + std::to_string(reference) +
                    ", which holds no text; message skipped");
      return {};
    }
    Bytes piece = ReadBlock(section_, block_);
    if (piece.empty() && blocks_size_ != 0) {
      RecordWarning("block " + std::to_string(reference) + " lies beyond the end of " +
                    blocks_->dos_path() + "; message skipped");
    }
    return piece;
  }
  // A message file is read to its end, whatever the reference.
  chain_ = false;
  if (!OpenOwnFile(reference, kind)) {
    // Named as WWIV names it, so the sysop looks for the file WWIV wrote.
    const std::string first = FirstFileName(reference);
    const std::optional<std::string> own = WwivOwnName(reference, kind);
    const std::string other = own && *own != first ? " (nor as " + first + ")" : "";
    RecordWarning(fmt::format("message file {} not found in {}{}; message skipped",
                              own.value_or(first), s_.dos.CurrentDirectory(), other));
    return {};
  }
  Bytes piece = own_file_->Read(kPiece);
  if (piece.empty()) {
    RecordWarning("message file " + own_file_->dos_path() + " is empty; message skipped");
  }
  return piece;
}

std::optional<Bytes> MessageConverter::NextPiece() {
  if (!chain_) {
    Bytes piece = own_file_->Read(kPiece);
    if (piece.empty()) return std::nullopt;
    return piece;
  }
  LoadLinkTable(section_);
  const Field link = block_file::LinkField(block_);
  // The table word lies beyond the file's end.
  if (static_cast<std::size_t>(link.offset) + static_cast<std::size_t>(link.width) >
      table_.size()) {
    return std::nullopt;
  }
  const auto next = static_cast<int>(GetInt(table_, link));
  if (next == 0 || next >= block_file::kBlocksPerSection) return std::nullopt;
  if (visited_.test(static_cast<std::size_t>(next))) {
    RecordWarning("the block chain comes back to block " +
                  std::to_string(section_ * block_file::kBlocksPerSection + next) +
                  "; the text ends there");
    return std::nullopt;
  }
  visited_.set(static_cast<std::size_t>(next));
  block_ = next;
  Bytes piece = ReadBlock(section_, block_);
  if (piece.empty()) ++past_end_;
  return piece;
}

// The key joins reference and kind: 5 with kind 1 gives 21. Kinds from 2 up share a key because
// FindOwnFile looks for them in the same way; 64 bits keep the product from overflowing.
bool MessageConverter::OpenOwnFile(std::int32_t reference, int kind) {
  // Nothing writes into WWIV's folders during a run, so a file found missing stays missing: an
  // index of many empty records (all naming file 0) is looked up once, not once per record.
  const std::int64_t key = std::int64_t{reference} * 4 + std::min(kind, 2);
  if (absent_files_.contains(key)) return false;
  if (!FindOwnFile(reference, kind)) {
    absent_files_.insert(key);
    return false;
  }
  return true;
}

std::optional<std::string> MessageConverter::WwivOwnName(std::int32_t reference, int kind) const {
  if (kind > 1) return std::nullopt;
  std::string name = WwivFileName(reference);
  if (kind == 1) name = area_.stem + "\\" + name;
  return name;
}

bool MessageConverter::FindOwnFile(std::int32_t reference, int kind) {
  own_file_ = s_.dos.OpenIfThere(FirstFileName(reference));
  // Then where WWIV itself keeps the file.
  if (!own_file_) {
    if (const std::optional<std::string> own = WwivOwnName(reference, kind)) {
      own_file_ = s_.dos.OpenIfThere(*own);
    }
  }
  return own_file_.has_value();
}

// A section is its link table followed by its blocks, so block 3 of section 0 starts 1536 bytes
// after the table. A block past the end gives an empty piece.
Bytes MessageConverter::ReadBlock(std::int64_t section, int block) {
  std::uint64_t offset =
      static_cast<std::uint64_t>(section * block_file::kSectionSize + block_file::kTableSize) +
      static_cast<std::uint64_t>(block) * kPiece;
  if (offset >= blocks_size_) return {};
  if (offset != blocks_position_) blocks_->Seek(offset);
  Bytes piece = blocks_->Read(kPiece);
  // LoadLinkTable reads through the same handle, so both must record where they stopped, or a
  // needed seek would be left out.
  blocks_position_ = offset + piece.size();
  return piece;
}

void MessageConverter::LoadLinkTable(std::int64_t section) {
  if (table_section_ == section) return;
  // Set before the read, so a section past the end is remembered too: its table stays empty and
  // NextPiece ends the chain there.
  table_section_ = section;
  auto offset = static_cast<std::uint64_t>(section * block_file::kSectionSize);
  table_.clear();
  if (offset >= blocks_size_) return;
  if (offset != blocks_position_) blocks_->Seek(offset);
  table_ = blocks_->Read(block_file::kTableSize);
  blocks_position_ = offset + table_.size();
}

void MessageConverter::RecordWarning(const std::string& text) {
  // The count runs over the whole area, so the 21st warning is the first that goes unshown,
  // whichever records the earlier ones came from.
  if (record_warnings_++ < kShownRecordWarnings) {
    s_.Warn(index_path_, number_, text);
  } else {
    s_.WarnUnshown(index_path_, number_, text);
  }
}

}  // namespace pelorin
