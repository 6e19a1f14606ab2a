// Builders for WWIV's message areas: subs.dat records, network sub-board files, .SUB indexes and
// EMAIL.DAT records, block files built block by block (sections past 2048 blocks included), and
// one-file messages. Used by the tests, the sample board and the benchmarks.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/codec.h"
#include "support/fixture.h"

namespace pelorin::test {

namespace fs = std::filesystem;

// One sub-board of subs.dat (63 bytes).
struct SubBoard {
  Bytes name;
  Bytes stem;
  int read_level = 10;
  int post_level = 20;
  int minimum_age = 0;
  int max_messages = 50;
  int restrictions = 0;  // the 16-bit access-restriction word
  int net_type = 0;      // 0: a local sub-board
  // Byte 40, the name's last: the network's number in NETWORKS.DAT when bit 7 of the age byte is
  // set (negative: left to the name).
  int network_number = -1;
};
Bytes SubBoardRecord(const SubBoard& sub);
void WriteSubsDat(const fs::path& data, const std::vector<SubBoard>& subs);
// SUBS.XTR in the data folder, as given.
void WriteSubsXtr(const fs::path& data, std::string_view text);
// "NN" + type + ".NET" in the data folder.
void WriteNetFile(const fs::path& data, int net_type, std::string_view text);

// One record of a message index (100 bytes).
struct IndexEntry {
  Bytes title;
  int anonymous = 0;       // byte 81
  int recipient_node = 0;  // e-mail
  int recipient_user = 0;  // e-mail
  int storage_kind = 2;    // 2: block file; else one file per message
  std::int32_t reference = 0;
};
Bytes IndexRecord(const IndexEntry& entry);
Bytes SubIndexHeader(int post_count);  // the record that starts a .SUB
// stem + ".SUB": the header (post count: the number of entries unless given), then the entries.
void WriteSubIndex(const fs::path& data, std::string_view stem,
                   const std::vector<IndexEntry>& entries, std::optional<int> post_count = {});
void WriteEmailIndex(const fs::path& data, const std::vector<IndexEntry>& entries);

// A message text as WWIV stores it: the sender line, the date line, then the body.
Bytes MessageText(std::string_view sender, std::string_view date, std::string_view body);

// Block file geometry: a section is a 4096-byte link table and 2048 blocks of 512 bytes.
inline constexpr int kBlockSize = 512;
inline constexpr int kBlocksPerSection = 2048;
inline constexpr std::int64_t kSectionSize = 4096 + std::int64_t{kBlockSize} * kBlocksPerSection;
std::int64_t BlockOffset(std::int32_t reference);  // where block r's data starts
std::int64_t LinkOffset(std::int32_t reference);   // where block r's link word lies

// A WWIV block file written block by block to the host file (created or truncated). Texts go in
// fresh blocks of one section, chained in order; a text ending inside a block is followed by
// Ctrl-Z and NUL bytes. The link tables are written on Close.
class BlockFileWriter {
 public:
  explicit BlockFileWriter(const fs::path& host);
  ~BlockFileWriter();
  BlockFileWriter(const BlockFileWriter&) = delete;
  BlockFileWriter& operator=(const BlockFileWriter&) = delete;

  // Stores text in a new chain; returns the reference of its first block.
  std::int32_t Add(std::string_view text);
  // Chains given by hand (damaged tables, Ctrl-Z in mid-block): a block's bytes (up to 512,
  // the rest NUL) and its link word.
  void SetBlock(std::int32_t reference, std::string_view data);
  void SetLink(std::int32_t reference, std::uint16_t next);
  // The next chain starts at this block (references below it are left as they are).
  void SkipTo(std::int32_t reference);
  void Close();

 private:
  void WriteAt(std::int64_t offset, std::string_view bytes);
  fs::path host_;
  std::FILE* fp_ = nullptr;
  bool in_memory_ = false;  // the file helpers write to a disk in memory: kept here until Close
  Bytes memory_;
  std::int64_t position_ = 0;
  std::map<std::int64_t, std::vector<std::uint16_t>> tables_;  // by section
  std::int32_t next_ = 1;  // block 0 of a section starts no chain
};

// The names of a one-file message: the one looked up first (the reference's bytes in hex,
// lowest first, high zero bytes dropped) and the one WWIV gives it (plain hexadecimal).
std::string HexName(std::int32_t reference);
std::string WwivName(std::int32_t reference);

// A generated board for the demo and the benchmarks: `subs` sub-boards (every third a network
// one) of `per_sub` posts each and `letters` e-mails, bodies of about `body_bytes` bytes, in block
// files. Returns the number of messages written.
struct GeneratedBoard {
  std::int64_t messages = 0;
  std::int64_t text_bytes = 0;
};
// With `own_file_every` n > 0, every n-th message is stored in a file of its own in `msgs`
// instead, as WWIV's older boards keep them: named by HexName, or with `wwiv_names` by WwivName.
GeneratedBoard GenerateMessageBoard(const fs::path& data, const fs::path& msgs, int subs,
                                    int per_sub, int letters, int body_bytes,
                                    std::uint32_t seed = 1, int own_file_every = 0,
                                    bool wwiv_names = false);

// What a message run starts from: the VBBS database folder, the board's paths (the message folder
// as the intake resolves it from its stored form, relative to the WWIV folder), WWIVnet, this
// board node 5.
void PrepareMessageRun(const Board& board, pelorin::Board& g);

}  // namespace pelorin::test
