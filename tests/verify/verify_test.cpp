// pelorin --verify on converted sample boards: a clean board verifies clean with every count;
// damage planted in the VBBS tree is found and named; what VBBS adds later is said as added; the
// messages the conversion left out are named with its reason. Offsets here are the VBBS files'
// own, written out literally.
#include "verify/verify.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fixture.h"
#include "support/sample_board.h"

namespace pelorin::test {
namespace {

namespace fs = std::filesystem;

// Naming the WWIV directory here means the program has nothing to ask, so these runs can be given
// an empty list of answers.
const std::vector<std::string> kVerify = {"--verify", "--wwiv", "D:\\WWIV"};

// A sample board, converted; its VBBS tree kept aside so that each case starts from it.
class Converted {
 public:
  // The order matters. The prepare step runs after the sample is written and before the
  // conversion, so the conversion and the later verify both meet the changed WWIV board. A failed
  // conversion throws because the ASSERT macros of GoogleTest return from their function and
  // cannot be used in a constructor.
  explicit Converted(const SampleSizes& sizes = {},
                     const std::function<void(const Board&)>& prepare = {}) {
    WriteSampleBoard(board_, sizes);
    if (prepare) prepare(board_);
    const RunResult run = board_.Run({"D:\\WWIV", "N", "SYSOP"});
    if (run.exit_code != 0) throw std::runtime_error("the sample did not convert");
    // The copy is taken before a test can touch the tree, so it holds what the conversion wrote
    // and nothing else.
    fs::copy(board_.vbbs(), kept_.path() / "VBBS", fs::copy_options::recursive);
  }
  // Puts back the VBBS tree alone; a change a test makes on the WWIV side stays. The old tree is
  // removed first because a copy laid over it would keep files that had been added since.
  void Restore() const {
    fs::remove_all(board_.vbbs());
    fs::copy(kept_.path() / "VBBS", board_.vbbs(), fs::copy_options::recursive);
  }
  RunResult Verify() const { return board_.RunProgram({}, kVerify); }
  const Board& board() const { return board_; }
  fs::path vbbs(const std::string& rel) const { return board_.vbbs() / rel; }

