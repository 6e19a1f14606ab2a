// pelorin --check on the sample board: clean, and with faults planted one by one.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "support/command.h"
#include "support/fixture.h"
#include "support/sample_board.h"
#include "support/wwiv_config.h"
#include "support/wwiv_messages.h"
#include "support/wwiv_users.h"

namespace pelorin::test {
namespace {

// The problem lines: "FILE: what is wrong", each naming a DOS path.
std::vector<std::string> ProblemLines(const std::string& report) {
  std::vector<std::string> out;
  for (const std::string& line : Lines(report)) {
    // The length is tested first so that the indexes stay in range. "D:\WWIV\CONFIG.DAT: ..."
    // passes, while a line of totals such as "users:            12" has no colon in second place.
    if (line.size() > 3 && line[1] == ':' && line[2] == '\\') out.push_back(line);
  }
  return out;
}

// Overwrites bytes in place and leaves the rest of the file as it was. Opening for both reading
// and writing is what keeps the contents, since opening for output alone would truncate the file.
void PatchFile(const fs::path& host, std::int64_t offset, std::string_view bytes) {
  std::fstream f(host, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(offset);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Naming the WWIV directory here means the program has no question to ask, so runs with these
// options pass an empty list of answers.
const std::vector<std::string> kCheck = {"--check", "--wwiv", "D:\\WWIV"};

TEST(Check, CleanSampleBoardHasNoProblemsAndCountsWhatItHolds) {
  Board board;
  SampleCounts made = WriteSampleBoard(board, {.users = 12, .messages = 30, .files = 9});
  // Snapshots of both trees before and after the run show that a check changes nothing on either
  // side.
  auto wwiv_before = Snapshot(board.wwiv());
  auto vbbs_before = Snapshot(board.vbbs());

  RunResult run = board.RunProgram({}, kCheck);

  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_TRUE(ProblemLines(run.out).empty()) << run.out;
  EXPECT_NE(run.out.find("users:            12\n"), std::string::npos) << run.out;
  // The generator's message count includes private letters, so they are subtracted to get the
  // posts in sub-boards.
  EXPECT_NE(run.out.find("sub-boards:       6, with " +
                         std::to_string(made.messages - made.letters) + " messages\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("private mail:     " + std::to_string(made.letters) + " letters\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("file areas:       3, with 9 files listed, 9 of them in their folders"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("text sections:    2, with 5 texts listed, 5 of them"), std::string::npos);
  EXPECT_NE(run.out.find("No problems found"), std::string::npos);
  EXPECT_EQ(Snapshot(board.wwiv()), wwiv_before);
  EXPECT_EQ(Snapshot(board.vbbs()), vbbs_before);
}

// A WWIV 4.24 board, with a letter WWIV deleted (recipient user and node 0) among its mail: the
// check finds nothing to report, and the letter is not counted as mail.
TEST(Check, CleanWwiv424BoardWithADeletedLetter) {
  Board board;
  SampleCounts made = WriteSampleBoard(
      board, {.users = 6, .messages = 12, .files = 3, .version = WwivVersion::k424});
  // All zeros at first, so the recipient's user and node stay 0, which is what marks the letter as
  // deleted. Only the bytes set below differ.
  Bytes deleted(100, '\0');
  deleted.replace(0, 4, "Gone");
  deleted[95] = 2;  // in the block file, at block 1
  deleted[96] = 1;
  AppendFile(board.data() / "EMAIL.DAT", deleted);

  RunResult run = board.RunProgram({}, kCheck);

  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_TRUE(ProblemLines(run.out).empty()) << run.out;
  // The count made by the generator doesn't include the record appended above, so counting the
  // deleted letter would give one too many.
  EXPECT_NE(run.out.find("private mail:     " + std::to_string(made.letters) + " letters\n"),
            std::string::npos)
      << run.out;
}

TEST(Check, AsksForTheWwivDirectoryWhenNotGiven) {
  Board board;
  WriteSampleBoard(board, {.users = 3, .messages = 6, .files = 3});
  RunResult run = board.RunProgram({"D:\\NOWHERE", "D:\\WWIV"}, {"--check"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("in D:\\WWIV: The Harbour Light BBS"), std::string::npos) << run.out;
  EXPECT_EQ(run.err.rfind("pelorin: D:\\NOWHERE: no such folder\n", 0), 0u) << run.err;
  // Refused to the end: the reason again with the exit 4 line.
  RunResult refused = board.RunProgram({"E:\\WWIV"}, {"--check"});
  EXPECT_EQ(refused.exit_code, 4);
  EXPECT_NE(refused.err.find("pelorin: drive E: is not mapped (add --drive E:=DIR)\npelorin: input "
                             "ended"),
            std::string::npos)
      << refused.err;

  RunResult ended = board.RunProgram({}, {"--check"});
  EXPECT_EQ(ended.exit_code, 4) << ended.out << ended.err;
  // With 2>&1 the message comes on a line of its own, not after the question.
  std::string command = "cd '" + board.vbbs().string() + "' && " PELORIN_BINARY " --check" +
                        " --drive 'C:=" + board.c_root().string() +
                        "' --drive 'D:=" + board.d_root().string() + "' </dev/null 2>&1";
  const std::string both = RunShell(command).out;
  EXPECT_NE(both.find("What is the full path of your WWIV directory? \npelorin: input ended"),
            std::string::npos)
      << both;
}

// One kind of damage and the line it must cause. The label serves only the failure message; the
// file and text together identify the line.
struct Fault {
  const char* what;
  std::function<void(const Board&)> plant;
  const char* file;  // the problem line starts with it
  const char* says;  // and holds this
};

TEST(Check, EveryPlantedFaultGivesOneLineUnderItsFile) {
  const std::vector<Fault> faults = {
      {"short user.lst record",
       [](const Board& b) {
         Bytes list = ReadFile(b.data() / "USER.LST");
         WriteFile(b.data() / "USER.LST", list.substr(0, list.size() - 100));
       },
       "D:\\WWIV\\DATA\\USER.LST: ", "record 12: cut short"},
      {"a mail-address node that does not fit",
       [](const Board& b) {
         // user 3's mail node, at offset 432 of its record (record 0 holds no user)
         PatchFile(b.data() / "USER.LST", 3 * 700 + 432, std::string("\x30\x75", 2));  // 30000
       },
       "D:\\WWIV\\DATA\\USER.LST: ", "node 30000 does not fit"},
      {"empty index", [](const Board& b) { WriteFile(b.data() / "GEN2.SUB", ""); },
       "D:\\WWIV\\DATA\\GEN2.SUB: ", "is empty"},
      {"cyclic block chain",
       [](const Board& b) {
         // the first message of GEN1 starts in block 1 and fills it: its link comes back to it
         PatchFile(b.msgs() / "GEN1.DAT", LinkOffset(1), std::string("\x01\x00", 2));
       },
       "D:\\WWIV\\DATA\\GEN1.SUB: ", "comes back to block 1"},
      {"listed file missing",
       [](const Board& b) {
         for (const auto& entry : fs::directory_iterator(b.wwiv() / "DLOADS/COMM")) {
           if (entry.path().stem() == "CO2") fs::remove(entry.path());
         }
       },
       "D:\\WWIV\\DATA\\COMM.DIR: ", "is not in its folder D:\\WWIV\\DLOADS\\COMM"},
      {"name that is not plain",
       [](const Board& b) {
         AppendFile(b.data() / "SUBS.DAT", SubBoardRecord({.name = "Odd", .stem = "A*B"}));
       },
       "D:\\WWIV\\DATA\\SUBS.DAT: ", "\"A*B\" is not a plain file name"},
      {"duplicate database name",
       [](const Board& b) {
         AppendFile(b.data() / "SUBS.DAT",
                    SubBoardRecord({.name = "Again", .stem = "GEN3", .net_type = 3}));
       },
       "D:\\WWIV\\DATA\\SUBS.DAT: ", "shares the database NET00003"},
      {"out-of-range port",
       [](const Board& b) {
         WwivBoard wwiv = SampleWwiv();
         wwiv.config.com_port = 7;
         WriteFile(b.wwiv() / "CONFIG.DAT", wwiv.config.Build());
       },
       "D:\\WWIV\\CONFIG.DAT: ", "communication port 7"},
  };

  Board board;
  WriteSampleBoard(board, {.users = 12, .messages = 30, .files = 9});
  // Names in the sample that the faults rely on.
  ASSERT_TRUE(Exists(board.data() / "GEN2.SUB"));
  for (const Fault& fault : faults) fault.plant(board);
  auto wwiv_before = Snapshot(board.wwiv());
  auto vbbs_before = Snapshot(board.vbbs());

  RunResult run = board.RunProgram({}, kCheck);

  EXPECT_EQ(run.exit_code, 1) << run.err;
  std::vector<std::string> problems = ProblemLines(run.out);
  for (const Fault& fault : faults) {
    int found = 0;
    for (const std::string& line : problems) {
      found += line.rfind(fault.file, 0) == 0 && line.find(fault.says) != std::string::npos;
    }
    EXPECT_EQ(found, 1) << fault.what << "\n" << run.out;
  }
  EXPECT_EQ(problems.size(), faults.size()) << run.out;
  EXPECT_NE(run.out.find(std::to_string(faults.size()) + " problems found, by file:"),
            std::string::npos);
  // Lines of one file stand together.
  std::vector<std::string> seen;
  for (const std::string& line : problems) {
    std::string file = line.substr(0, line.find(": "));
    if (seen.empty() || seen.back() != file) {
      EXPECT_EQ(std::count(seen.begin(), seen.end(), file), 0) << file << "\n" << run.out;
      seen.push_back(file);
    }
  }
  EXPECT_EQ(Snapshot(board.wwiv()), wwiv_before);
  EXPECT_EQ(Snapshot(board.vbbs()), vbbs_before);
}

// A distribution archive without the board's programs stops a conversion on purpose; the check
// names that as a problem of the installation folder and still reads the whole board.
TEST(Check, ADistributionWithoutTheBoardIsAProblemAndTheBoardIsStillRead) {
  Board board;
  WriteSampleBoard(board, {.users = 3, .messages = 6, .files = 3});
  WriteZip(board.vbbs() / "VBBS531.ZIP", {{"README.TXT", "not the board\r\n"}});

  RunResult run = board.RunProgram({}, kCheck);

  EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
  EXPECT_EQ(run.err, "") << run.err;
  const std::vector<std::string> problems = ProblemLines(run.out);
  ASSERT_EQ(problems.size(), 1u) << run.out;
  EXPECT_EQ(problems.front(),
            "C:\\VBBS: a conversion stops here (C:\\VBBS\\VBBS531.ZIP holds no BBS.EXE nor "
            "VCOM.EXE: it is not the VBBS 5.31 distribution; put the distribution's VBBS531.ZIP "
            "there and run pelorin again), in the archive expansion")
      << run.out;
  EXPECT_NE(run.out.find("users:            3\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\n1 problem found, by file:\n"), std::string::npos) << run.out;
}

// A WWIV directory at the root of the installation's drive is that root, as a conversion takes
// it, not the drive's current folder: given as "E:" or found there unasked.
TEST(Check, AWwivDirectoryAtTheRootOfTheInstallationsDrive) {
  Board board;
  WriteSampleBoard(board, {.users = 2, .messages = 6, .files = 3});
  const fs::path start = board.wwiv() / "VBBS";
  fs::create_directories(start);
  for (const char* name : {"DSZ.COM", "VBBS531.ZIP", "VWW4-531.ZIP"}) {
    fs::copy_file(board.vbbs() / name, start / name);
  }
  const std::string drive = "E:=" + board.wwiv().string();
  for (const bool given : {true, false}) {
    SCOPED_TRACE(given ? "--wwiv E:" : "unasked");
    const RunResult run =
        given ? board.RunProgram({}, {"--check", "--wwiv", "E:", "--drive", drive}, start)
              : board.RunProgram({}, {"--check", "--drive", drive}, start);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Pelorin check of the WWIV board in E:: The Harbour Light BBS\n"
                           "  users:            2\n"),
              std::string::npos)
        << run.out;
  }
}

// A conversion cannot run in the WWIV directory, however the folder is reached, nor in its data
// directory: the check says so in one line on stderr (exit 3) and reads no further, as it would
// meet only what a conversion never gets to.
TEST(Check, AnInstallationFolderInTheWwivTreeCannotBeChecked) {
  struct Case {
    const char* what;
    const char* start;  // below the WWIV folder; "" for it
    const char* wwiv;   // --wwiv; E: is D:'s folder as well
    const char* err;
    bool distribution = true;  // VBBS531.ZIP copied there too
  } cases[] = {
      {"the WWIV directory", "", "D:\\WWIV",
       "pelorin: D:\\WWIV: is the WWIV directory: a conversion cannot run here\n"},
      {"the WWIV directory by a second letter", "", "E:\\WWIV",
       "pelorin: D:\\WWIV: is the WWIV directory: a conversion cannot run here\n"},
      {"the WWIV data directory", "DATA", "D:\\WWIV",
       "pelorin: D:\\WWIV\\DATA: is the WWIV data directory: a conversion cannot run here\n"},
      // Without the distribution the intake stops before it compares the folders: the check
      // must still not read the board on as if it could be converted there.
      {"the WWIV directory, no distribution", "", "D:\\WWIV",
       "pelorin: D:\\WWIV: is the WWIV directory: a conversion cannot run here\n", false},
      {"the WWIV directory by a second letter, no distribution", "", "E:\\WWIV",
       "pelorin: D:\\WWIV: is the WWIV directory: a conversion cannot run here\n", false},
      {"the WWIV data directory, no distribution", "DATA", "D:\\WWIV",
       "pelorin: D:\\WWIV\\DATA: is the WWIV data directory: a conversion cannot run here\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board board;
    WriteSampleBoard(board, {.users = 2, .messages = 6, .files = 3});
    const fs::path start = board.wwiv() / c.start;
    fs::copy_file(board.vbbs() / "DSZ.COM", start / "DSZ.COM");
    if (c.distribution) fs::copy_file(board.vbbs() / "VBBS531.ZIP", start / "VBBS531.ZIP");
    const RunResult run = board.RunProgram(
        {}, {"--check", "--wwiv", c.wwiv, "--drive", "E:=" + board.d_root().string()}, start);
    EXPECT_EQ(run.exit_code, 3) << run.out << run.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}

// 0 clean, 1 problems, 3 the board cannot be checked (said on stderr, as a conversion refuses the
// same answer), 2 usage.
TEST(Check, ExitStatusesAndRefusedDirectories) {
  Board board;
  WriteSampleBoard(board, {.users = 2, .messages = 6, .files = 3});
  EXPECT_EQ(board.RunProgram({}, {"--check", "--network", "X"}).exit_code, 2);
  EXPECT_EQ(board.RunProgram({}, {"--check", "--overwrite"}).exit_code, 2);
  EXPECT_EQ(board.RunProgram({}, {"--check", "--password-file", "-"}).exit_code, 2);
  struct Case {
    const char* wwiv;
    const char* err;
  } cases[] = {
      {"D:\\NONE", "pelorin: --wwiv D:\\NONE: no such folder; nothing was checked\n"},
      {"E:\\WWIV",
       "pelorin: --wwiv E:\\WWIV: drive E: is not mapped (add --drive E:=DIR); nothing was "
       "checked\n"},
      {"/srv/dos/d/WWIV",
       "pelorin: --wwiv /srv/dos/d/WWIV: that is a host path; give the DOS path, such as "
       "D:\\WWIV; nothing was checked\n"},
      {"D:\\WWIV\\DATA",
       "pelorin: --wwiv D:\\WWIV\\DATA holds no CONFIG.DAT; nothing was checked\n"},
      // A relative answer is named with the folder it means; one with a trailing backslash is
      // named as given, then as taken.
      {"NONE",
       "pelorin: --wwiv NONE (that is C:\\VBBS\\NONE): no such folder; nothing was checked\n"},
      {"D:\\NONE\\", "pelorin: --wwiv D:\\NONE\\: D:\\NONE: no such folder; nothing was checked\n"},
  };
  for (const auto& c : cases) {
    RunResult run = board.RunProgram({}, {"--check", "--wwiv", c.wwiv});
    EXPECT_EQ(run.exit_code, 3) << c.wwiv;
    EXPECT_EQ(run.err, c.err) << c.wwiv;
    EXPECT_EQ(run.out, "") << c.wwiv;
  }
}

}  // namespace
}  // namespace pelorin::test
