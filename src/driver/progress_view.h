// The renderers of the steps' progress: the 80x25 screen's rows, and plain lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/console.h"
#include "run/progress.h"

namespace pelorin {

// Each stage on its own row of the 80x25 screen, every item over the one before it.
class ScreenProgress : public Progress {
 public:
  explicit ScreenProgress(Console& console) : con_(console) {}
  void AreaStarted(Stage stage, std::string_view name) override;
  void Item(std::string_view name) override;
  void Count(std::int64_t n) override;
  void AreaFinished(std::int64_t, std::int64_t) override {}
  void Note(Stage stage, std::string_view text) override;

 private:
  Console& con_;
  Stage stage_ = Stage::kArchives;
};

// One line for each area once it is done, naming it and saying what was carried over
// ("sub-board General: 4 messages, 6 not carried over"): a log has no rows to tell them apart.
class LineProgress : public Progress {
 public:
  explicit LineProgress(Console& console) : con_(console) {}
  void AreaStarted(Stage stage, std::string_view name) override;
  void Item(std::string_view name) override;
  void Count(std::int64_t n) override;
  void AreaFinished(std::int64_t converted, std::int64_t not_carried_over) override;
  void Note(Stage stage, std::string_view text) override;
  void Stopped() override;
  // While hidden the lines are not written, but the area is followed, so that showing starts
  // in the middle of one (the screen gave way to lines).
  void Show(bool shown) { shown_ = shown; }

 private:
  void Line(const std::string& text);
  std::string AreaLine(std::int64_t converted, std::int64_t not_carried_over) const;
  Console& con_;
  bool shown_ = true;
  bool open_ = false;  // an area started and not finished
  Stage stage_ = Stage::kArchives;
  std::string name_;
  std::int64_t done_ = 0;  // items handled, or records read, so far
};

// The progress on a console as it is at each event: the screen's rows while the console keeps
// them, plain lines from when it no longer does (a terminal shrunk below 80x25).
class ConsoleProgress : public Progress {
 public:
  explicit ConsoleProgress(Console& console) : con_(console), screen_(console), lines_(console) {}
  void AreaStarted(Stage stage, std::string_view name) override;
  void Item(std::string_view name) override;
  void Count(std::int64_t n) override;
  void AreaFinished(std::int64_t converted, std::int64_t not_carried_over) override;
  void Note(Stage stage, std::string_view text) override;
  void Stopped() override;

 private:
  bool OnScreen();
  Console& con_;
  ScreenProgress screen_;
  LineProgress lines_;
};

}  // namespace pelorin
