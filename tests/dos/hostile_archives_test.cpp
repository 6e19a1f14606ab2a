// Archives that try to write where they must not: over themselves or the files beside them,
// under DOS device names, past their declared sizes, or without end.
#include <gtest/gtest.h>

#include <cstdint>

#include "dos/machine.h"
#include "dos/process.h"
#include "support/fixture.h"
#include "support/record_bytes.h"

namespace pelorin::dos {
namespace {

using test::Le16;
using test::Le32;

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// One archive and what must come of it. Names in `refused` and `extracted` are spelled as they
// appear on disk, in capitals, while a member may be in lower case: the member nul.txt is looked
// for as NUL.TXT.
struct HostileArchive {
  const char* what;
  std::vector<std::pair<std::string, Bytes>> members;
  std::vector<std::string> keep;       // names the extraction must not write over
  std::vector<std::string> refused;    // members that must not appear (or stay as they were)
  std::vector<std::string> extracted;  // members that must be extracted all the same
  // Text that one of the warnings must hold. A case that refuses several members gives only one of
  // them here: DeviceNames refuses eight and checks the words for CON.
  const char* warning;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HostileArchive. A failing case is then shown by its short name.
void PrintTo(const HostileArchive& a, std::ostream* os) {
  *os << a.what;
}

class HostileArchives : public ::testing::TestWithParam<HostileArchive> {};

TEST_P(HostileArchives, WriteNothingWhereTheyMustNot) {
  const HostileArchive& a = GetParam();
  TempDir temp;
  const fs::path vbbs = temp.path() / "c" / "VBBS";
  fs::create_directories(vbbs);
  // These three exist before the extraction, so a member of the same name is tested against real
  // contents and not just for absence.
  WriteFile(vbbs / "PKUNZIP.EXE", "the sysop's pkunzip");
  WriteFile(vbbs / "DSZ.COM", "the sysop's dsz");
  WriteFile(vbbs / "VWW4-531.ZIP", "the network archive");
  test::WriteZip(vbbs / "VBBS531.ZIP", a.members);
  const Bytes archive = ReadFile(vbbs / "VBBS531.ZIP");
  // Taken after the archive is written, so VBBS531.ZIP is in it too and can be listed in `refused`
  // like any other file already there.
  const auto before = test::Snapshot(vbbs);

  Machine m({{'C', temp.path() / "c"}}, vbbs);
  std::vector<std::string> warnings;
  m.SetWarningSink(
      [&](const std::string& file, const std::string& w) { warnings.push_back(file + ": " + w); });
  // The name is given without extension and in lower case, and must find VBBS531.ZIP. `keep` is
  // passed on its own, apart from the archive's members.
  m.Unzip("vbbs531", {}, a.keep);

  EXPECT_EQ(ReadFile(vbbs / "VBBS531.ZIP"), archive);
  const auto after = test::Snapshot(vbbs);
  // A refused name that was on disk must still hold its old bytes; one that was not must still be
  // missing. If an old file was deleted, `at` throws and the test fails as well.
  for (const std::string& name : a.refused) {
    auto was = before.find(name);
    if (was == before.end()) {
      EXPECT_EQ(after.count(name), 0u) << name << " was made";
    } else {
      EXPECT_EQ(after.at(name), was->second) << name << " was written over";
    }
  }
  for (const std::string& name : a.extracted) EXPECT_EQ(after.count(name), 1u) << name;
  for (const auto& [name, bytes] : after) {
    EXPECT_EQ(name.find(".pelorin-"), std::string::npos) << name << " was left behind";
  }
  EXPECT_TRUE(test::AnyHolds(warnings, a.warning)) << (warnings.empty() ? "" : warnings[0]);
}

// ItsOwnName has an empty `keep`, so the archive must be protected without being listed.
// ThePrerequisites lists DSZ.EXE, which is neither on disk nor in the archive. In DeviceNames an
// extension does not free a device name (nul.txt), while COM10 and CONFIG.SYS only begin like COM1
// and CON and must come out. The last argument makes `what` part of the test's name, so it must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Unzip, HostileArchives,
    ::testing::Values(
        HostileArchive{"ItsOwnName",
                       {{"BBS.EXE", "MZ"}, {"vbbs531.zip", "not a zip"}},
                       {},
                       {"VBBS531.ZIP"},
                       {"BBS.EXE"},
                       "the member VBBS531.ZIP would replace the archive being read"},
        HostileArchive{"ThePrerequisites",
                       {{"PKUNZIP.EXE", "other"},
                        {"DSZ.COM", "other"},
                        {"VWW4-531.ZIP", "not a zip"},
                        {"BBS.EXE", "MZ"}},
                       {"PKUNZIP.EXE", "VBBS531.ZIP", "DSZ.COM", "DSZ.EXE", "VWW4-531.ZIP"},
                       {"PKUNZIP.EXE", "DSZ.COM", "VWW4-531.ZIP"},
                       {"BBS.EXE"},
                       "the member PKUNZIP.EXE would replace a file the installation needs"},
        HostileArchive{"DeviceNames",
                       {{"CON", "x"},
                        {"nul.txt", "x"},
                        {"AUX.DAT", "x"},
                        {"PRN", "x"},
                        {"COM1", "x"},
                        {"com9.bat", "x"},
                        {"LPT1", "x"},
                        {"LPT9.X", "x"},
                        {"COM10", "a name, not a device"},
                        {"CONFIG.SYS", "a name, not a device"}},
                       {},
                       {"CON", "NUL.TXT", "AUX.DAT", "PRN", "COM1", "COM9.BAT", "LPT1", "LPT9.X"},
                       {"COM10", "CONFIG.SYS"},
                       "the member CON is named like a DOS device"}),
    [](const auto& info) { return std::string(info.param.what); });

// The limit counts the output of the whole archive. ONE brings it to 600, and TWO would make 1200,
// past 1000. THREE would fit at 610 but is not extracted either: the first member over the limit
// ends the run instead of being skipped.
TEST(UnzipLimit, ExtractionStopsBeforeTheArchivesOutputPassesTheLimit) {
  TempDir temp;
  const fs::path vbbs = temp.path() / "c" / "VBBS";
  fs::create_directories(vbbs);
  test::WriteZip(vbbs / "VBBS531.ZIP",
                 {{"ONE", Bytes(600, '1')}, {"TWO", Bytes(600, '2')}, {"THREE", Bytes(10, '3')}});
  Machine m({{'C', temp.path() / "c"}}, vbbs);
  std::vector<std::string> warnings;
  m.SetWarningSink([&](const std::string&, const std::string& w) { warnings.push_back(w); });
  m.SetExtractionLimit(1000);
  m.Unzip("vbbs531");
  EXPECT_EQ(ReadFile(vbbs / "ONE"), Bytes(600, '1'));
  EXPECT_FALSE(test::Exists(vbbs / "TWO"));
  EXPECT_FALSE(test::Exists(vbbs / "THREE"));  // extraction stopped there
  EXPECT_TRUE(test::AnyHolds(warnings,
                             "extracting TWO (600 bytes) would take the archive's "
                             "output past 1000 bytes"));
  // The default limit is 2^30 bytes, or 1 GiB.
  EXPECT_EQ(Machine::kExtractionLimit, std::uint64_t{1} << 30);
}

// A stored member whose headers declare 10 bytes while 100 follow: the archive's own CRC covers
// all 100, so only the declared size tells.
std::uint32_t Crc32(std::string_view bytes) {
  // Starts with all bits set and is inverted at the end, as CRC-32 in ZIP files requires; empty
  // input gives 0.
  std::uint32_t crc = 0xFFFFFFFF;
  for (unsigned char b : bytes) {
    crc ^= b;
    // `0u - (crc & 1)` is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // mixed in only when a 1 is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

TEST(UnzipLimit, AMemberNeverGrowsPastItsDeclaredSize) {
  const Bytes name = "BIG.DAT";
  const Bytes data(100, 'b');
  const std::uint32_t crc = Crc32(data);
  // Local header: signature, version, flags, method 0 (stored), time, date, CRC, sizes.
  const Bytes local = Le32(0x04034b50) + Le16(10) + Le16(0) + Le16(0) + Le16(0) + Le16(0x21) +
                      Le32(crc) + Le32(100) + Le32(10) + Le16(static_cast<unsigned>(name.size())) +
                      Le16(0) + name;
  // The central entry repeats the local header's sizes, 100 packed and 10 unpacked, so both places
  // make the same claim. The last Le32(0) is the offset of the local header, which opens the file.
  const Bytes central = Le32(0x02014b50) + Le16(20) + Le16(10) + Le16(0) + Le16(0) + Le16(0) +
                        Le16(0x21) + Le32(crc) + Le32(100) + Le32(10) +
                        Le16(static_cast<unsigned>(name.size())) + Le16(0) + Le16(0) + Le16(0) +
                        Le16(0) + Le32(0) + Le32(0) + name;
  // The central directory's offset is the local header plus the data: 30 + 7 + 100 = 137. A wrong
  // offset would make the archive unreadable before the size is ever tested.
  const Bytes end = Le32(0x06054b50) + Le16(0) + Le16(0) + Le16(1) + Le16(1) +
                    Le32(static_cast<std::uint32_t>(central.size())) +
                    Le32(static_cast<std::uint32_t>(local.size() + data.size())) + Le16(0);
  TempDir temp;
  const fs::path vbbs = temp.path() / "c" / "VBBS";
  WriteFile(vbbs / "VBBS531.ZIP", local + data + central + end);
  Machine m({{'C', temp.path() / "c"}}, vbbs);
  std::vector<std::string> warnings;
  m.SetWarningSink([&](const std::string&, const std::string& w) { warnings.push_back(w); });
  m.Unzip("vbbs531");
  EXPECT_LE(ReadFile(vbbs / "BIG.DAT").size(), 10u);
  EXPECT_TRUE(test::AnyHolds(warnings, "cannot extract BIG.DAT"))
      << ::testing::PrintToString(warnings);
  for (const auto& [file, bytes] : test::Snapshot(vbbs)) {
    EXPECT_EQ(file.find(".pelorin-"), std::string::npos) << file << " was left behind";
  }
}

// One member of an archive made byte by byte: its name, packing method, the bytes as packed,
// and the size and CRC of what it unpacks to.
struct RawMember {
  Bytes name;
  unsigned method;
  Bytes packed;
  // Written to both headers as given and not checked against `packed`, so a member can declare
  // less than it unpacks to.
  std::uint32_t size;
  std::uint32_t crc;
};

// Builds the local entries and the central directory in one pass, then joins them and adds the end
// record. No members gives an end record alone.
Bytes RawZip(const std::vector<RawMember>& members) {
  Bytes locals, central;
  for (const RawMember& m : members) {
    // Must be read before this member is appended: it is the offset of its local header, which the
    // central entry stores. The first member is at 0; after "*" holding "the star" the next is at
    // 30 + 1 + 9 = 40.
    const auto at = static_cast<std::uint32_t>(locals.size());
    const auto packed = static_cast<std::uint32_t>(m.packed.size());
    const auto name = static_cast<unsigned>(m.name.size());
    locals += Le32(0x04034b50) + Le16(10) + Le16(0) + Le16(m.method) + Le16(0) + Le16(0x21) +
              Le32(m.crc) + Le32(packed) + Le32(m.size) + Le16(name) + Le16(0) + m.name + m.packed;
    central += Le32(0x02014b50) + Le16(20) + Le16(10) + Le16(0) + Le16(m.method) + Le16(0) +
               Le16(0x21) + Le32(m.crc) + Le32(packed) + Le32(m.size) + Le16(name) + Le16(0) +
               Le16(0) + Le16(0) + Le16(0) + Le32(0) + Le32(at) + m.name;
  }
  const auto count = static_cast<unsigned>(members.size());
  // The count appears twice, for this disk and for the whole archive. The directory's offset is
  // the length of `locals`, as nothing stands before them.
  return locals + central + Le32(0x06054b50) + Le16(0) + Le16(0) + Le16(count) + Le16(count) +
         Le32(static_cast<std::uint32_t>(central.size())) +
         Le32(static_cast<std::uint32_t>(locals.size())) + Le16(0);
}

// "Shrunk" (method 1) the plainest way: every byte a 9-bit code of its own, low bits first, which
// the old LZW decoder reads back as the bytes.
RawMember Shrunk(const Bytes& name, const Bytes& data, std::uint32_t declared = 0) {
  Bytes packed;
  std::uint32_t bits = 0;
  int count = 0;
  for (unsigned char c : data) {
    // Fewer than 8 bits are left over here, and the new code goes above them. For "th", 0x74 gives
    // the byte 0x74 with one bit left; 0x68 shifted by 1 then gives 0xD0 with two left. Codes stay
    // 9 bits wide because only the control code 256 widens them, and a byte is at most 255.
    bits |= std::uint32_t{c} << count;
    count += 9;
    while (count >= 8) {
      packed += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      count -= 8;
    }
  }
  // The last bits go out in a byte padded with zeros: "a query" is 63 bits, seven full bytes and 7
  // bits more. "the star" is 72 bits and leaves nothing.
  if (count > 0) packed += static_cast<char>(bits & 0xFF);
  // A `declared` of 0 means the true size. The CRC is that of the full data either way.
  return {name, 1, packed, declared ? declared : static_cast<std::uint32_t>(data.size()),
          Crc32(data)};
}

// Info-ZIP unpacks what libzip cannot; a name holding its pattern characters is the one member,
// never a pattern that takes every member of the archive.
TEST(InfoZip, GetsTheMemberByItsNameNeverAsAPattern) {
  if (!FindOnPath("unzip")) GTEST_SKIP() << "Info-ZIP unzip is not installed";
  const Bytes other(300, 'o');
  TempDir temp;
  const fs::path vbbs = temp.path() / "c" / "VBBS";
  // As patterns, "*" would match every member, "A?B" any character in the middle and "[X]" a plain
  // X, while "-D" could be read as an option. OTHER.DAT is there to be caught by a pattern that is
  // too wide.
  WriteFile(vbbs / "VBBS531.ZIP",
            RawZip({Shrunk("*", "the star"), Shrunk("A?B", "a query"), Shrunk("[X]", "a bracket"),
                    Shrunk("-D", "a dash"), Shrunk("OTHER.DAT", other)}));
  Machine m({{'C', temp.path() / "c"}}, vbbs);
  std::vector<std::string> warnings;
  m.SetWarningSink([&](const std::string&, const std::string& w) { warnings.push_back(w); });
  m.Unzip("vbbs531");
  // No warning is expected, so each one fails the test, cut to 300 characters.
  for (const std::string& w : warnings) ADD_FAILURE() << w.substr(0, 300);
  EXPECT_EQ(ReadFile(vbbs / "*"), "the star");
  EXPECT_EQ(ReadFile(vbbs / "A?B"), "a query");
  EXPECT_EQ(ReadFile(vbbs / "[X]"), "a bracket");
  EXPECT_EQ(ReadFile(vbbs / "-D"), "a dash");
  EXPECT_EQ(ReadFile(vbbs / "OTHER.DAT"), other);
}

// A member that unpacks to more than it declares is stopped there and leaves nothing.
TEST(InfoZip, OutputPastTheDeclaredSizeIsStoppedAndRemoved) {
  if (!FindOnPath("unzip")) GTEST_SKIP() << "Info-ZIP unzip is not installed";
  TempDir temp;
  const fs::path vbbs = temp.path() / "c" / "VBBS";
  // 400 bytes of data under a declared size of 10, with the CRC of all 400.
  WriteFile(vbbs / "VBBS531.ZIP", RawZip({Shrunk("LIAR.DAT", Bytes(400, 'l'), 10)}));
  Machine m({{'C', temp.path() / "c"}}, vbbs);
  std::vector<std::string> warnings;
  m.SetWarningSink([&](const std::string&, const std::string& w) { warnings.push_back(w); });
  m.Unzip("vbbs531");
  EXPECT_TRUE(test::AnyHolds(warnings,
                             "cannot extract LIAR.DAT: it is packed with shrink and it "
                             "came out longer than its declared 10 bytes"))
      << ::testing::PrintToString(warnings);
  // The whole folder is compared, so a partial LIAR.DAT or a leftover under another name fails the
  // test too.
  std::map<std::string, Bytes> want{{"VBBS531.ZIP", ReadFile(vbbs / "VBBS531.ZIP")}};
  EXPECT_EQ(test::Snapshot(vbbs), want);
}

}  // namespace
}  // namespace pelorin::dos
