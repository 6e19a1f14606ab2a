/*
 * Fills a fixture board with generated users, votes, messages, file areas and text sections, and
 * can afterwards mix the case of the names on disk. WriteSampleBoard leads: it writes the
 * configuration first, then each kind of data, and returns counts of what it made. One seed goes
 * to the user and message builders and to the random generator behind the file areas, so the sizes
 * given decide the content. The sub-board names are patched into SUBS.DAT, so that step has to
 * follow the message generator. MixCase is separate and works on a finished tree.
 */
#include "support/sample_board.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <random>

#include "support/wwiv_files.h"
#include "support/wwiv_messages.h"
#include "support/wwiv_users.h"

namespace pelorin::test {
namespace {

constexpr int kQuestions = 4;
constexpr int kSubBoards = 6;         // every third a network one
constexpr int kBodyBytes = 1400;      // about three blocks of 512 a message
constexpr int kNewUserRecord = 1024;  // user.lst of WWIV 4.22 and later

struct AreaPlan {
  const char* name;
  const char* file_name;
  const char* path;  // as dirs.dat stores it
  int security;
};
// The paths differ in form on purpose of coverage: one ends in a backslash, one does not, and one
// has no drive.
constexpr AreaPlan kAreas[] = {
    {"Sysop's Utilities", "SYSOP", "D:\\WWIV\\DLOADS\\SYSOP\\", 50},
    {"Communications Programs", "COMM", "D:\\WWIV\\DLOADS\\COMM", 10},
    {"Games and Diversions", "GAMES", "DLOADS\\GAMES", 10},  // relative to the WWIV folder
};

// Handles and sub-board names as a board of the early nineties had them.
const char* const kHandles[] = {
    "ADA LOVELACE", "THE WANDERER", "CAPTAIN CRUNCH", "NIGHT OWL",   "BIT BANDIT",
    "MODEM MAMA",   "ZERO COOL",    "DOCTOR DOS",     "SILICON SAM", "RED BARON",
    "LADY BYTE",    "THE SHADOW",   "PHREAK OUT",     "ANSI ARTIST", "SYSOP SUE",
    "BAUD WALKER",  "COPPER WIRE",  "DARK STAR",      "FIDO FAN",    "KERMIT",
};
// The order matters: the third and sixth names are the WWIVnet ones, matching the sub-boards that
// SampleSubsXtr puts on the network. There must be kSubBoards names, as they are picked by index
// modulo that number.
const char* const kSubNames[] = {
    "General Discussion",  "Sysop's Corner",  "WWIVnet Programming",
    "For Sale and Wanted", "Door Games Talk", "WWIVnet Modem Help",
};

// SampleAreas picks from this list and the next with the literal counts 5 and 6, which must follow
// any change in their lengths.
const char* const kExtensions[] = {"ZIP", "ARJ", "LZH", "TXT", "EXE"};
const char* const kTopics[] = {"terminal program", "offline reader", "door game",
                               "file lister",      "ANSI editor",    "archive tool"};

// Files go round the areas in turn, or all into the first with one_area. The random draws are made
// in a fixed order, so adding or moving one changes the files that follow for the same seed.
std::vector<WwivFileArea> SampleAreas(int files, bool one_area, std::mt19937& random) {
  std::vector<WwivFileArea> areas;
  for (const AreaPlan& plan : kAreas) {
    WwivFileArea area;
    area.directory.name = plan.name;
    area.directory.file_name = plan.file_name;
    area.directory.path = plan.path;
    area.directory.security = plan.security;
    areas.push_back(area);
  }
  for (int n = 0; n < files; ++n) {
    WwivFileArea& area = areas[one_area ? 0 : static_cast<std::size_t>(n) % areas.size()];
    // An 8.3 name: two letters of the area and up to six digits.
    std::string name = std::string(area.directory.file_name).substr(0, 2) + std::to_string(n + 1) +
                       "." + kExtensions[random() % 5];
    Bytes contents = "Sample file " + name + " of the Harbour Light BBS.\r\n";
    contents += Bytes(random() % 2000, 'x');
    WwivListedFile listed;
    listed.name = WwivFileName(name);
    // The version follows from n, not from a draw: n = 5 gives "2.5".
    listed.description = "A " + std::string(kTopics[random() % 6]) + ", version " +
                         std::to_string(1 + n % 4) + "." + std::to_string(n % 10);
    listed.uploader = "USER NUMBER " + std::to_string(1 + n % 9) + " #" + std::to_string(1 + n % 9);
    listed.uploader_user = 1 + n % 9;
    listed.downloads = static_cast<int>(random() % 40);
    // Taken from the contents, so the listed size agrees with the file put in the folder below.
    listed.size = static_cast<std::int32_t>(contents.size());
    area.files.push_back(listed);
    area.folder[name] = contents;
    // With three areas in rotation, each n divisible by three falls in the first area, so the
    // extended descriptions gather there.
    if (n % 3 == 0) {
      area.ext.push_back(
          {listed.name, "Extended description of " + name + ".\r\nRuns on any PC with 640K.", {}});
    }
  }
  return areas;
}

// Each name listed in files has its text under the same name in folder; keep the two in step when
// adding one.
std::vector<WwivTextSection> SampleSections() {
  std::vector<WwivTextSection> sections;
  WwivTextSection rules;
  rules.section = {"Board Rules and Policies", "RULES", 10};
  rules.files = {{"The rules of this board", "RULES.TXT"}, {"How to get access", "ACCESS.TXT"}};
  rules.folder = {{"RULES.TXT", "Be kind. No warez.\r\n"},
                  {"ACCESS.TXT", "Validation takes a day.\r\n"}};
  sections.push_back(rules);
  WwivTextSection guides;
  guides.section = {"Modem and Network Guides", "GUIDES", 20};
  guides.files = {{"Setting up a 2400 baud modem", "MODEM.TXT"},
                  {"What WWIVnet is", "WWIVNET.TXT"},
                  {"Offline mail readers", "QWK.TXT"}};
  guides.folder = {{"MODEM.TXT", "ATZ first.\r\n"},
                   {"WWIVNET.TXT", "A network of boards.\r\n"},
                   {"QWK.TXT", "Read mail offline.\r\n"}};
  sections.push_back(guides);
  return sections;
}

}  // namespace

SubBoardPlan PlanSubBoards(int messages, int at_least) {
  SubBoardPlan plan;
  // The last term rounds up, so there are enough sub-boards that none needs more than kMostPosts
  // messages.
  plan.sub_boards = std::max({kSubBoards, at_least, (messages + kMostPosts - 1) / kMostPosts});
  // The division drops the remainder, so the total can fall short: 100 messages on 6 sub-boards
  // are 16 each, 96 in all. The minimum of one means that asking for none still makes some.
  plan.per_sub = std::max(1, messages / plan.sub_boards);
  return plan;
}

WwivBoard SampleWwiv(WwivVersion version) {
  WwivBoard wwiv;
  if (version == WwivVersion::k424) {
    wwiv.config.user_record_length = kNewUserRecord;
    // WWIVlink keeps its files in a folder of its own; WWIVnet in the data folder.
    wwiv.networks = {{0, "WWIVnet", "", 1234}, {0, "WWIVlink", "LINK\\", 4321}};
  }
  return wwiv;
}

// SUBS.XTR for the generated sub-boards: the network ones (every third) on WWIVnet with the host
// their NN file names, the last one on WWIVlink too.
Bytes SampleSubsXtr(int subs) {
  Bytes out;
  for (int n = 1; n <= subs; ++n) {
    // The index counts from zero while n counts from one: n = 3 writes "!2" and then "$WWIVnet 3 0
    // 103 0".
    out += "!" + std::to_string(n - 1) + "\r\n";
    if (n % 3 != 0) continue;
    out += "$WWIVnet " + std::to_string(n) + " 0 " + std::to_string(100 + n) + " 0\r\n";
    // Reached just when the last sub-board is itself a third one. With six it writes "$WWIVlink 46
    // 0 77 0"; host 77 is the node WriteSampleBoard puts in LINK\BBSDATA.NET.
    if (n == subs) out += "$WWIVlink " + std::to_string(40 + n) + " 0 77 0\r\n";
  }
  return out;
}

SampleCounts WriteSampleBoard(const Board& board, const SampleSizes& sizes) {
  std::mt19937 random(sizes.seed);
  SampleCounts made;
  const bool new_layout = sizes.version == WwivVersion::k424;
  WriteBoard(board, SampleWwiv(sizes.version));
  if (new_layout) {
    WriteFile(board.wwiv() / "LINK" / "BBSDATA.NET", BuildBbsDataNet({NetNode{.host = 77}}));
  }

  std::vector<WwivUser> users = SampleUsers(sizes.users, kQuestions, sizes.seed);
  for (std::size_t n = 0; n < users.size(); ++n) {
    // The handles repeat with a number once used up, which keeps names distinct: with 20 handles,
    // user index 20 becomes "ADA LOVELACE 2".
    users[n].name = kHandles[n % std::size(kHandles)];
    if (n >= std::size(kHandles))
      users[n].name += " " + std::to_string(n / std::size(kHandles) + 1);
  }
  // The record length has to agree with the one SampleWwiv sets in the configuration for the same
  // version.
  WriteFile(board.data() / "USER.LST", UserList(users, new_layout ? kNewUserRecord : 700));
  WriteFile(board.data() / "VOTING.DAT", VotingFile(SampleQuestions(kQuestions)));
  made.users = sizes.users;
  made.questions = kQuestions;

  const SubBoardPlan plan = PlanSubBoards(sizes.messages, sizes.sub_boards);
  int letters = std::max(1, sizes.messages / 5);
  // The count comes from the generator, because the even split in PlanSubBoards may not give the
  // number asked for.
  made.messages =
      GenerateMessageBoard(board.data(), board.msgs(), plan.sub_boards, plan.per_sub, letters,
                           kBodyBytes, sizes.seed, sizes.own_file_every, sizes.wwiv_message_names)
          .messages;
  made.sub_boards = plan.sub_boards;
  // Give the generated sub-boards the names a real board would have.
  Bytes subs = ReadFile(board.data() / "SUBS.DAT");
  // Records are 63 bytes, and the size test stops the loop before a record the file does not fully
  // hold.
  for (int n = 0; n < plan.sub_boards && (n + 1) * 63 <= static_cast<int>(subs.size()); ++n) {
    Bytes name(kSubNames[n % kSubBoards]);
    if (n >= kSubBoards) name += " " + std::to_string(n / kSubBoards + 1);
    // Padding to the full 41 bytes wipes the generated name and keeps the replacement the same
    // length, so later records do not shift. Index 7 writes "Sysop's Corner 2" at offset 441.
    name.resize(41, '\0');
    subs.replace(static_cast<std::size_t>(n) * 63, 41, name);
  }
  WriteFile(board.data() / "SUBS.DAT", subs);
  if (new_layout) WriteSubsXtr(board.data(), SampleSubsXtr(kSubBoards));
  made.letters = letters;

  std::vector<WwivFileArea> areas = SampleAreas(sizes.files, sizes.one_file_area, random);
  WriteFileAreas(board, areas);
  made.file_areas = static_cast<int>(areas.size());
  made.files = sizes.files;

  std::vector<WwivTextSection> sections = SampleSections();
  WriteTextSections(board, sections);
  made.sections = static_cast<int>(sections.size());
  for (const auto& section : sections) made.texts += static_cast<int>(section.files.size());
  return made;
}

}  // namespace pelorin::test

