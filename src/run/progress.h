// What the steps tell while they work, as events; how and where it is shown is the renderer's
// affair (the 80x25 screen's rows, or one plain line an area), so no step knows a screen.
#pragma once

#include <cstdint>
#include <string_view>

namespace pelorin {

// What an event is about.
enum class Stage {
  kArchives,       // the distribution's archives unpacked
  kDirectoryTree,  // the VBBS folders and SYSPATHS.CFG
  kUsers,          // the user list: one area, each user an item
  kMessageArea,    // a sub-board
  kMail,           // the private mail
  kFileArea,       // a file area: each file an item
  kTextSection,    // a text section: each text file an item
};

class Progress {
 public:
  virtual ~Progress() = default;
  // An area begins: `name` is the board's text (the sub-board's name), empty for the users.
  virtual void AreaStarted(Stage stage, std::string_view name) = 0;
  // The item of the current area now handled: a user's name, a file's name.
  virtual void Item(std::string_view name) = 0;
  // How many of the current area's records have been read so far (the messages of a sub-board).
  virtual void Count(std::int64_t n) = 0;
  // The current area is done: how many of its items were carried over, and how many were not.
  virtual void AreaFinished(std::int64_t converted, std::int64_t not_carried_over) = 0;
  // A step's line that stands for itself ("Expanding ZIP files").
  virtual void Note(Stage stage, std::string_view text) = 0;
  // The run ends inside an area (an error): what was done of it is shown as it stands.
  virtual void Stopped() {}
};

// Tells nobody: for a session whose progress no one sees.
class SilentProgress : public Progress {
 public:
  void AreaStarted(Stage, std::string_view) override {}
  void Item(std::string_view) override {}
  void Count(std::int64_t) override {}
  void AreaFinished(std::int64_t, std::int64_t) override {}
  void Note(Stage, std::string_view) override {}
};

}  // namespace pelorin
