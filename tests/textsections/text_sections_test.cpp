// The text sections step run alone on a small WWIV board: textsect.cfg, the GFILEnnn folders
// with their copied files, and the TEXTn.DAT lists.
#include <gtest/gtest.h>

#include "common/error.h"
#include "common/record.h"
#include "support/fixture.h"
#include "support/vbbs_records.h"
#include "support/wwiv_files.h"
#include "textsections/textsections.h"

namespace pelorin::test {
namespace {

namespace se = vbbs_section;
namespace tl = vbbs_text_entry;

// Holds one board and the state the step runs on. A test builds its WWIV files in board, sets
// names if it needs to, calls Run once and then reads the output through the helpers.
struct TextSectionRig {
  // The g-files folder as the intake leaves it: resolved, or only stored when it could not be
  // entered.
  explicit TextSectionRig(WwivFolder gfiles = {.path = "D:\\WWIV\\GFILES", .stored = "GFILES"}) {
    pelorin::Board& g = rig.g;
    g.VbbsDir = "C:\\VBBS";
    g.WwivDir = "D:\\WWIV";
    g.DataDir = "D:\\WWIV\\DATA";
    g.GfilesDir = std::move(gfiles);
    // Only DATA is made beforehand; the GFILEnnn folders are left for the step to make, and the
    // tests check for them.
    fs::create_directories(board.vbbs() / "DATA");
  }
  void Run() { ConvertTextSections(rig.session, rig.g, names); }

  // Cuts the file into 67-byte records: name 32, folder 32, a two-byte security level and one more
  // byte.
  std::vector<Bytes> Sections() const { return Records(board.vbbs() / "TEXTSECT.CFG", se::kSize); }
  // n is the section's place in the new list, counted from 1, which need not match the number in
  // its folder name.
  std::vector<Bytes> List(int n) const {
    return Records(board.vbbs() / "DATA" / ("TEXT" + std::to_string(n) + ".DAT"), tl::kSize);
  }
  bool Warned(std::string_view part) const { return AnyHolds(rig.warnings, part); }

