/*
 * Writes database.cfg, first the fixed records and then one record per distinct sub-board
 * database, and converts each sub-board's messages right after its record. The earlier list is
 * read before databases.Begin opens the same path, so its file area folders and database names are
 * in AreaNames by then. Each record of subs.dat passes the file name check, the network lookup and
 * the database naming before BuildMessageDatabase gets it. A map from database name to DatabaseEnd
 * decides whether a database is started or added to.
 */
#include <map>

#include "common/network.h"
#include "dos/names.h"
#include "formats/vbbs/database_cfg.h"
#include "formats/vbbs/database_dat.h"
#include "formats/wwiv/subs_dat.h"
#include "messages/builder.h"
#include "messages/messages.h"
#include "messages/sub_networks.h"
#include "run/area_names.h"
#include "run/paths.h"
#include "run/progress.h"
#include "run/record_file.h"

namespace pelorin {
namespace {

namespace db = database_record;
namespace sub = sub_board_record;

// One row of kFixedDatabases, with just the fields that differ between these databases;
// FixedRecord fills the others with constants.
struct FixedDatabase {
  const char* name;
  const char* path;
  const char* title;
  int mail_flag;
  int number;
  const char* kind;
  int active;
};

// The databases every converted board starts with: mail, return receipts, uploads to the sysop.
constexpr FixedDatabase kFixedDatabases[] = {
    {"EMAIL", "VNET0100", "E-Mail: Local and Network", 1, db::kEmailNumber, "E", 1},
    {"RECEIPTS", "", "Return Receipts (OneLINERS)", 1, db::kReceiptsNumber, "E", 0},
    {"UPLOADS", "UPLOADS", "Uploads to SysOp", 0, 0, "U", 1},
};

// The same levels for every board: 10 to read, 20 to post.
Bytes FixedRecord(const FixedDatabase& d) {
  RecordBuilder r(db::kSize);
  r.Text(db::kName, d.name)
      .Text(db::kPath, d.path)
      .Text(db::kTitle, d.title)
      .Int(db::kMailFlag, d.mail_flag)
      .Int(db::kNumber, d.number)
      .Text(db::kKind, d.kind)
      .Int(db::kMaxItems, 0)
      .Int(db::kReadLevel, 10)
      .Int(db::kPostLevel, 20)
      .Int(db::kRestrictions, 0)
      .Int(db::kMinimumAge, 0)
      .Int(db::kWwivnetSubType, 0)
      .Int(db::kWwivlinkSubType, 0)
      .Int(db::kActive, d.active);
  return r.bytes();
}

// Ordinal 7 with type 0 gives LOC00007, a name that follows the record's position in subs.dat. A
// nonzero type such as 1234 gives the network's prefix and 01234 whatever the ordinal, so two
// sub-boards of one type get the same name.
std::string DatabaseNameFor(Network network, std::int64_t ordinal, std::int64_t net_type) {
  if (net_type == 0) return "LOC" + ZeroPad(ordinal, 5);
  // A network sub-board without a network answer is named the WWIVlink way.
  const NetworkFacts& facts =
      *FactsOf(network == Network::kWwivnet ? Network::kWwivnet : Network::kWwivlink);
  return std::string(facts.database_prefix) + ZeroPad(net_type, 5);
}

// The file areas an earlier conversion listed: their folders are this run's to take again.
void RememberEarlierFileAreas(Session& s, AreaNames& names, const std::string& path) {
  std::optional<dos::File> list = s.dos.OpenIfThere(path);
  if (!list) return;
  RecordFile records(s, *list, database_record::kSize, 0);
  records.Quiet();
  while (const std::optional<std::string_view> rec = records.Next()) {
    if (GetText(*rec, database_record::kKind) == "F") {
      RememberEarlierAreaFolder(names, GetText(*rec, database_record::kPath));
    }
    // Names of every kind are remembered, not just those of file areas.
    Bytes name = GetText(*rec, database_record::kName);
    // For a name of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole name
    // is erased and the test below drops it.
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty()) names.earlier_databases.insert(dos::ComparedName(name));
  }
}

}  // namespace

