// A session for running the file areas step alone on a small WWIV board.
#pragma once

#include <string>
#include <vector>

#include "files/files.h"
#include "support/fixture.h"
#include "support/vbbs_records.h"
#include "support/wwiv_files.h"

namespace pelorin::test {

struct FileAreaRig {
  // NetworkNamedBy turns the kind into the board's network, which decides how an uploader's node
  // is converted. The paths set here are DOS paths; the same folders on the host are reached
  // through board.vbbs() and its like.
  explicit FileAreaRig(std::string kind = "N") {
    pelorin::Board& g = rig.g;
    g.VbbsDir = "C:\\VBBS";
    g.WwivDir = "D:\\WWIV";
    g.DataDir = "D:\\WWIV\\DATA";
    g.GfilesDir = {.path = "D:\\WWIV\\GFILES", .stored = "GFILES"};
    g.network = NetworkNamedBy(kind);
    fs::create_directories(board.vbbs() / "DATABASE");
  }
  // database.cfg as the message areas leave it: open, after their records.
  void OpenDatabaseList(const Bytes& earlier) {
    WriteFile(board.vbbs() / "DATABASE.CFG", earlier);
    // The list is written by its host path and continued by its DOS path; both name one file. A
    // test that skips this call runs the step with the list still closed.
    databases.Continue(rig.machine, "C:\\VBBS\\DATABASE.CFG");
  }
  void Run() { ConvertFileAreas(rig.session, rig.g, databases, names); }

  std::vector<Bytes> DatabaseList() const {
    return Records(board.vbbs() / "DATABASE.CFG", vbbs_database::kSize);
  }
  std::vector<Bytes> Entries(const std::string& stem) const {
    return Records(board.vbbs() / "DATABASE" / (stem + ".DAT"), vbbs_entry::kSize);
  }
  Bytes Texts(const std::string& stem) const {
    return ReadFile(board.vbbs() / "DATABASE" / (stem + ".BIN"));
  }
  bool Warned(std::string_view part) const { return AnyHolds(rig.warnings, part); }
  bool Noted(std::string_view part) const { return AnyHolds(NoteLines(rig.session), part); }

  // Declared before rig, because members are built in this order and rig is built from board.
  Board board;
  StepRig rig{board};
  pelorin::DatabaseList databases;  // what the message areas hand on
  pelorin::AreaNames names;
};

// Gives the name its stored form through WwivFileName. A test that needs other raw bytes
// overwrites name afterwards.
inline WwivListedFile Listed(std::string_view name, std::string_view description = "a file") {
  WwivListedFile f;
  f.name = WwivFileName(name);
  f.description = Bytes(description);
  return f;
}

}  // namespace pelorin::test
