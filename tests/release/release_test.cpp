// The release: what cmake --install puts where and the installed program run once, the manual
// page rendered without a warning and naming every option, the Debian package's contents.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>

#include "support/command.h"
#include "support/fixture.h"
#include "support/wwiv_config.h"

namespace pelorin::test {
namespace {

struct Output {
  // Stays -1 when popen fails or a signal ends the shell, so a check for 0 fails in both cases.
  int status = -1;
  std::string text;  // stdout and stderr together
};

Output Shell(const std::string& command) {
  CommandResult ran = RunShell(command + " 2>&1");
  return {ran.status, ran.out};
}

// Makes the path one shell word whatever characters it holds. A quote inside closes the word, adds
// an escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string Quote(const fs::path& path) {
  std::string out = "'";
  for (char c : path.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

const fs::path kPage = fs::path(PELORIN_SOURCE_DIR) / "doc" / "pelorin.1";

// cmake --install --strip: stripped programs (a few MB, not tens), the pages compressed.
TEST(Release, InstalledIntoAPrefixTheProgramRuns) {
  PELORIN_NEED_TOOL("readelf");
  TempDir prefix;
  Output install = Shell("cmake --install " + Quote(PELORIN_BUILD_DIR) + " --prefix " +
                         Quote(prefix.path()) + " --strip");
  ASSERT_EQ(install.status, 0) << install.text;
  for (const char* file : {"bin/pelorin", "bin/pelorin-sample", "share/man/man1/pelorin.1.gz",
                           "share/man/man1/pelorin-sample.1.gz"}) {
    EXPECT_TRUE(Exists(prefix.path() / file)) << file;
  }
  EXPECT_EQ(Shell("gzip -dc " + Quote(prefix.path() / "share/man/man1/pelorin.1.gz")).text,
            ReadFile(kPage));
  for (const char* program : {"bin/pelorin", "bin/pelorin-sample"}) {
    Output sections = Shell("readelf -S " + Quote(prefix.path() / program));
    ASSERT_EQ(sections.status, 0) << sections.text;
    EXPECT_FALSE(Has(sections.text, ".symtab")) << program << " is not stripped";
  }

  // One conversion by the installed program.
  Board board;
  WwivBoard wwiv;
  WriteBoard(board, wwiv);
  Output run = Shell("cd " + Quote(board.vbbs()) + " && printf 'D:\\\\WWIV\\nN\\nSYSOP\\n' | " +
                     Quote(prefix.path() / "bin/pelorin") + " --drive C:=" + Quote(board.c_root()) +
                     " --drive D:=" + Quote(board.d_root()) + " --dos-runner none");
  EXPECT_EQ(run.status, 0) << run.text;
  EXPECT_TRUE(Has(run.text, "Now type BBS 1 to start the VBBS software")) << run.text;
  EXPECT_TRUE(Exists(board.vbbs() / "DATABASE.CFG"));
}

TEST(Release, TheManualPageRendersCleanAndNamesEveryOption) {
  PELORIN_NEED_TOOL("groff");
  Output groff = Shell("groff -ww -z -man " + Quote(kPage));
  EXPECT_EQ(groff.status, 0);
  EXPECT_EQ(groff.text, "");
  if (Shell("command -v man").status == 0) {
    Output man = Shell("MANWIDTH=80 man --warnings=w -l " + Quote(kPage) + " >/dev/null");
    EXPECT_EQ(man.text, "");
  }
  // Every option --help shows is in the page, and every exit status.
  const std::string page = ReadFile(kPage);
  const std::string help = Shell(std::string(PELORIN_BINARY) + " --help").text;
  std::set<std::string> options;
  const std::regex option("--[a-z][a-z-]*");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
       it != std::sregex_iterator(); ++it) {
    options.insert(it->str());
  }
  EXPECT_GT(options.size(), 8u);
  for (const std::string& o : options) {
    std::string in_roff;  // "\\-" for every dash, as roff wants it
    for (char ch : o) in_roff += ch == '-' ? std::string("\\-") : std::string(1, ch);
    EXPECT_TRUE(Has(page, in_roff)) << o;
  }
  for (const char* status : {".B 0\n", ".B 1\n", ".B 2\n", ".B 3\n", ".B 4\n", ".B 128+N\n"}) {
    EXPECT_TRUE(Has(page, status)) << status;
  }
  for (const char* section : {".SH EXIT STATUS", ".SH FILES", ".SH EXAMPLES", ".SH OPTIONS"}) {
    EXPECT_TRUE(Has(page, section)) << section;
  }
}

TEST(Release, TheDebianPackageHoldsTheProgramsAndThePage) {
  for (const char* tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps"}) PELORIN_NEED_TOOL(tool);
  TempDir out;
  Output pack = Shell("cpack --config " + Quote(fs::path(PELORIN_BUILD_DIR) / "CPackConfig.cmake") +
                      " -B " + Quote(out.path()));
  ASSERT_EQ(pack.status, 0) << pack.text;
  fs::path deb;
  for (const auto& entry : fs::directory_iterator(out.path())) {
    if (entry.path().extension() == ".deb") deb = entry.path();
  }
  ASSERT_FALSE(deb.empty()) << pack.text;
  const std::string contents = Shell("dpkg-deb --contents " + Quote(deb)).text;
  for (const char* file :
       {"./usr/bin/pelorin\n", "./usr/bin/pelorin-sample\n", "./usr/share/man/man1/pelorin.1.gz\n",
        "./usr/share/man/man1/pelorin-sample.1.gz\n", "./usr/share/doc/pelorin/copyright\n",
        "./usr/share/doc/pelorin/changelog.gz\n"}) {
    EXPECT_TRUE(Has(contents, file)) << file << "\n" << contents;
  }
  const std::string info = Shell("dpkg-deb --info " + Quote(deb)).text;
  EXPECT_TRUE(Has(info, " Package: pelorin\n")) << info;
  EXPECT_TRUE(Has(info, " Version: 5.0.0\n")) << info;
  // The libraries the programs are linked with, found by dpkg-shlibdeps.
  std::smatch depends;
  ASSERT_TRUE(std::regex_search(info, depends, std::regex(" Depends: ([^\n]*)"))) << info;
  for (const char* library : {"libzip", "libfmt", "libc6", "libstdc++6"}) {
    EXPECT_TRUE(Has(depends[1].str(), library)) << library << ": " << depends[1];
  }
  EXPECT_TRUE(Has(info, " Suggests: dosbox, unzip\n")) << info;
  // Debian's own check: no error and no warning (hardening is the package script's, so the
  // informational tags are not looked at here).
  PELORIN_NEED_TOOL("lintian");
  Output lintian = Shell("lintian --fail-on error,warning --allow-root " + Quote(deb));
  EXPECT_EQ(lintian.status, 0) << lintian.text;
}

}  // namespace
}  // namespace pelorin::test
