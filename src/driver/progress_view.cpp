/*
 * Turns progress events into rows on an 80x25 screen or into one plain line per area.
 * ConsoleProgress passes each event to the line renderer, and all but a stop to the screen
 * renderer too while the console is positioned, so the lines know the current area even while
 * hidden. An area must be started before its items and counts, because those carry no stage and
 * use the one remembered from the start.
 */
#include "driver/progress_view.h"

namespace pelorin {
namespace {

// Where each stage stands on the 80x25 screen.
struct StageRow {
  int row;
  int name_width;   // the area's name at column 1 (the users' names, for the users)
  int item_column;  // the item handled, 0 when the area's items are not shown beside its name
};
constexpr int kItemWidth = 12;
// Starts past the widest name field, which fills columns 1 to 41.
constexpr int kCountColumn = 50;

// Messages and mail share row 18, so a mail area's name is written over the last sub-board's.
StageRow RowOf(Stage stage) {
  switch (stage) {
    case Stage::kArchives:
      return {15, 0, 0};
    case Stage::kDirectoryTree:
      return {16, 0, 0};
    case Stage::kUsers:
      return {17, 31, 0};
    case Stage::kMessageArea:
    case Stage::kMail:
      return {18, 41, 0};
    case Stage::kFileArea:
      return {19, 41, 51};
    case Stage::kTextSection:
      return {20, 41, 51};
  }
  // Reached only by a stage without a case above; with no default label, a compiler can warn about
  // one.
  return {0, 0, 0};
}

// What a plain line calls a stage's area and counts in it.
struct StageWords {
  const char* subject;  // before the area's name
  const char* one;
  const char* many;
};

// Subjects end in a space because AreaLine joins the name straight on. The users have no counting
// words, since AreaLine returns before it would use them.
StageWords WordsOf(Stage stage) {
  switch (stage) {
    case Stage::kUsers:
      return {"users", "", ""};
    case Stage::kMessageArea:
      return {"sub-board ", "message", "messages"};
    case Stage::kMail:
      return {"", "letter", "letters"};
    case Stage::kFileArea:
      return {"file area ", "file", "files"};
    case Stage::kTextSection:
      return {"text section ", "text", "texts"};
    case Stage::kArchives:
    case Stage::kDirectoryTree:
      break;
  }
  return {"", "", ""};
}

}  // namespace

// ---------------------------------------------------------------- the screen

void ScreenProgress::AreaStarted(Stage stage, std::string_view name) {
  // Set even for the users, ahead of the early return: Item and Count find their row through it.
  stage_ = stage;
  if (stage == Stage::kUsers) return;  // only the users themselves are shown
  const StageRow at = RowOf(stage);
  con_.TextField(at.row, 1, at.name_width, name);
}

void ScreenProgress::Item(std::string_view name) {
  const StageRow at = RowOf(stage_);
  if (stage_ == Stage::kUsers) {
    con_.TextField(at.row, 1, at.name_width, name);
  } else if (at.item_column > 0) {
    con_.TextField(at.row, at.item_column, kItemWidth, name);
  }
}

void ScreenProgress::Count(std::int64_t n) {
  con_.NumberField(RowOf(stage_).row, kCountColumn, n);
}

void ScreenProgress::Note(Stage stage, std::string_view text) {
  con_.PrintAt(RowOf(stage).row, 1, text);
}

// ---------------------------------------------------------------- plain lines

void LineProgress::Line(const std::string& text) {
  if (!shown_) return;
  // Left open, as a field leaves the cursor: what comes next ends it.
  if (!con_.screen().AtLineStart()) con_.LineEnd();
  con_.Print(text);
}

void LineProgress::AreaStarted(Stage stage, std::string_view name) {
  // An area left unfinished gets its line first, while stage_, name_ and done_ still describe it.
  if (open_) Stopped();
  open_ = true;
  stage_ = stage;
  // The field's padding is no part of the name.
  const std::size_t end = name.find_last_not_of(' ');
  // A copy, since the line is written only when the area ends and the view may be gone by then. A
  // name of blanks alone becomes empty.
  name_.assign(end == std::string_view::npos ? std::string_view() : name.substr(0, end + 1));
  done_ = 0;
}

void LineProgress::Item(std::string_view) {
  ++done_;
}

void LineProgress::Count(std::int64_t n) {
  // Replaces the total where Item adds one to it: n is the number so far, not a step.
  done_ = n;
}

// A file area "Utils" with 1 and 0 gives "file area Utils: 1 file"; the users with 3 and 2 give
// "users: 3, 2 not carried over".
std::string LineProgress::AreaLine(std::int64_t converted, std::int64_t not_carried_over) const {
  const StageWords words = WordsOf(stage_);
  if (stage_ == Stage::kUsers) {
    std::string line = std::string(words.subject) + ": " + std::to_string(converted);
    if (not_carried_over > 0) line += ", " + std::to_string(not_carried_over) + " not carried over";
    return line;
  }
  std::string line = words.subject + name_ + ": " + std::to_string(converted) + " " +
                     (converted == 1 ? words.one : words.many);
  if (not_carried_over > 0) line += ", " + std::to_string(not_carried_over) + " not carried over";
  return line;
}

void LineProgress::AreaFinished(std::int64_t converted, std::int64_t not_carried_over) {
  // After Stopped has closed the area, a late finish writes no second line.
  if (!open_) return;
  open_ = false;
  Line(AreaLine(converted, not_carried_over));
}

void LineProgress::Note(Stage, std::string_view text) {
  Line(std::string(text));
}

// Closes the area with the items counted so far. No loss count has arrived by then, so none is
// said.
void LineProgress::Stopped() {
  if (!open_) return;
  open_ = false;
  Line(AreaLine(done_, 0));
}

// ---------------------------------------------------------------- as the console stands

bool ConsoleProgress::OnScreen() {
  // Asked anew at each event, and before lines_ gets it: the call also shows or hides the lines.
  const bool positioned = con_.screen().Positioned();
  lines_.Show(!positioned);
  return positioned;
}

void ConsoleProgress::AreaStarted(Stage stage, std::string_view name) {
  if (OnScreen()) screen_.AreaStarted(stage, name);
  lines_.AreaStarted(stage, name);
}

void ConsoleProgress::Item(std::string_view name) {
  if (OnScreen()) screen_.Item(name);
  lines_.Item(name);
}

void ConsoleProgress::Count(std::int64_t n) {
  if (OnScreen()) screen_.Count(n);
  lines_.Count(n);
}

void ConsoleProgress::AreaFinished(std::int64_t converted, std::int64_t not_carried_over) {
  if (OnScreen()) screen_.AreaFinished(converted, not_carried_over);
  lines_.AreaFinished(converted, not_carried_over);
}

void ConsoleProgress::Note(Stage stage, std::string_view text) {
  if (OnScreen()) screen_.Note(stage, text);
  lines_.Note(stage, text);
}

void ConsoleProgress::Stopped() {
  // Called only to set whether the lines show; the answer is not needed.
  OnScreen();
  lines_.Stopped();
}

}  // namespace pelorin
