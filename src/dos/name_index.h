// The names of one folder, for finding a name without regard to case: each name is kept once, in
// blocks that never move (a growing listing copies no name), and found through a sorted index of
// 8-byte entries, the hash of the upper-case name and where the name is kept.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace pelorin::dos {

class NameIndex {
 public:
  struct Entry {
    std::uint32_t hash;  // of the upper-case name
    std::uint32_t at;    // block number (high 16 bits) and offset in the block (low 16 bits)
  };

  // A name as the folder's listing gives it. Names are added until the index is sealed.
  void Add(std::string_view name);
  // The listing is whole: the index is made (one entry a name, no room to spare) and sorted.
  void Seal();
  // A name the folder got after it was sealed, put in its place in the index.
  void Insert(std::string_view name);

  // The name `name` has in the folder: itself when the folder holds it as it is, otherwise the
  // first in byte order of the names equal to it but for case; nothing when there is none.
  std::optional<std::string_view> Find(std::string_view name) const;

  std::size_t size() const { return entries_.size(); }
  std::size_t bytes() const;  // the memory it holds

  // FNV-1a over the name's bytes, upper-cased as they are read: no copy of the name is made.
  static std::uint32_t Hash(std::string_view name);

 private:
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::uint32_t size = 0;
    std::uint32_t used = 0;
  };
  const char* NameAt(std::uint32_t at) const;
  // Keeps the name; where it is kept, or nothing when it is not taken.
  std::optional<std::uint32_t> Keep(std::string_view name);
  std::vector<Block> blocks_;
  std::vector<Entry> entries_;  // sorted by hash, then by where the name is kept
  std::size_t names_ = 0;       // names added
};

// Memory a folder's index takes grows with its names, not with how they are kept.
static_assert(sizeof(NameIndex::Entry) <= 12);

}  // namespace pelorin::dos
