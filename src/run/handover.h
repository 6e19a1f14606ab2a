// What one step hands on to a later one. The driver keeps these and gives each to the step that
// reads it, so that the flow between steps is seen in the step table, not found in their bodies.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "dos/machine.h"

namespace pelorin {

// From the users to the voting: how many users user.lst holds and the stride it is read at.
struct UsersResult {
  std::int64_t count = 0;
  // 700, 832, or 1024 and more, from config.dat (or 700 when it gives another length).
  int record_length = 700;
};

// From the network host files to the control panel: the node of the network host the board
// calls (BBSDATA.NET), 0 when none.
struct HostNode {
  int node = 0;
};

// DATABASE.CFG, the one list of every database: begun anew by the message areas (the fixed and
// the message databases), added to by the file areas, which close it.
class DatabaseList {
 public:
  // Starts an empty list at `path`, put in place of an earlier one when closed.
  dos::File& Begin(dos::Machine& dos, const std::string& path);
  // The list as the message areas left it: open, after their last record. A list not begun
  // (the file areas run alone) is opened at `path` and added to after whatever it holds.
  dos::File& Continue(dos::Machine& dos, const std::string& path);
  bool is_open() const { return file_.has_value() && file_->is_open(); }
  // The list is complete: written out and closed; a failure throws.
  void Close();
  // A step failed with the list open (a check goes on past it): let go of it unfinished.
  void Drop() { file_.reset(); }

 private:
  std::optional<dos::File> file_;
};

// The names the databases and area folders of this run take, and those an earlier installation's
// lists give, as DOS compares names (upper case): the message areas and the mail fill them, the
// file areas and the text sections read and add to them, so that no area takes a name another
// has or writes over a database another filled.
struct AreaNames {
  // The databases DATABASE.CFG names so far: the fixed ones and those the message steps filled.
  std::set<std::string> message_databases;
  // The folder (and database) names the file areas and text sections took so far.
  std::set<std::string> taken;
  // The area folders an earlier installation's DATABASE.CFG and TEXTSECT.CFG name: the only
  // folders in the installation folder an area may take as its own. Each list is read before it
  // is written anew.
  std::set<std::string> earlier_folders;
  // The databases an earlier installation's DATABASE.CFG names: those this run does not write
  // again stay, and are named.
  std::set<std::string> earlier_databases;
};

// Everything steps hand on, owned by the driver for one run.
struct Handover {
  HostNode host;           // network host files -> control panel
  UsersResult users;       // users -> voting
  DatabaseList databases;  // message areas -> file areas
  AreaNames names;         // message areas, mail -> file areas -> text sections
};

}  // namespace pelorin
