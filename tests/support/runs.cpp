// Test support: the ways to run the conversion on a fixture board (in process, the built program,
// one step on a session) - apart from the builders, so that pelorin-sample, which only writes
// boards, links none of it.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>

#include "dos/process.h"
#include "driver/driver.h"
#include "driver/summary.h"
#include "intake/intake.h"
#include "support/fixture.h"
#include "support/wwiv_config.h"

namespace pelorin::test {

std::vector<std::string> NoteLines(const Session& s) {
  std::vector<std::string> out;
  for (const Problem& note : s.notes.kept()) out.push_back(note.Line());
  return out;
}

namespace {

// Returns the folder so that it can be made inside IntakeRig's initializer list, before the
// machine that starts there is built.
fs::path MakeFolder(const fs::path& folder) {
  MakeFolders(folder);
  return folder;
}

// Rewinding is needed because the writer left the position at the end; it also makes the switch
// from writing to reading the stream valid.
std::string Capture(std::FILE* f) {
  std::string out;
  std::rewind(f);
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  return out;
}

// The environment variable wins over the path built in, so a run can be pointed at another program
// without a rebuild.
std::string ProgramPath() {
  if (const char* p = std::getenv("PELORIN_BINARY")) return p;
#ifdef PELORIN_BINARY
  return PELORIN_BINARY;
#else
  return "build/pelorin";
#endif
}

}  // namespace

RunResult Board::Run(const std::vector<std::string>& answers, fs::path host_cwd,
                     dos::HostDisk& disk) const {
  RunResult result;
  dos::Machine machine(drives(), host_cwd.empty() ? vbbs() : host_cwd, disk);
  // The screen lives in the result, on the heap, because the caller inspects it after the console
  // and session here are gone.
  result.screen = std::make_unique<MemoryScreen>();
  ScriptedAnswers scripted(answers);
  Console console(*result.screen, scripted);
  ConsoleProgress progress(console);
  Session session(machine, console, progress);
  session.warning_sink = [&](const std::string& w) { result.warnings.push_back(w); };
  std::FILE* err = std::tmpfile();
  pelorin::Board found;
  result.exit_code = ConversionDriver(session, found, err);
  // Read before closing, since a temporary stream's file vanishes when it is closed.
  result.err = Capture(err);
  std::fclose(err);
  // The program's own closing, not a restatement of it.
  result.err += ClosingLines(session, result.exit_code);
  return result;
}

// Feeds the answers through a file and collects both outputs from files. The screen and the
// warnings list of the result stay empty; what the program printed is in out and err.
RunResult Board::RunProgram(const std::vector<std::string>& answers,
                            const std::vector<std::string>& extra_args, fs::path host_cwd) const {
  RunResult result;
  // A folder apart from the board's, so these files do not turn up on the drives being converted.
  TempDir io;
  std::string input;
  for (const auto& a : answers) input += a + "\n";
  WriteFile(io.path() / "in", input);
  std::vector<std::string> args{ProgramPath(), "--drive", "C:=" + c_root().string(), "--drive",
                                "D:=" + d_root().string()};
  args.insert(args.end(), extra_args.begin(), extra_args.end());
  dos::ProcessLaunch launch;
  launch.argv = args;
  launch.directory = host_cwd.empty() ? vbbs() : host_cwd;
  launch.input = io.path() / "in";
  launch.output = io.path() / "out";
  launch.errors = io.path() / "err";
  const dos::ProcessResult run = dos::RunProcess(launch);
  // A program that ran and exited with an error code is a normal result for the test to judge;
  // just the lack of an exit throws.
  if (run.outcome != dos::ProcessResult::kExited)
    throw std::runtime_error("cannot start " + args[0]);
  result.exit_code = run.status;
  result.out = ReadFile(io.path() / "out");
  result.err = ReadFile(io.path() / "err");
  return result;
}

StepRig::StepRig(const Board& board, std::vector<std::string> lines, fs::path host_cwd,
                 dos::HostDisk& disk)
    : machine(board.drives(), host_cwd.empty() ? board.vbbs() : host_cwd, disk),
      answers(std::move(lines)),
      console(screen, answers),
      progress(console),
      session(machine, console, progress) {
  // The sink holds this rig's address, so the rig must stay where it was built.
  session.warning_sink = [this](const std::string& w) { warnings.push_back(w); };
}

LoneSession::LoneSession()
    : machine({{'C', dir.path()}}, dir.path()),
      answers({}),
      console(screen, answers),
      progress(console),
      session(machine, console, progress) {}

// The start folder is made before the rig is built; without one, the empty path lets StepRig fall
// back to the VBBS folder. The board's files are written in the body, then the intake steps run in
// order on the same session and board.
IntakeRig::IntakeRig(const WwivBoard& wwiv_board, const Prepare& prepare, const Start& start)
    : wwiv(wwiv_board),
      rig(board, Answers(wwiv_board), start ? MakeFolder(start(board)) : fs::path()) {
  WriteBoard(board, wwiv);
  if (start) WriteDistribution(start(board), wwiv.distribution);
  // Runs after the files are written and before the first step reads them, so a test can alter or
  // remove any of them.
  if (prepare) prepare(board);
  PrerequisiteChecks(rig.session, rig.g);
  ReadWwivConfig(rig.session, rig.g);
  VerifySysop(rig.session, rig.g);
}

}  // namespace pelorin::test
