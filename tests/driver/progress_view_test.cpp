// The steps' progress as events, shown by the two renderers: the 80x25 screen's rows and plain
// lines. The same run goes through both.
#include "driver/progress_view.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "driver/driver.h"
#include "support/fixture.h"
#include "support/record_bytes.h"
#include "support/wwiv_config.h"
#include "support/wwiv_whole.h"

namespace pelorin {
namespace {

// Keeps the events of a run, to give them again to another renderer.
class Recorder : public Progress {
 public:
  void AreaStarted(Stage stage, std::string_view name) override {
    events_.push_back([=, n = std::string(name)](Progress& p) { p.AreaStarted(stage, n); });
  }
  void Item(std::string_view name) override {
    events_.push_back([n = std::string(name)](Progress& p) { p.Item(n); });
  }
  void Count(std::int64_t n) override {
    events_.push_back([=](Progress& p) { p.Count(n); });
  }
  void AreaFinished(std::int64_t converted, std::int64_t not_carried) override {
    events_.push_back([=](Progress& p) { p.AreaFinished(converted, not_carried); });
  }
  void Note(Stage stage, std::string_view text) override {
    events_.push_back([=, t = std::string(text)](Progress& p) { p.Note(stage, t); });
  }
  void Replay(Progress& to) const {
    for (const auto& event : events_) event(to);
  }

 private:
  std::vector<std::function<void(Progress&)>> events_;
};

// What the plain renderer writes for the events `script` gives it.
std::string PlainLines(const std::function<void(Progress&)>& script) {
  test::TempDir dir;
  const std::filesystem::path log = dir.path() / "log";
  const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  EXPECT_GE(fd, 0);
  {
    auto screen = MakePlainScreen(fd);
    ScriptedAnswers none({});
    Console console(*screen, none);
    LineProgress lines(console);
    script(lines);
    console.Finish();
  }
  ::close(fd);
  return test::ReadFile(log);
}

// A whole run: the screen shows each stage on its row; the lines name each area with what was
// carried over and what was not.
TEST(ProgressEvents, OneRunThroughTheScreenAndThroughLines) {
  test::Board board;
  test::WriteWholeBoard(board);
  dos::Machine machine(board.drives(), board.vbbs());
  MemoryScreen screen;
  ScriptedAnswers answers(test::Answers(test::WwivBoard{}));
  Console console(screen, answers);
  ScreenProgress on_screen(console);
  Recorder recorder;
  struct Both : Progress {
    Both(Progress& a, Progress& b) : a(a), b(b) {}
    void AreaStarted(Stage s, std::string_view n) override {
      a.AreaStarted(s, n), b.AreaStarted(s, n);
    }
    void Item(std::string_view n) override { a.Item(n), b.Item(n); }
    void Count(std::int64_t n) override { a.Count(n), b.Count(n); }
    void AreaFinished(std::int64_t c, std::int64_t m) override {
      a.AreaFinished(c, m), b.AreaFinished(c, m);
    }
    void Note(Stage s, std::string_view t) override { a.Note(s, t), b.Note(s, t); }
    Progress& a;
    Progress& b;
  } both(on_screen, recorder);
  Session session(machine, console, both);
  std::FILE* err = std::tmpfile();
  pelorin::Board found;
  ASSERT_EQ(ConversionDriver(session, found, err), 0);
  std::fclose(err);

  // The banner after the directory tree cleared rows 15 and 16; the areas' rows stay.
  for (int row : {17, 19, 20}) EXPECT_NE(screen.Text(row, 1, 1), " ") << row;
  EXPECT_EQ(screen.Text(18, 1, 52), test::Spaced("Electronic Mail", 49) + "  1");

  const std::string lines = PlainLines([&](Progress& p) { recorder.Replay(p); });
  EXPECT_EQ(lines.substr(0, lines.find("users:")),
            "Expanding ZIP files\nSetting up directory and file structures\n");
  EXPECT_NE(lines.find("\nusers: 2\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("\nElectronic Mail: 1 letter\n"), std::string::npos) << lines;
  for (const char* subject : {"\nsub-board ", "\nfile area ", "\ntext section "}) {
    EXPECT_NE(lines.find(subject), std::string::npos) << subject << lines;
  }
}

// The lines say what was carried over and, when something was not, how much; one item is
// singular. The screen shows the same events as fields in place.
TEST(ProgressEvents, LinesSayWhatWasAndWasNotCarriedOver) {
  auto script = [](Progress& p) {
    p.AreaStarted(Stage::kUsers, "");
    p.Item("ADA");
    p.Item("GRACE");
    p.AreaFinished(2, 0);
    p.AreaStarted(Stage::kMessageArea, "General Discussion");
    for (int n = 1; n <= 10; ++n) p.Count(n);
    p.AreaFinished(4, 6);
    p.AreaStarted(Stage::kMessageArea, "Quiet Corner   ");
    p.AreaFinished(0, 0);
    p.AreaStarted(Stage::kMail, "Electronic Mail");
    p.Count(1);
    p.AreaFinished(1, 0);
    p.AreaStarted(Stage::kFileArea, "Utilities");
    p.Item("PKZ204G.EXE");
    p.Item("ARJ.EXE");
    p.AreaFinished(1, 1);
    p.AreaStarted(Stage::kTextSection, "Board history");
    p.Item("BEGIN.TXT");
    p.AreaFinished(1, 0);
  };
  EXPECT_EQ(PlainLines(script),
            "users: 2\n"
            "sub-board General Discussion: 4 messages, 6 not carried over\n"
            "sub-board Quiet Corner: 0 messages\n"
            "Electronic Mail: 1 letter\n"
            "file area Utilities: 1 file, 1 not carried over\n"
            "text section Board history: 1 text\n");

  MemoryScreen screen;
  ScriptedAnswers none({});
  Console console(screen, none);
  ScreenProgress rows(console);
  script(rows);
  EXPECT_EQ(screen.Text(17, 1, 31), test::Spaced("GRACE", 31));
  EXPECT_EQ(screen.Text(18, 1, 52), test::Spaced("Electronic Mail", 49) + "  1");
  EXPECT_EQ(screen.Text(19, 1, 62), test::Spaced("Utilities", 50) + test::Spaced("ARJ.EXE", 12));
  EXPECT_EQ(screen.Text(20, 1, 62),
            test::Spaced("Board history", 50) + test::Spaced("BEGIN.TXT", 12));
}

// A run that ends inside an area shows what was done of it; a line after it starts its own line.
TEST(ProgressEvents, AnAreaCutShortShowsWhereItStood) {
  EXPECT_EQ(PlainLines([](Progress& p) {
              p.AreaStarted(Stage::kMessageArea, "General");
              p.Count(1);
              p.Count(2);
              p.Stopped();
            }),
            "sub-board General: 2 messages\n");
}

}  // namespace
}  // namespace pelorin
