// The VBBS files as the read-back sees them: tables of its own, laid out apart from the
// converter's writers, so that a fault in a writer's table is not read back as right. Only the
// fields the read-back compares or shows are named. Texts are padded with blanks; integers
// little-endian.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/record.h"
#include "dos/host_disk.h"

namespace pelorin::verify {

// DATA\USERFILE.DAT: user k is record k - 1.
namespace user_entry {
inline constexpr int kSize = 370;
inline constexpr Field kName{16, 16, Enc::kText};
inline constexpr Field kFullName{32, 32, Enc::kText};
inline constexpr Field kPassword{156, 8, Enc::kText};
inline constexpr Field kSecurityLevel{350, 2, Enc::kInt16};
inline constexpr Field kFields[] = {kName, kFullName, kPassword, kSecurityLevel};
static_assert(FieldsFit(kFields, kSize) && FieldsApart(kFields), "user_entry");
}  // namespace user_entry

// VOTE.CFG: one question a record, with up to eight answers.
namespace question_entry {
inline constexpr int kSize = 546;
inline constexpr Field kQuestion{0, 64, Enc::kText};
inline constexpr Field kAnswerCount{64, 2, Enc::kInt16};
inline constexpr int kAnswers = 8;
constexpr Field Answer(int i) {  // i from 1
  return Field{66 + 60 * (i - 1), 60, Enc::kText};
}
inline constexpr Field kFields[] = {kQuestion, kAnswerCount, Answer(1), Answer(kAnswers)};
static_assert(FieldsFit(kFields, kSize) && FieldsApart(kFields), "question_entry");
}  // namespace question_entry

// DATA\VOTEn.DAT: user k's choice for question n is record k - 1.
namespace vote_entry {
inline constexpr int kSize = 2;
inline constexpr Field kChoice{0, 2, Enc::kInt16};
}  // namespace vote_entry

// DATABASE.CFG: one database a record.
namespace area_entry {
inline constexpr int kSize = 185;
inline constexpr Field kName{0, 8, Enc::kText};
inline constexpr Field kFolder{8, 32, Enc::kText};
inline constexpr Field kTitle{40, 32, Enc::kText};
inline constexpr Field kKind{76, 1, Enc::kText};  // E mail, U uploads, A messages, F files
inline constexpr Field kMaxItems{77, 2, Enc::kInt16};
inline constexpr Field kReadLevel{79, 2, Enc::kInt16};
inline constexpr Field kPostLevel{81, 2, Enc::kInt16};
inline constexpr Field kRestrictions{83, 1, Enc::kByte};
inline constexpr Field kMinimumAge{84, 1, Enc::kByte};
inline constexpr Field kFields[] = {kName,      kFolder,    kTitle,        kKind,      kMaxItems,
                                    kReadLevel, kPostLevel, kRestrictions, kMinimumAge};
static_assert(FieldsFit(kFields, kSize) && FieldsApart(kFields), "area_entry");
}  // namespace area_entry

// DATABASE\name.DAT: one message (or listed file) a record; its text lies in name.BIN.
namespace item_entry {
inline constexpr int kSize = 181;
inline constexpr Field kSenderName{8, 16, Enc::kText};  // a file's uploader
inline constexpr Field kTitle{60, 64, Enc::kText};      // a file's description
inline constexpr Field kDate{126, 16, Enc::kText};
inline constexpr Field kTime{142, 5, Enc::kText};
inline constexpr Field kFileSize{149, 4, Enc::kInt32};
inline constexpr Field kFileName{153, 12, Enc::kText};
inline constexpr Field kTextPosition{173, 4, Enc::kInt32};  // from 1
inline constexpr Field kTextLength{177, 4, Enc::kInt32};
inline constexpr Field kFields[] = {kSenderName, kTitle,    kDate,         kTime,
                                    kFileSize,   kFileName, kTextPosition, kTextLength};
static_assert(FieldsFit(kFields, kSize) && FieldsApart(kFields), "item_entry");
}  // namespace item_entry

// TEXTSECT.CFG: one text section a record; section n's folder and DATA\TEXTn.DAT.
namespace section_entry {
inline constexpr int kSize = 67;
inline constexpr Field kName{0, 32, Enc::kText};
inline constexpr Field kFolder{32, 32, Enc::kText};
inline constexpr Field kLevel{64, 2, Enc::kInt16};
inline constexpr Field kFields[] = {kName, kFolder, kLevel};
static_assert(FieldsFit(kFields, kSize) && FieldsApart(kFields), "section_entry");
}  // namespace section_entry

// DATA\TEXTn.DAT: one text file of section n a record.
namespace text_entry {
inline constexpr int kSize = 44;
inline constexpr Field kDescription{0, 32, Enc::kText};
inline constexpr Field kName{32, 12, Enc::kText};
inline constexpr Field kFields[] = {kDescription, kName};
static_assert(FieldsFit(kFields, kSize) && FieldsApart(kFields), "text_entry");
}  // namespace text_entry

// A VBBS text field as it reads: the trailing blanks (and NUL bytes) dropped.
std::string Trimmed(std::string_view rec, Field f);

class Sha256;

// A file read back in large pieces, at whatever offsets are asked, mostly one after the other.
class ReadBack {
 public:
  ReadBack() = default;  // no file: reads as empty
  // Nothing open when the file cannot be opened; it then reads as empty.
  ReadBack(dos::HostDisk& disk, const std::filesystem::path& host);
  bool is_open() const { return file_ != nullptr; }
  std::uint64_t size() const { return size_; }
  // How many whole records of `size` bytes it holds.
  std::int64_t Records(int size) const {
    return static_cast<std::int64_t>(size_ / static_cast<std::uint64_t>(size));
  }
  // Record `k` (from 0) of `size` bytes; nothing past the end, nor for a last one cut short.
  std::optional<std::string_view> Record(std::int64_t k, int size);
  // Hashes `length` bytes from `offset`; false when the file ends before them (what there was is
  // hashed).
  bool Hash(std::uint64_t offset, std::uint64_t length, Sha256& into);

 private:
  std::string_view At(std::uint64_t offset, std::size_t count);
  std::unique_ptr<dos::HostFile> file_;
  std::uint64_t size_ = 0;
  std::string buffer_;
  std::uint64_t buffer_at_ = 0;  // the file offset of buffer_[0]
  std::string record_;
};

}  // namespace pelorin::verify