void ConvertMessageAreas(Session& s, const Board& whole, DatabaseList& databases,
                         AreaNames& names) {
  const BoardPaths& paths = whole;
  const BoardIdentity& board = whole;
  const NetworkChoice& choice = whole;
  const std::string database_cfg_path = InFolder(paths.VbbsDir, "database.cfg");
  RememberEarlierFileAreas(s, names, database_cfg_path);
  dos::File& database_cfg = databases.Begin(s.dos, database_cfg_path);
  for (const FixedDatabase& d : kFixedDatabases) {
    database_cfg.Write(FixedRecord(d));
    // These names are already in upper case, the form in which BuildMessageDatabase adds its own.
    names.message_databases.insert(d.name);
  }

  dos::File subs = s.dos.OpenReadOnly(InFolder(paths.DataDir, "subs.dat"));
  // Rounded up, so a partial record at the end of subs.dat counts as one more.
  SubNetworks networks(s, choice, paths.DataDir,
                       static_cast<std::int64_t>((subs.Size() + sub::kSize - 1) / sub::kSize));
  std::map<std::string, DatabaseEnd> built;  // by database name
  std::int64_t ordinal = 0;
  RecordFile records(s, subs, sub::kSize);
  while (const std::optional<std::string_view> read = records.Next()) {
    const std::string_view record = *read;
    // Counted before a record can be skipped: if record 2 is dropped, a local third one is still
    // LOC00003, and warnings keep naming the right record.
    ++ordinal;
    Bytes name = SubBoardName(record);
    const InArea in_area(s, "sub-board " + name);
    MessageArea area;
    area.stem = GetText(record, sub::kStem);
    // The stem is built into the names of the index, the message file and a folder, so it is
    // tested before a file is opened by it.
    if (!IsPlainName(area.stem)) {
      s.Warn(subs.dos_path(), ordinal,
             "sub-board \"" + name + "\": its file name \"" + area.stem +
                 "\" is not a plain file name; the sub-board is skipped");
      s.Count(Tally::kSkippedSubBoards);
      continue;
    }
    SubNetwork network = networks.Of(record, {subs.dos_path(), ordinal, name});
    std::int64_t net_type = network.type;
    area.host_node = network.host;
    s.progress.AreaStarted(Stage::kMessageArea, name);
    area.database = DatabaseNameFor(board.network, ordinal, net_type);

    auto earlier = built.find(area.database);
    if (earlier != built.end()) {
      // Writing over the first area's files would lose its messages: go on after them.
      s.Warn(subs.dos_path(), ordinal,
             "sub-board \"" + name + "\" shares the database " + area.database +
                 " with an earlier sub-board; its messages are added to that database");
      // The new end replaces the old one, so a third sub-board goes on after the second. No record
      // is written for the added area: the database keeps the title and levels of the first.
      earlier->second = BuildMessageDatabase(s, paths, board, names, area, &earlier->second);
      continue;
    }
    NoteIfCut(s, subs.dos_path(), ordinal, "sub-board name", name, db::kTitle);
    RecordBuilder entry(db::kSize);
    // Just the low byte of the restrictions is kept, so 0x0103 becomes 0x03. At most one of the
    // two network types is set, and without a network both stay 0.
    entry.Text(db::kName, area.database)
        .Text(db::kPath, "")
        .Text(db::kTitle, name)
        .Int(db::kMailFlag, 0)
        .Int(db::kNumber, 0)
        .Text(db::kKind, "A")
        .Int(db::kMaxItems, GetInt(record, sub::kMaxMessages))
        .Int(db::kReadLevel, GetInt(record, sub::kReadLevel))
        .Int(db::kPostLevel, GetInt(record, sub::kPostLevel))
        .Int(db::kRestrictions, GetInt(record, sub::kRestrictions) & 0xFF)
        .Int(db::kMinimumAge, SubBoardAge(record))
        .Int(db::kWwivnetSubType, board.network == Network::kWwivnet ? net_type : 0)
        .Int(db::kWwivlinkSubType, board.network == Network::kWwivlink ? net_type : 0)
        .Int(db::kActive, 1);
    database_cfg.Write(entry.bytes());
    s.Count(Tally::kSubBoards);
    built[area.database] = BuildMessageDatabase(s, paths, board, names, area);
  }
  // No record was read at all; sub-boards that were skipped have raised the ordinal and had their
  // own warnings.
  if (ordinal == 0) {
    WarnNothingIn(s, subs, "", "no sub-boards will be carried over");
  }
  subs.Close();
}

}  // namespace pelorin