 private:
  Board board_;
  TempDir kept_;
};

// Overwrites bytes of a file at an offset.
void Poke(const fs::path& file, std::size_t offset, std::string_view bytes) {
  Bytes all = ReadFile(file);
  // Replacing past the end would lengthen the file and turn a changed byte into a changed size.
  // The assertion ends Poke, not the calling test, which goes on with the failure recorded. The
  // bytes come as a string_view, so a plain literal stops at its first zero byte: a zero needs a
  // Bytes value with a count.
  ASSERT_LE(offset + bytes.size(), all.size()) << file;
  all.replace(offset, bytes.size(), bytes);
  WriteFile(file, all);
}

void Cut(const fs::path& file, std::size_t bytes) {
  Bytes all = ReadFile(file);
  // Without this check the subtraction below would wrap around for a file shorter than the cut,
  // and resize would be asked for an enormous length.
  ASSERT_GE(all.size(), bytes) << file;
  all.resize(all.size() - bytes);
  WriteFile(file, all);
}

// A plain search for a part, so callers that care about a whole line put the line break into the
// part they look for.
bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(Verify, AConvertedBoardMatchesWithEveryCount) {
  {
    // The layout of WWIV 4.24 (1024-byte users, NETWORKS.DAT, SUBS.XTR) as well, with user 3
    // deleted in WWIV (bit 0 of the byte at 576): an empty record in VBBS.
    SampleSizes sizes;
    sizes.version = WwivVersion::k424;
    // The two user files count differently. USER.LST has user 3 at 3 * 1024 = 3072, so the deleted
    // bit is at 3072 + 576 = 3648. USERFILE.DAT has user 3 as its third record, at 2 * 370 = 740,
    // so the name changed further down begins at 740 + 16 = 756.
    Converted later(
        sizes, [](const Board& board) { Poke(board.data() / "USER.LST", 3 * 1024 + 576, "\x01"); });
    const RunResult run = later.Verify();
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_TRUE(Holds(run.out,
                      "\nverified: 25 users, 4 questions, 60 messages, 12 letters, 24 "
                      "files, 5 texts: all match\n"))
        << run.out;
    // The deleted user still counts: the empty record in its place is what the verify expects, and
    // it keeps the users after it at their numbers.
    EXPECT_TRUE(Holds(run.out, "users: 25 of 25 match\n")) << run.out;
    // A name in the deleted user's record is a difference.
    Poke(later.vbbs("DATA/USERFILE.DAT"), 2 * 370 + 16, "GHOST");
    const RunResult ghost = later.Verify();
    // Exit code 1 means the verify ran and found differences; a side that cannot be read gives 3
    // instead, as later tests show.
    EXPECT_EQ(ghost.exit_code, 1) << ghost.out;
    EXPECT_TRUE(Holds(ghost.out,
                      "record 3: user 3 (, D:\\WWIV\\DATA\\USER.LST record 3): name: "
                      "expected \"\", found \"GHOST\"\n"))
        << ghost.out;
  }
  // The second board takes the default sizes and an untouched sample, so the whole output can be
  // compared below.
  Converted c;
  // Taken after the conversion and before the verify, so a difference at the end could come from
  // the verify alone.
  const auto wwiv_before = Snapshot(c.board().wwiv());
  const RunResult run = c.Verify();
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_FALSE(lines.empty());
  // The totals are the sums of the lines above it: 6 sub-boards of 10 make 60 messages, 3 file
  // areas of 8 make 24 files, and text sections of 2 and 3 make 5 texts. Letters are counted apart
  // from messages.
  EXPECT_EQ(lines.back(),
            "verified: 25 users, 4 questions, 60 messages, 12 letters, 24 files, 5 texts: all "
            "match");
  for (const char* line : {"users: 25 of 25 match", "private mail: 12 of 12 letters match",
                           "sub-board General Discussion: 10 of 10 messages match",
                           "file area Sysop's Utilities: 8 listed, 8 copied, 8 identical",
                           "text section Modem and Network Guides: 3 listed, 3 copied, 3 identical",
                           "database.cfg: 12 of 12 databases match"}) {
    // Compares whole lines, so a longer line that merely contains the text would not do.
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << run.out;
  }
  EXPECT_FALSE(Holds(run.out, "Differences")) << run.out;
  // A line per list, then per area in DATABASE.CFG's order, then the text sections.
  EXPECT_EQ(
      run.out,
      "Pelorin verify of C:\\VBBS against the WWIV board in D:\\WWIV\n"
      "users: 25 of 25 match\n"
      "voting questions: 4 of 4 match, with the votes of 25 users\n"
      "database.cfg: 12 of 12 databases match\n"
      "private mail: 12 of 12 letters match\n"
      "sub-board General Discussion: 10 of 10 messages match\n"
      "sub-board Sysop's Corner: 10 of 10 messages match\n"
      "sub-board WWIVnet Programming: 10 of 10 messages match\n"
      "sub-board For Sale and Wanted: 10 of 10 messages match\n"
      "sub-board Door Games Talk: 10 of 10 messages match\n"
      "sub-board WWIVnet Modem Help: 10 of 10 messages match\n"
      "file area Sysop's Utilities: 8 listed, 8 copied, 8 identical\n"
      "file area Communications Programs: 8 listed, 8 copied, 8 identical\n"
      "file area Games and Diversions: 8 listed, 8 copied, 8 identical\n"
      "text section Board Rules and Policies: 2 listed, 2 copied, 2 identical\n"
      "text section Modem and Network Guides: 3 listed, 3 copied, 3 identical\n"
      "textsect.cfg: 2 of 2 sections match\n"
      "verified: 25 users, 4 questions, 60 messages, 12 letters, 24 files, 5 texts: all match\n");
  // The read-back writes nothing, on either side.
  EXPECT_EQ(Snapshot(c.board().wwiv()), wwiv_before);

  // The tour needs no WWIV directory: it reads the installation alone. It counts letters among the
  // messages, so its total is 60 + 12 = 72 where the verify says 60 messages and 12 letters. Its
  // 12 databases are the 6 + 2 + 3 + 1 of the four kinds.
  const RunResult tour = c.board().RunProgram({}, {"--tour"});
  EXPECT_EQ(tour.exit_code, 0) << tour.err;
  EXPECT_EQ(tour.out,
            "A tour of the VBBS installation in C:\\VBBS\n"
            "  users: 25 in DATA\\USERFILE.DAT\n"
            "  voting questions: 4 in VOTE.CFG\n"
            "  databases: 12 in DATABASE.CFG (6 of kind A, 2 of kind E, 3 of kind F, 1 of kind U), "
            "72 messages in all\n"
            "    EMAIL    E  E-Mail: Local and Network: 12 messages\n"
            "    RECEIPTS E  Return Receipts (OneLINERS): 0 messages\n"
            "    UPLOADS  U  Uploads to SysOp: 0 messages\n"
            "    LOC00001 A  General Discussion: 10 messages\n"
            "    LOC00002 A  Sysop's Corner: 10 messages\n"
            "    NET00003 A  WWIVnet Programming: 10 messages\n"
            "    LOC00004 A  For Sale and Wanted: 10 messages\n"
            "    LOC00005 A  Door Games Talk: 10 messages\n"
            "    NET00006 A  WWIVnet Modem Help: 10 messages\n"
            "    SYSOP    F  Sysop's Utilities: 8 files listed, 8 copied\n"
            "    COMM     F  Communications Programs: 8 files listed, 8 copied\n"
            "    GAMES    F  Games and Diversions: 8 files listed, 8 copied\n"
            "  text sections: 2 in TEXTSECT.CFG\n"
            "    GFILE001  Board Rules and Policies: 2 texts listed, 2 copied\n"
            "    GFILE002  Modem and Network Guides: 3 texts listed, 3 copied\n");
}

TEST(Verify, FollowsAConversionInTheSameRun) {
  // Converted is not used here, since its constructor would already have run the conversion that
  // this test wants in the same run as the verify.
  Board board;
  WriteSampleBoard(board);
  // The WWIV directory and the network come as options, which leaves the system password as the
  // one line of input.
  const RunResult run =
      board.RunProgram({"SYSOP"}, {"--wwiv", "D:\\WWIV", "--network", "N", "--password-file", "-",
                                   "--verify", "--dos-runner", "none"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_TRUE(Holds(run.out,
                    "\nverified: 25 users, 4 questions, 60 messages, 12 letters, 24 "
                    "files, 5 texts: all match\n"))
      << run.out;
}

TEST(Verify, AProgressLineOnATerminalPlainLinesWhenPiped) {
  Converted c;
  // script(1) gives the verify a terminal for its output.
  TempDir io;
  // The command goes into a script file because it quotes its paths with single quotes, and those
  // would end the quoted argument of -c below. The change of directory starts the program inside
  // the installation, which it then reports as C:\VBBS.
  WriteFile(io.path() / "run.sh",
            "cd '" + c.board().vbbs().string() + "' && exec '" + PELORIN_BINARY +
                "' --verify --drive 'C:=" + c.board().c_root().string() +
                "' --drive 'D:=" + c.board().d_root().string() + "' --wwiv 'D:\\WWIV'\n");
  // With -e, script returns the exit status of its command, so the check for 0 below covers the
  // verify itself. The first /dev/null takes the typescript; what the terminal shows is read from
  // the redirected output.
  const std::string command = "script -q -e -c 'sh " + (io.path() / "run.sh").string() +
                              "' /dev/null </dev/null >" + (io.path() / "out").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string shown = ReadFile(io.path() / "out");
  // A carriage return followed by the escape sequence that erases to the end of the line lets each
  // progress text replace the one before it.
  EXPECT_TRUE(Holds(shown, "\r\x1b[Kverifying sub-board General Discussion (")) << shown;
  // Erased before the result.
  EXPECT_TRUE(Holds(shown, " items compared in all)\r\x1b[KPelorin verify of C:\\VBBS")) << shown;
  // The same board once more with its output captured instead of shown on a terminal: no progress
  // text may get into it.
  EXPECT_FALSE(Holds(c.Verify().out, "verifying")) << "piped";
}

TEST(Verify, AFolderThatIsNoInstallationIsRefused) {
  // Nothing is converted here, so C:\VBBS has no DATABASE.CFG. Both modes must refuse with the
  // same message and print nothing on standard output, so that a refusal cannot be taken for a
  // result.
  Board board;
  for (const std::vector<std::string>& args : {kVerify, std::vector<std::string>{"--tour"}}) {
    const RunResult run = board.RunProgram({}, args);
    EXPECT_EQ(run.exit_code, 3) << args[0];
    EXPECT_EQ(run.err, "pelorin: C:\\VBBS is not a VBBS installation: it holds no DATABASE.CFG\n")
        << args[0];
    EXPECT_EQ(run.out, "") << args[0];
  }
}

TEST(Verify, ABoardConvertedForTheOtherNetworkIsSaidToBe) {
  Converted c;
  // The board was converted with the answer N. The names the verify expects follow the network
  // given to it, so with L it looks for LNK00003 where the installation holds NET00003.
  const RunResult run =
      c.board().RunProgram({}, {"--verify", "--wwiv", "D:\\WWIV", "--network", "L"});
  EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
  EXPECT_TRUE(Holds(run.out, "database LNK00003: name: expected \"LNK00003\", found \"NET00003\""))
      << run.out;
  // The hint stands between the differences and the closing line, which still comes last.
  EXPECT_TRUE(Holds(run.out,
                    "\nThe installation's network sub-boards are named for WWIVnet: verify it with "
                    "--network N\nverified: "))
      << run.out;
}

TEST(Verify, AWwivBoardThatCannotBeReadEndsWithExit3) {
  Converted c;
  // A WWIV side that cannot be read is told apart from one that differs: the verify stops with 3
  // and a line on stderr.
  const RunResult run = c.board().RunProgram({}, {"--verify", "--wwiv", "D:\\NOWWIV"});
  EXPECT_EQ(run.exit_code, 3) << run.out << run.err;
  EXPECT_EQ(run.err, "pelorin: D:\\NOWWIV: no such folder\n");
  // Asked for and not given: the input ended, as for a check.
  const RunResult unanswered = c.board().RunProgram({}, {"--verify"});
  EXPECT_EQ(unanswered.exit_code, 4) << unanswered.out << unanswered.err;
  EXPECT_EQ(unanswered.err,
            "pelorin: input ended before an answer was given; nothing was verified\n");
  // This step comes last because it damages the WWIV side, which Restore does not bring back.
  RemoveFile(c.board().wwiv() / "CONFIG.DAT");
  const RunResult gone = c.Verify();
  EXPECT_EQ(gone.exit_code, 3) << gone.out << gone.err;
  EXPECT_EQ(gone.err, "pelorin: D:\\WWIV\\CONFIG.DAT is missing: D:\\WWIV is no WWIV directory\n");
}

// Each reason the WWIV board cannot be read, as the line on stderr says it.
TEST(Verify, SaysWhyTheWwivBoardCannotBeRead) {
  using Reason = verify::Unreadable::Reason;
  // The table calls the text function directly, without a board or a run. Paths given in small
  // letters are expected back in capitals. In the last case the folder is empty and the path in
  // the message comes from the DosError.
  const struct {
    verify::Unreadable why;
    const char* text;
  } cases[] = {
      {{Reason::kNoSuchFolder, "d:\\nowwiv", std::nullopt}, "D:\\NOWWIV: no such folder"},
      {{Reason::kNoWwivDirectory, "D:\\WWIV", std::nullopt},
       "D:\\WWIV\\CONFIG.DAT is missing: D:\\WWIV is no WWIV directory"},
      {{Reason::kInstallationIsWwivData, "D:\\WWIV\\DATA", std::nullopt},
       "D:\\WWIV\\DATA is the WWIV data directory"},
      {{Reason::kConfigurationUnreadable, "",
        DosError(53, "open", "d:\\wwiv\\config.dat", "file not found")},
       "D:\\WWIV\\CONFIG.DAT: cannot open: file not found"},
  };
  for (const auto& k : cases) EXPECT_EQ(verify::UnreadableText(k.why), k.text);
}

TEST(Verify, FindsAndNamesEachPlantedDifference) {
  // One conversion serves all the cases, since only the VBBS tree is damaged and it can be put
  // back.
  Converted c;
  // Offsets are records before it times record length, plus the field. A header is 181 bytes, so
  // 181 + 60 is the title of message 2. A user is 370 bytes, so 2 * 370 + 156 = 896 is in the
  // password of user 3. A database entry is 185 bytes, so 3 * 185 + 79 = 634 is the read level of
  // record 4. A vote is 2 bytes, so offset 2 is user 2.
  struct Case {
    const char* what;
    std::function<void(const Converted&)> plant;
    // Where a case takes the first file a directory_iterator yields, this part names no file,
    // because the order of that iteration is unspecified. A changed text in a BIN file is named by
    // the DAT file and its record, since the message is known by its header there.
    std::string named;  // a part of the difference's line
  } cases[] = {
      {"one byte of a message text",
       [](const Converted& c) { Poke(c.vbbs("DATABASE/LOC00001.BIN"), 3, "#"); },
       "C:\\VBBS\\DATABASE\\LOC00001.DAT: record 1: text: expected "},
      {"a header's title",
       [](const Converted& c) { Poke(c.vbbs("DATABASE/LOC00001.DAT"), 181 + 60, "Q"); },
       "C:\\VBBS\\DATABASE\\LOC00001.DAT: record 2: title: expected \""},
      {"a missing copied file",
       [](const Converted& c) { fs::remove(fs::directory_iterator(c.vbbs("SYSOP"))->path()); },
       ": is missing: expected a copy of D:\\WWIV\\"},
      {"a copied file one byte shorter",
       [](const Converted& c) { Cut(fs::directory_iterator(c.vbbs("COMM"))->path(), 1); },
       ": size: expected \""},
      {"a user's password",
       [](const Converted& c) { Poke(c.vbbs("DATA/USERFILE.DAT"), 2 * 370 + 156, "X"); },
       "C:\\VBBS\\DATA\\USERFILE.DAT: record 3: user 3 ("},
      {"a vote", [](const Converted& c) { Poke(c.vbbs("DATA/VOTE1.DAT"), 2, "\x07"); },
       "C:\\VBBS\\DATA\\VOTE1.DAT: record 2: the vote of user 2 on question 1"},
      {"a DATABASE.CFG level",
       [](const Converted& c) { Poke(c.vbbs("DATABASE.CFG"), 3 * 185 + 79, "\xC8"); },
       "C:\\VBBS\\DATABASE.CFG: record 4: database LOC00001: read level: expected"},
      {"a record list cut short", [](const Converted& c) { Cut(c.vbbs("TEXTSECT.CFG"), 10); },
       "C:\\VBBS\\TEXTSECT.CFG: record 2: is cut short: it holds 1 sections of 2"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Without this, the damage of the case before would still be there, and a case could pass on a
    // difference it did not plant.
    c.Restore();
    k.plant(c);
    const RunResult run = c.Verify();
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    // The line break before the heading and the two spaces after it check that the heading has a
    // line of its own with an indented difference under it.
    EXPECT_TRUE(Holds(run.out, "\nDifferences:\n  ")) << run.out;
    EXPECT_TRUE(Holds(run.out, k.named)) << run.out;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(Holds(lines.back(), "verified: ")) << lines.back();
    // Leaving off the plural ending lets one check serve for a single difference and for several.
    EXPECT_TRUE(Holds(lines.back(), " difference")) << lines.back();
  }
  // A password is named as differing, never shown; the report gets every difference too.
  c.Restore();
  // Offset 156 without a record before it is the password of user 1, and the eight characters are
  // distinctive enough to search the output for.
  Poke(c.vbbs("DATA/USERFILE.DAT"), 156, "SECRET12");
  Poke(c.vbbs("DATABASE/LOC00001.BIN"), 3, "#");
  TempDir io;
  // The report goes to a folder outside both drives, so writing it changes neither board.
  const RunResult run = c.board().RunProgram(
      {}, {"--verify", "--wwiv", "D:\\WWIV", "--report", (io.path() / "report").string()});
  EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
  EXPECT_TRUE(Holds(run.out, ", D:\\WWIV\\DATA\\USER.LST record 1): password: differs\n"))
      << run.out;
  EXPECT_FALSE(Holds(run.out, "SECRET12")) << run.out;
  const std::vector<std::string> report = Lines(ReadFile(io.path() / "report"));
  // A difference is a line of the report as a problem is, with its file and record.
  const auto in_report = [&](const std::string& place, const std::string& text) {
    return std::any_of(report.begin(), report.end(), [&](const std::string& line) {
      return Holds(line, "\t" + place + "\t") && Holds(line, "\t" + text);
    });
  };
  EXPECT_TRUE(in_report("C:\\VBBS\\DATA\\USERFILE.DAT\t1", "user 1 ("))
      << ReadFile(io.path() / "report");
  EXPECT_TRUE(in_report("C:\\VBBS\\DATABASE\\LOC00001.DAT\t1",
                        "sub-board General Discussion\ttext: expected "))
      << ReadFile(io.path() / "report");
}

// The WWIV directory answered, not given: the report learns it then, as a check's does, and is
// refused where it may not be, with nothing made there.
TEST(Verify, AReportWithTheWwivDirectoryAnsweredNamesItAndIsRefusedInIt) {
  Converted c;
  TempDir io;
  const fs::path report = io.path() / "report";
  // The directory is given as an answer, so the report can learn it only after the run has begun;
  // the place marked as not given must be filled in by the end.
  const RunResult run =
      c.board().RunProgram({"D:\\WWIV"}, {"--verify", "--report", report.string()});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  const std::string written = ReadFile(report);
  EXPECT_TRUE(Holds(written, "D:\\WWIV")) << written;
  EXPECT_FALSE(Holds(written, "(not given)")) << written;

  // This path is in the DATA folder of the WWIV board. That it is forbidden can be known only once
  // the question is answered, so the refusal comes late and must still leave no file behind.
  const fs::path in_wwiv = c.board().data() / "NEW.TSV";
  const RunResult refused =
      c.board().RunProgram({"D:\\WWIV"}, {"--verify", "--report", in_wwiv.string()});
  EXPECT_EQ(refused.exit_code, 2) << refused.out << refused.err;
  EXPECT_TRUE(Holds(refused.err, "it lies in the WWIV directory D:\\WWIV")) << refused.err;
  EXPECT_FALSE(fs::exists(in_wwiv));
}

TEST(Verify, NamesEachFileOnTheDriveTheConversionNamesItOn) {
  // B: maps the folder that holds both C: and D:, so every file lies on two drives; each is named
  // on the innermost, as the conversion names it: C:\VBBS, D:\WWIV, never B:\C or B:\D.
  Converted c;
  // The two kinds of damage between them make the output name files of both boards: the changed
  // text gives the header file and its WWIV source, the missing copy gives the place where it
  // should be and the file it was copied from.
  Poke(c.vbbs("DATABASE/LOC00001.BIN"), 3, "#");
  fs::remove(fs::directory_iterator(c.vbbs("SYSOP"))->path());
  const RunResult run =
      c.board().RunProgram({}, {"--drive", "B:=" + c.board().c_root().parent_path().string(),
                                "--verify", "--wwiv", "D:\\WWIV"});
  EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
  for (const char* named : {"\n  C:\\VBBS\\DATABASE\\LOC00001.DAT: record 1: text: expected ",
                            " (from D:\\WWIV\\DATA\\GEN1.SUB)\n", "\n  C:\\VBBS\\SYSOP\\",
                            ": is missing: expected a copy of D:\\WWIV\\DLOADS\\SYSOP\\"}) {
    EXPECT_TRUE(Holds(run.out, named)) << named << "\n" << run.out;
  }
  EXPECT_FALSE(Holds(run.out, "B:\\")) << run.out;
}

TEST(Verify, APostAddedAfterTheConversionIsSaidAsAdded) {
  Converted c;
  // A header begins as 181 spaces, and each replacement puts in as many characters as it takes
  // out, so the record keeps its length and the fields after it stay at their offsets.
  Bytes header(181, ' ');
  header.replace(8, 5, "VISIT");
  header.replace(60, 14, "A new post now");
  header.replace(126, 15, "Mon Jan 04 2027");
  const std::size_t bin = ReadFile(c.vbbs("DATABASE/LOC00001.BIN")).size();
  // Text positions count from 1, so a text appended to a BIN file of bin bytes starts at bin + 1.
  const std::uint32_t at = static_cast<std::uint32_t>(bin + 1), length = 5;
  // Writes both numbers with the lowest byte first: the length 5 becomes 05 00 00 00, and a
  // position of 0x1234 would become 34 12 00 00.
  for (int i = 0; i < 4; ++i) {
    header[173 + i] = static_cast<char>((at >> (8 * i)) & 0xFF);
    header[177 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
  }
  // The ten converted posts come before it, so this header is record 11, as the output below names
  // it.
  AppendFile(c.vbbs("DATABASE/LOC00001.DAT"), header);
  AppendFile(c.vbbs("DATABASE/LOC00001.BIN"), "Hello");
  // A receipt in the database the conversion only lists.
  header.replace(60, 14, "Receipt for it");
  // All four bytes are cleared before the low one is set, or the upper bytes of the earlier
  // position would remain. The result is position 1, the start of a BIN file that holds only this
  // text; the length of 5 still fits.
  header.replace(173, 4, Bytes(4, '\0'));
  header[173] = 1;
  WriteFile(c.vbbs("DATABASE/RECEIPTS.DAT"), header);
  WriteFile(c.vbbs("DATABASE/RECEIPTS.BIN"), "Hello");
  const RunResult run = c.Verify();
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  // The post and the receipt make 2. Additions are listed but count neither as differences nor in
  // the totals, so the sub-board still has 10 of 10 and the exit code stays 0.
  EXPECT_TRUE(Holds(run.out, "Added since the conversion (no differences): 2\n")) << run.out;
  EXPECT_TRUE(Holds(run.out, "  database Return Receipts (OneLINERS): \"Receipt for it\" by VISIT"))
      << run.out;
  EXPECT_TRUE(Holds(run.out,
                    "  sub-board General Discussion: \"A new post now\" by VISIT, Mon Jan 04 2027 "
                    "(C:\\VBBS\\DATABASE\\LOC00001.DAT record 11)\n"))
      << run.out;
  EXPECT_TRUE(Holds(run.out, "sub-board General Discussion: 10 of 10 messages match\n")) << run.out;
  EXPECT_TRUE(Holds(Lines(run.out).back(), ": all match")) << run.out;
}

TEST(Verify, MessagesTheConversionLeftOutAreNamedWithItsReason) {
  SampleSizes sizes;
  // Posts with a message file of their own are what make it possible to lose a single post by
  // removing one file.
  sizes.own_file_every = 7;
  // Before the conversion the message file of one post went, and a listed file: the conversion
  // left the post out and listed the file without copying it.
  Converted c(sizes, [](const Board& board) {
    RemoveFile(board.msgs() / "03");
    RemoveFile(board.wwiv() / "DLOADS" / "COMM" / "CO2.TXT");
  });
  // The verify works out what the conversion had to leave out and expects just that, so two
  // missing sources still end with exit code 0.
  const RunResult run = c.Verify();
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_TRUE(
      Holds(run.out, "Left out or changed by the conversion, as it says (no differences):\n"))
      << run.out;
  EXPECT_TRUE(Holds(run.out, "message file 3 not found in ")) << run.out;
  EXPECT_TRUE(Holds(run.out, "listed file \"CO2.TXT\" is not in its folder D:\\WWIV\\DLOADS\\COMM"))
      << run.out;
  EXPECT_TRUE(
      Holds(run.out, "file area Communications Programs: 8 listed, 7 copied, 7 identical\n"))
      << run.out;
  // One post of the 60 was left out. The listed file lowers the copied count of its area to 7 but
  // stays among the 8 listed.
  EXPECT_TRUE(Holds(Lines(run.out).back(), " 59 messages, ")) << run.out;
  EXPECT_TRUE(Holds(Lines(run.out).back(), ": all match")) << run.out;
}

}  // namespace
}  // namespace pelorin::test