  // Has to stay ahead of rig, which is built from it: members are initialized in the order they
  // are declared.
  Board board;
  StepRig rig{board};
  pelorin::AreaNames names;  // what the file areas hand on
};

TEST(TextSections, WritesTheSectionListTheFileListsAndTheFolders) {
  TextSectionRig t;
  WriteTextSections(
      t.board,
      {{.section = {.name = "Text files of the board", .file_name = "BOARD", .security = 20},
        .files = {{.description = Bytes(80, 'x'), .name = "RULES.TXT"},
                  {.description = "ten chars!", .name = "NEWS    .TXT"}},
        .folder = {{"RULES.TXT", "rules\r\n"}, {"NEWS.TXT", "news\r\n"}}},
       {.section = {.name = Bytes(41, 'N'), .file_name = "EMPTY", .security = 255}}});
  // Taken after the board is built and before the run, so that the comparison at the end shows any
  // change the step makes to its source.
  const auto wwiv_before = Snapshot(t.board.wwiv());
  t.Run();

  const std::vector<Bytes> sections = t.Sections();
  // Two records of 67 bytes. As an ASSERT it also stops the test before sections[0] and
  // sections[1] are used on a short file.
  ASSERT_EQ(ReadFile(t.board.vbbs() / "TEXTSECT.CFG").size(), 134u);
  EXPECT_EQ(Raw(sections[0], se::kName), Spaced("Text files of the board", 32));
  EXPECT_EQ(Raw(sections[0], se::kFolder), Spaced("GFILE001", 32));
  EXPECT_EQ(Num(sections[0], se::kSecurity), 20);
  // Security 20 is stored low byte first, 0x14 then 0x00, and a space follows. The length is given
  // because a plain literal would end at the NUL.
  EXPECT_EQ(sections[0].substr(64, 3), Bytes("\x14\x00 ", 3));
  // The 41-character name is cut to the 32 bytes of the field.
  EXPECT_EQ(Raw(sections[1], se::kName), Bytes(32, 'N'));
  EXPECT_EQ(Raw(sections[1], se::kFolder), Spaced("GFILE002", 32));
  EXPECT_EQ(Num(sections[1], se::kSecurity), 255);

  const std::vector<Bytes> list = t.List(1);
  ASSERT_EQ(list.size(), 2u);
  // A list record is 44 bytes: the description cut or padded to 32, then the file name padded to
  // 12.
  EXPECT_EQ(list[0], Bytes(32, 'x') + "RULES.TXT   ");
  // The blanks inside "NEWS    .TXT" are taken out before the name is padded again.
  EXPECT_EQ(list[1], "ten chars!" + Bytes(22, ' ') + "NEWS.TXT    ");
  // A section without files still gets its list. Existence is checked first so that an empty file
  // is told from a missing one.
  ASSERT_TRUE(Exists(t.board.vbbs() / "DATA" / "TEXT2.DAT"));
  EXPECT_EQ(ReadFile(t.board.vbbs() / "DATA" / "TEXT2.DAT"), "");

  EXPECT_EQ(ReadFile(t.board.vbbs() / "GFILE001" / "RULES.TXT"), "rules\r\n");
  EXPECT_EQ(ReadFile(t.board.vbbs() / "GFILE001" / "NEWS.TXT"), "news\r\n");
  EXPECT_TRUE(fs::is_directory(t.board.vbbs() / "GFILE002"));
  // The empty section's subfolder does not exist, and it is never looked for.
  EXPECT_TRUE(t.rig.warnings.empty()) << t.rig.warnings.front();

  // The screen shows the section name at its full 41 characters, although the record holds 32. The
  // file name is still the first section's last one, as the second section has no file to replace
  // it.
  EXPECT_EQ(t.rig.screen.Text(20, 1, 41), Bytes(41, 'N'));
  EXPECT_EQ(t.rig.screen.Text(20, 51, 12), "NEWS.TXT    ");
  EXPECT_EQ(Snapshot(t.board.wwiv()), wwiv_before);
}

// The folder as the intake resolved it, and (where the intake could not enter it) the stored form
// entered from the WWIV folder, reach the same files.
TEST(TextSections, TakesTheGfilesFolderResolvedOrAsStoredRelativeToTheWwivFolder) {
  // One way of storing the path, the DOS folder it stands for, and the host folder where the test
  // puts the files. The captureless lambdas below convert to the plain function pointer.
  struct Case {
    const char* stored;
    const char* resolved;
    fs::path (*host)(const Board&);
  };
  for (const Case& c :
       {Case{"GFILES", "D:\\WWIV\\GFILES", [](const Board& b) { return b.gfiles(); }},
        Case{"D:\\TEXTS", "D:\\TEXTS", [](const Board& b) { return b.d_root() / "TEXTS"; }},
        Case{"..\\OLDTEXT", "D:\\OLDTEXT",
             [](const Board& b) { return b.d_root() / "OLDTEXT"; }}}) {
    // Each case runs twice on a fresh board. With the path empty, the step has only the stored
    // form to go by: "..\OLDTEXT" from D:\WWIV leads to D:\OLDTEXT.
    for (const bool resolved : {true, false}) {
      SCOPED_TRACE(std::string(c.stored) + (resolved ? ", resolved" : ", as stored"));
      TextSectionRig t({.path = resolved ? c.resolved : "", .stored = c.stored});
      WriteTextSections(t.board,
                        {{.section = {.name = "One", .file_name = "ONE"},
                          .files = {{.description = "d", .name = "A.TXT"}},
                          .folder = {{"A.TXT", "a"}}}},
                        c.host(t.board));
      t.Run();
      EXPECT_EQ(ReadFile(t.board.vbbs() / "GFILE001" / "A.TXT"), "a");
      EXPECT_TRUE(t.rig.warnings.empty());
    }
  }
}

// The stored name "..\UP" would lead out of the g-files folder. The next section then gets the
// first number for both its folder and its list.
TEST(TextSections, ASectionWhoseFileNameIsNotPlainIsSkippedAndTakesNoNumber) {
  TextSectionRig t;
  WriteTextSections(t.board, {{.section = {.name = "Bad", .file_name = "..\\UP"}},
                              {.section = {.name = "Good", .file_name = "GOOD"},
                               .files = {{.description = "d", .name = "G.TXT"}},
                               .folder = {{"G.TXT", "g"}}}});
  t.Run();
  const std::vector<Bytes> sections = t.Sections();
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(Raw(sections[0], se::kName), Spaced("Good", 32));
  EXPECT_EQ(Raw(sections[0], se::kFolder), Spaced("GFILE001", 32));
  EXPECT_EQ(t.List(1).size(), 1u);
  EXPECT_EQ(ReadFile(t.board.vbbs() / "GFILE001" / "G.TXT"), "g");
  // A second folder would mean that the skipped section had used up a number.
  EXPECT_FALSE(Exists(t.board.vbbs() / "GFILE002"));
  EXPECT_TRUE(t.Warned("the section is skipped"));
}

// Listing and copying are checked apart: a file that cannot be copied keeps its record in the
// list, and the files after it are still copied.
TEST(TextSections, MissingFilesFoldersAndOddNamesCostOnlyTheirCopies) {
  TextSectionRig t;
  WriteTextSections(t.board, {{.section = {.name = "No folder", .file_name = "GONE"},
                               .files = {{.description = "d", .name = "A.TXT"}}},
                              {.section = {.name = "Odd", .file_name = "ODD"},
                               .files = {{.description = "wild", .name = "*.TXT"},
                                         {.description = "missing", .name = "NOPE.TXT"},
                                         {.description = "blank", .name = ""},
                                         {.description = "fine", .name = "OK.TXT"}},
                               .folder = {{"OK.TXT", "ok"}, {"X.TXT", "x"}}}});
  t.Run();
  EXPECT_EQ(t.List(1).size(), 1u);
  EXPECT_TRUE(t.Warned("GFILES\\GONE: cannot be entered")) << t.rig.warnings[0];
  // All four entries stay listed, the wildcard, missing and blank names among them.
  EXPECT_EQ(t.List(2).size(), 4u);
  EXPECT_TRUE(t.Warned("\"*.TXT\" is not a plain file name"));
  EXPECT_FALSE(t.Warned("NOPE.TXT"));  // missing files are listed, not reported
  EXPECT_EQ(ReadFile(t.board.vbbs() / "GFILE002" / "OK.TXT"), "ok");
  // X.TXT lies in the section's folder but not in its list, so it is not copied: the list decides,
  // not the folder.
  EXPECT_FALSE(Exists(t.board.vbbs() / "GFILE002" / "X.TXT"));
}

TEST(TextSections, WritesOldListsAnewAndPadsShortRecords) {
  TextSectionRig t;
  // A rerun: the earlier list names the folder, which is taken again.
  WriteFile(t.board.vbbs() / "TEXTSECT.CFG",
            Spaced("Old", 32) + Spaced("GFILE001", 32) + Bytes(3, '\0') + Bytes(33, 'o'));
  // The old lists are longer than the new ones, 200 bytes here against 88 and 100 bytes of
  // TEXTSECT.CFG against 67, so old bytes left at the end would show in the sizes checked below.
  WriteFile(t.board.vbbs() / "DATA" / "TEXT1.DAT", Bytes(200, 'o'));
  fs::create_directories(t.board.vbbs() / "GFILE001");
  Bytes gfl = TextFileRecordBytes({.description = "whole", .name = "A.TXT"});
  // 85 bytes hold the 81 of the description and the first four of the name, "B.TX".
  gfl += TextFileRecordBytes({.description = "cut", .name = "B.TXT"}).substr(0, 85);
  WriteTextSections(t.board, {{.section = {.name = "One", .file_name = "ONE", .security = 7}}});
  // Has to follow WriteTextSections, which writes the section's own list; this one replaces it.
  WriteFile(t.board.data() / "ONE.GFL", gfl);
  t.Run();
  const Bytes cfg = ReadFile(t.board.vbbs() / "TEXTSECT.CFG");
  ASSERT_EQ(cfg.size(), 67u);
  EXPECT_EQ(cfg.substr(32, 32), Spaced("GFILE001", 32));
  EXPECT_EQ(ReadFile(t.board.vbbs() / "DATA" / "TEXT1.DAT").size(), 2u * 44);
  const std::vector<Bytes> list = t.List(1);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1], Spaced("cut", 32) + "B.TX" + Bytes(8, ' '));  // cut after "B.TX"
  EXPECT_TRUE(t.Warned("ONE.GFL: record 2: cut short"));
}