namespace pelorin::test {

void MixCase(const fs::path& root) {
  std::vector<fs::path> found;
  // The paths are collected before anything is renamed, since renaming during the walk could upset
  // it. The root itself is not in the list and keeps its name.
  for (const auto& entry : fs::recursive_directory_iterator(root)) found.push_back(entry.path());
  // The deepest first, so a folder is renamed after what it holds.
  std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
    return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
  });
  for (const fs::path& path : found) {
    const std::string name = path.filename().string();
    // Names made up entirely of hex digits, such as "123" or "FACE", are left as they are.
    if (name.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos) continue;
    // The sum of the characters picks the style, so a given name comes out the same in each run:
    // "DATA" sums to 282, remainder 0, and becomes "Data"; "MSGS" sums to 314, remainder 2, and
    // becomes "MsGS".
    unsigned style = 0;
    for (char c : name) style += static_cast<unsigned char>(c);
    std::string mixed = name;
    for (std::size_t i = 0; i < mixed.size(); ++i) {
      const auto c = static_cast<unsigned char>(mixed[i]);
      const bool upper = style % 3 == 0   ? i == 0  // "Data", "Config.dat"
                         : style % 3 == 1 ? false   // "text", "user.lst"
                                          : (i % 2 == 0) != (i + 1 == mixed.size());  // "VbBS"
      mixed[i] = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
    }
    if (mixed != name) fs::rename(path, path.parent_path() / mixed);
  }
}

}  // namespace pelorin::test
