/*
 * Builds WWIV message areas for the tests. Fixed-size records start as NUL bytes, are patched at
 * set offsets, then joined and written as whole files. Message texts take another path:
 * BlockFileWriter::Add cuts them into 512-byte blocks and returns the first block's reference,
 * which the caller puts into an IndexEntry, so a text is stored before the index entry naming it
 * is made. The writer keeps its link tables in memory until Close, so a block file is complete
 * only after that. GenerateMessageBoard drives both paths from one random generator.
 */
#include "support/wwiv_messages.h"

#include <random>
#include <stdexcept>

#include "support/fixture.h"
#include "support/record_bytes.h"

namespace pelorin::test {

Bytes SubBoardRecord(const SubBoard& sub) {
  Bytes rec(63, '\0');
  PutText(rec, 0, 41, sub.name);
  PutText(rec, 41, 9, sub.stem);
  PutInt(rec, 51, 1, sub.read_level);
  PutInt(rec, 52, 1, sub.post_level);
  PutInt(rec, 54, 1, sub.minimum_age);
  PutInt(rec, 55, 2, sub.max_messages);
  PutInt(rec, 57, 2, sub.restrictions);
  PutInt(rec, 61, 2, sub.net_type);
  // Byte 40 is also the last of the 41 name bytes, so this has to follow the name's PutText, which
  // would otherwise overwrite it.
  if (sub.network_number >= 0) PutInt(rec, 40, 1, sub.network_number);
  return rec;
}

void WriteSubsDat(const fs::path& data, const std::vector<SubBoard>& subs) {
  Bytes out;
  for (const auto& sub : subs) out += SubBoardRecord(sub);
  WriteFile(data / "SUBS.DAT", out);
}

void WriteSubsXtr(const fs::path& data, std::string_view text) {
  WriteFile(data / "SUBS.XTR", text);
}

void WriteNetFile(const fs::path& data, int net_type, std::string_view text) {
  WriteFile(data / ("NN" + std::to_string(net_type) + ".NET"), text);
}

Bytes IndexRecord(const IndexEntry& entry) {
  Bytes rec(100, '\0');
  PutText(rec, 0, 81, entry.title);
  PutInt(rec, 81, 1, entry.anonymous);
  PutInt(rec, 87, 2, entry.recipient_node);
  PutInt(rec, 89, 2, entry.recipient_user);
  PutInt(rec, 95, 1, entry.storage_kind);
  PutInt(rec, 96, 4, entry.reference);
  return rec;
}

Bytes SubIndexHeader(int post_count) {
  Bytes rec(100, '\0');
  PutText(rec, 0, 81, "header");
  PutInt(rec, 85, 2, post_count);
  return rec;
}

// A given post_count goes into the header as it is, so a test can make the header disagree with
// the records, such as 5 posts claimed over 3 entries.
void WriteSubIndex(const fs::path& data, std::string_view stem,
                   const std::vector<IndexEntry>& entries, std::optional<int> post_count) {
  Bytes out = SubIndexHeader(post_count.value_or(static_cast<int>(entries.size())));
  for (const auto& e : entries) out += IndexRecord(e);
  WriteFile(data / (std::string(stem) + ".SUB"), out);
}

// Unlike a .SUB, this index has no header record: the first letter is record 0.
void WriteEmailIndex(const fs::path& data, const std::vector<IndexEntry>& entries) {
  Bytes out;
  for (const auto& e : entries) out += IndexRecord(e);
  WriteFile(data / "EMAIL.DAT", out);
}

Bytes MessageText(std::string_view sender, std::string_view date, std::string_view body) {
  return std::string(sender) + "\r\n" + std::string(date) + "\r\n" + std::string(body);
}

// The quotient picks the section and the remainder the block within it. Block 2049 is block 1 of
// section 1, so its data starts at 1052672 + 4096 + 512 = 1057280.
std::int64_t BlockOffset(std::int32_t reference) {
  return (reference / kBlocksPerSection) * kSectionSize + 4096 +
         std::int64_t{kBlockSize} * (reference % kBlocksPerSection);
}

// Link words take two bytes each from the start of the section, so the one for block 2049 lies at
// 1052672 + 2 = 1052674.
std::int64_t LinkOffset(std::int32_t reference) {
  return (reference / kBlocksPerSection) * kSectionSize + 2 * (reference % kBlocksPerSection);
}

BlockFileWriter::BlockFileWriter(const fs::path& host) : host_(host) {
  // fp_ stays null in this mode; WriteAt and Close go by in_memory_ instead.
  if (WritingToMemory()) {
    in_memory_ = true;
    return;
  }
  fs::create_directories(host.parent_path());
  fp_ = std::fopen(host.c_str(), "wb");
  if (!fp_) throw std::runtime_error("cannot create " + host.string());
  std::setvbuf(fp_, nullptr, _IOFBF, 1 << 18);
}

BlockFileWriter::~BlockFileWriter() {
  Close();
}

void BlockFileWriter::WriteAt(std::int64_t offset, std::string_view bytes) {
  if (in_memory_) {
    const auto at = static_cast<std::size_t>(offset);
    // Growing with NUL bytes fills the gaps left by skipped blocks and by tables not yet written,
    // so writes may come in any order.
    if (memory_.size() < at + bytes.size()) memory_.resize(at + bytes.size(), '\0');
    memory_.replace(at, bytes.size(), bytes);
    return;
  }
  // position_ follows the file position, so blocks written one after another need no seek.
  if (offset != position_) fseeko(fp_, static_cast<off_t>(offset), SEEK_SET);
  std::fwrite(bytes.data(), 1, bytes.size(), fp_);
  position_ = offset + static_cast<std::int64_t>(bytes.size());
}

void BlockFileWriter::SetBlock(std::int32_t reference, std::string_view data) {
  Bytes block(data.substr(0, kBlockSize));
  block.resize(kBlockSize, '\0');
  WriteAt(BlockOffset(reference), block);
  // Makes the section's table even if no link is set in it, so that Close writes one. Links
  // already there stay, since the size does not change.
  tables_[reference / kBlocksPerSection].resize(kBlocksPerSection, 0);
}

void BlockFileWriter::SetLink(std::int32_t reference, std::uint16_t next) {
  auto& table = tables_[reference / kBlocksPerSection];
  table.resize(kBlocksPerSection, 0);
  table[reference % kBlocksPerSection] = next;
}

void BlockFileWriter::SkipTo(std::int32_t reference) {
  next_ = reference;
}

std::int32_t BlockFileWriter::Add(std::string_view text) {
  // Rounds up: 512 bytes take one block and 513 take two. An empty text still takes one, so that
  // it has a reference to return.
  std::int32_t count = text.empty() ? 1 : static_cast<std::int32_t>((text.size() + 511) / 512);
  // Block 0 of a section is passed over, which leaves at most 2047 blocks for a chain.
  if (count >= kBlocksPerSection) throw std::runtime_error("text too long for one section");
  if (next_ % kBlocksPerSection == 0) ++next_;
  // With next_ at 2047 a one-block text still fits (2047 + 1 = 2048), but a two-block text does
  // not and starts at 2049.
  if (next_ % kBlocksPerSection + count > kBlocksPerSection) {
    next_ = (next_ / kBlocksPerSection + 1) * kBlocksPerSection + 1;  // chains keep to a section
  }
  std::int32_t first = next_;
  for (std::int32_t i = 0; i < count; ++i) {
    std::string_view piece =
        text.substr(std::min(text.size(), std::size_t(i) * kBlockSize), kBlockSize);
    Bytes block(piece);
    // A text that fills its last block exactly gets no Ctrl-Z; only the link word 65535 ends it.
    if (block.size() < kBlockSize) block += '\x1a';
    SetBlock(first + i, block);
    // A link holds the block's number within the section, not the whole reference: block 2049
    // links to block 2050 as 2.
    SetLink(first + i, i + 1 < count
                           ? static_cast<std::uint16_t>((first + i + 1) % kBlocksPerSection)
                           : 65535);
  }
  next_ = first + count;
  return first;
}

void BlockFileWriter::Close() {
  // Makes a second call do nothing, since the destructor calls Close again after an explicit one.
  if (!fp_ && !in_memory_) return;
  for (const auto& [section, table] : tables_) {
    Bytes bytes(4096, '\0');
    // SetBlock and SetLink both size a table to 2048 words, so this index stays in range.
    for (int i = 0; i < kBlocksPerSection; ++i) PutInt(bytes, 2 * i, 2, table[i]);
    WriteAt(section * kSectionSize, bytes);
  }
  if (in_memory_) {
    in_memory_ = false;
    WriteFile(host_, memory_);
    return;
  }
  std::fclose(fp_);
  fp_ = nullptr;
}

// Reference 256 (0x100) keeps two bytes and gives "0001", where WwivName gives "100". At least one
// byte is kept, so reference 0 gives "00".
std::string HexName(std::int32_t reference) {
  auto v = static_cast<std::uint32_t>(reference);
  int keep = 4;
  while (keep > 1 && ((v >> (8 * (keep - 1))) & 0xFF) == 0) --keep;
  std::string out;
  char pair[3];
  for (int i = 0; i < keep; ++i) {
    std::snprintf(pair, sizeof pair, "%02X", (v >> (8 * i)) & 0xFF);
    out += pair;
  }
  return out;
}

std::string WwivName(std::int32_t reference) {
  char name[16];
  std::snprintf(name, sizeof name, "%X", static_cast<std::uint32_t>(reference));
  return name;
}

GeneratedBoard GenerateMessageBoard(const fs::path& data, const fs::path& msgs, int subs,
                                    int per_sub, int letters, int body_bytes, std::uint32_t seed,
                                    int own_file_every, bool wwiv_names) {
  // Every random choice below draws from this generator, so adding, dropping or moving a draw
  // changes all that is generated after it for the same seed.
  std::mt19937 random(seed);
  static constexpr const char* kWords[] = {"the",   "board", "message", "reply", "modem",
                                           "sysop", "file",  "network", "baud",  "door"};
  auto body = [&](int size) {
    Bytes out;
    while (static_cast<int>(out.size()) < size) {
      out += kWords[random() % 10];
      out += (random() % 12 == 0) ? "\r\n" : " ";
    }
    return out;
  };
  GeneratedBoard made;
  // Counts on through all sub-boards and the e-mail, because their one-file messages share the
  // msgs folder and a repeated reference would overwrite a file.
  std::int32_t own_files = 0;
  auto fill = [&](BlockFileWriter& blocks, int count, bool email) {
    std::vector<IndexEntry> entries;
    for (int i = 0; i < count; ++i) {
      // From half of body_bytes to one and a half times as much: 1000 gives 500 to 1500.
      int size =
          body_bytes / 2 + static_cast<int>(random() % static_cast<unsigned>(body_bytes + 1));
      Bytes sender = "USER " + std::to_string(i % 500) + " #" + std::to_string(1 + i % 500);
      if (i % 4 == 0) sender += " @" + std::to_string(1 + random() % 9000);
      Bytes text = MessageText(sender, "Sat Dec 07 22:30:15 1991", body(size));
      IndexEntry e;
      e.title = "Subject number " + std::to_string(i);
      // made.messages is raised only at the end of the pass and runs on from board to board, so a
      // value of 3 picks messages 0, 3, 6 and so on.
      if (own_file_every > 0 && made.messages % own_file_every == 0) {
        e.storage_kind = 0;
        e.reference = ++own_files;
        WriteFile(msgs / (wwiv_names ? WwivName(e.reference) : HexName(e.reference)), text);
      } else {
        e.reference = blocks.Add(text);
      }
      if (email) e.recipient_user = 1 + i % 500;
      entries.push_back(e);
      ++made.messages;
      made.text_bytes += static_cast<std::int64_t>(text.size());
    }
    return entries;
  };
  std::vector<SubBoard> list;
  for (int n = 1; n <= subs; ++n) {
    SubBoard sub;
    sub.name = "Generated sub-board " + std::to_string(n);
    sub.stem = "GEN" + std::to_string(n);
    if (n % 3 == 0) {
      sub.net_type = n;
      WriteNetFile(data, n, std::to_string(100 + n) + "\r\n");
    }
    list.push_back(sub);
    // Lives for one pass of the loop; its destructor writes the link tables after the index has
    // been written.
    BlockFileWriter blocks(msgs / (sub.stem + ".DAT"));
    WriteSubIndex(data, sub.stem, fill(blocks, per_sub, false));
  }
  WriteSubsDat(data, list);
  BlockFileWriter mail(msgs / "EMAIL.DAT");
  WriteEmailIndex(data, fill(mail, letters, true));
  return made;
}

void PrepareMessageRun(const Board& board, pelorin::Board& g) {
  fs::create_directories(board.vbbs() / "DATABASE");
  g.VbbsDir = "C:\\VBBS";
  g.WwivDir = "D:\\WWIV";
  g.DataDir = "D:\\WWIV\\DATA";
  g.MsgsDir = {.path = "D:\\WWIV\\MSGS", .stored = "MSGS"};
  g.network = Network::kWwivnet;
  g.NodeNumber = 5;
}

}  // namespace pelorin::test