TEST(TextSections, AnEmptyGfilesPathNamesNoFolderToCopyFrom) {
  TextSectionRig t({.path = "", .stored = ""});  // as the intake leaves an empty path
  // The files are put right under the WWIV folder, so a step that took the empty path for that
  // folder would find A.TXT and copy it.
  WriteTextSections(t.board,
                    {{.section = {.name = "One", .file_name = "ONE"},
                      .files = {{.description = "d", .name = "A.TXT"}},
                      .folder = {{"A.TXT", "a"}}}},
                    t.board.wwiv());
  t.Run();
  // The file is still listed and the section's folder still made; only the copy is left out.
  EXPECT_EQ(t.List(1), (std::vector<Bytes>{Spaced("d", 32) + Spaced("A.TXT", 12)}));
  EXPECT_TRUE(fs::is_directory(t.board.vbbs() / "GFILE001"));
  EXPECT_FALSE(Exists(t.board.vbbs() / "GFILE001" / "A.TXT"));
  EXPECT_TRUE(t.Warned("cannot be entered"));
}

// The second section meets two taken names in a row: GFILE002 is a file and GFILE003 belongs to a
// file area, so it gets GFILE004.
TEST(TextSections, ASectionFolderNameTheInstallationUsesIsPassedForTheFirstFreeOne) {
  TextSectionRig t;
  WriteFile(t.board.vbbs() / "GFILE002", "not a folder");
  fs::create_directories(t.board.vbbs() / "GFILE003");  // an earlier area's
  // The folder on the disk and this entry together stand for an area converted earlier in the same
  // run.
  t.names.taken = {"GFILE003"};
  WriteTextSections(t.board, {{.section = {.name = "One", .file_name = "ONE", .security = 7}},
                              {.section = {.name = "Two", .file_name = "TWO", .security = 9},
                               .files = {{.description = "d", .name = "A.TXT"}},
                               .folder = {{"A.TXT", "a"}}}});
  t.Run();
  // Compares the whole file, two records of 67 bytes, so the folder name stored for the second
  // section must be the one really used.
  EXPECT_EQ(ReadFile(t.board.vbbs() / "TEXTSECT.CFG"),
            Spaced("One", 32) + Spaced("GFILE001", 32) + Bytes("\x07\x00 ", 3) + Spaced("Two", 32) +
                Spaced("GFILE004", 32) + Bytes("\x09\x00 ", 3));
  EXPECT_EQ(ReadFile(t.board.vbbs() / "GFILE002"), "not a folder");
  EXPECT_EQ(ReadFile(t.board.vbbs() / "GFILE004" / "A.TXT"), "a");
  EXPECT_FALSE(Exists(t.board.vbbs() / "GFILE003" / "A.TXT"));
  // The list keeps the section's own number, TEXT2.DAT, although the folder is GFILE004.
  EXPECT_EQ(t.List(2), (std::vector<Bytes>{Spaced("d", 32) + Spaced("A.TXT", 12)}));
  EXPECT_TRUE(t.rig.warnings.empty());
  // The change of name is told in a note and not in a warning, so the warnings stay empty.
  EXPECT_TRUE(AnyHolds(NoteLines(t.rig.session),
                       "its name GFILE002 is already a file in C:\\VBBS; it is "
                       "converted as GFILE004"));
}

TEST(TextSections, ATextFileWithoutExtensionIsCopiedUnderItsName) {
  TextSectionRig t;
  WriteTextSections(t.board, {{.section = {.name = "One", .file_name = "ONE"},
                               .files = {{.description = "d", .name = "NEWS    .   "}},
                               .folder = {{"NEWS", "news"}}}});
  t.Run();
  // The list keeps the dot of the blank extension, "NEWS.", while the file is found and copied as
  // "NEWS".
  EXPECT_EQ(t.List(1), (std::vector<Bytes>{Spaced("d", 32) + Spaced("NEWS.", 12)}));
  EXPECT_EQ(ReadFile(t.board.vbbs() / "GFILE001" / "NEWS"), "news");
}

}  // namespace
}  // namespace pelorin::test
