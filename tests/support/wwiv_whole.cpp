/*
 * Writes two complete boards by calling the builders for configuration, users, messages and files
 * in turn. WriteBoard comes first in both, and the later calls add their files to the same
 * folders. The parts refer to each other by number: a letter names its reader by record in
 * USER.LST, and a sub-board names its .NET file by type. A change to one part therefore has to be
 * followed in the others and in the list of names at the end.
 */
#include "support/wwiv_whole.h"

#include "support/wwiv_config.h"
#include "support/wwiv_files.h"
#include "support/wwiv_messages.h"
#include "support/wwiv_users.h"

namespace pelorin::test {

void WriteWholeBoard(const Board& board) {
  WriteBoard(board, {});
  WwivUser sysop;
  sysop.votes = {{1, 2}};
  WwivUser guest;
  guest.name = "GUEST";
  // The same node number as in NN1.NET and in the sender line of the second post.
  guest.mail_node = 813;
  WriteFile(board.data() / "USER.LST", UserList({sysop, guest}));
  WriteFile(board.data() / "VOTING.DAT",
            VotingFile({{"Best editor?", {"vi", "emacs", "edlin"}, {}}}));

  WriteSubsDat(board.data(), {{"General Chat", "GENERAL", 10, 20, 0, 50, 0, 0},
                              {"Net News", "NEWS", 10, 20, 0, 50, 0, 1}});
  WriteNetFile(board.data(), 1, "813\r\n");
  {
    BlockFileWriter blocks(board.msgs() / "GENERAL.DAT");
    // This text fits in block 1; the next one is 741 bytes with its sender and date lines, so it
    // takes blocks 2 and 3 and tests a chain with a link.
    auto a = blocks.Add(MessageText("SAM #1", "Mon Jan 04 10:20:00 1993", "Hello.\r\n"));
    auto c = blocks.Add(
        MessageText("ZED #7 @813", "Tue Jan 05 11:00:00 1993", std::string(700, 'z') + "\r\n"));
    // Writes the link tables now; the destructor's own Close then finds nothing to do.
    blocks.Close();
    // The first two posts have storage kind 2 and take their references from Add. The third has
    // kind 0, so its reference 1 leads to the file HexName(1), "01".
    WriteSubIndex(board.data(), "GENERAL",
                  {{"Hello", 0, 0, 0, 2, a}, {"Re", 1, 0, 0, 2, c}, {"Own", 0, 0, 0, 0, 1}});
    WriteFile(board.msgs() / HexName(1),
              MessageText("ADA #2", "Wed Jan 06 09:00:00 1993", "In a file of its own.\r\n"));
  }
  // Writes a header with a post count of 0 and no entries.
  WriteSubIndex(board.data(), "NEWS", {});
  {
    BlockFileWriter blocks(board.msgs() / "EMAIL.DAT");
    auto a = blocks.Add(MessageText("SAM #1", "Mon Jan 04 10:20:00 1993", "Dear Guest\r\n"));
    blocks.Close();
    // Recipient user 2 is the guest, the second user in USER.LST. This index lies in the data
    // folder, the block file of the same name in the message folder.
    WriteEmailIndex(board.data(), {{"Letter", 0, 0, 2, 2, a}});
  }
  WriteFileAreas(board,
                 {{{"Sysop Files", "SYSOP", "D:\\WWIV\\DLOADS\\SYSOP\\", 10, 0, 0, 500},
                   {{WwivFileName("TOOLS.ZIP"), "Tools", "01/02/93", "SYSOP #1", 1, 0, 1, 8},
                    {WwivFileName("README"), "Read me", "01/03/93", "ZED #7 @813", 0, 813, 7, 5}},
                   {},
                   {{WwivFileName("TOOLS.ZIP"), "Ten bytes.", {}},
                    {WwivFileName("README"), "Twenty-five bytes of text", {}}},
                   {{"TOOLS.ZIP", "PK tools"}, {"README", "read\r\n"}}}});
  WriteTextSections(board, {{{"General Texts", "GENERAL", 10},
                             {{"How to log on", "LOGON.TXT"}, {"History", "HISTORY"}},
                             {{"LOGON.TXT", "Type your name.\r\n"}, {"HISTORY", "1990"}}}});
}

void WriteNewInstallBoard(const Board& board) {
  WwivBoard wwiv;
  wwiv.config.node_number = 0;
  wwiv.config.user_record_length = 1024;
  wwiv.config.size = 6228;
  wwiv.config.board_name = "My WWIV BBS";
  wwiv.config.sysop_name = "The SysOp";
  wwiv.nodes.clear();
  wwiv.chains.clear();
  WriteBoard(board, wwiv);
  // Record 1: deleted (inact 0x01 at offset 576), its name empty, every other byte zero.
  Bytes list(2048, '\0');
  // Byte 1600 lies in the second 1024-byte record. The list is made by hand because a WwivUser
  // would bring its default name, password and dates.
  list[1024 + 576] = '\x01';
  WriteFile(board.data() / "USER.LST", list);
  WriteSubsDat(board.data(), {{"General", "GENERAL", 10, 20, 0, 50, 0, 0}});
  WriteFileAreas(board, {{{"Sysop", "SYSOP", "DLOADS\\SYSOP\\", 100, 0, 0, 50}},
                         {{"Miscellaneous", "MISC", "DLOADS\\MISC\\", 10, 0, 0, 50}}});
  // The file-area builder writes a listing for each area (and makes its folder); a new install
  // has the folders and no listing.
  RemoveFile(board.data() / "SYSOP.DIR");
  RemoveFile(board.data() / "MISC.DIR");
}

std::vector<std::string> WholeBoardFiles() {
  // These names repeat what WriteWholeBoard passes to the builders; "MSGS/01" is the name HexName
  // gives reference 1.
  return {"CONFIG.DAT",       "DATA/USER.LST",     "DATA/VOTING.DAT", "DATA/CHAINS.DAT",
          "DATA/BBSDATA.NET", "DATA/SUBS.DAT",     "DATA/NN1.NET",    "DATA/GENERAL.SUB",
          "MSGS/GENERAL.DAT", "MSGS/01",           "DATA/EMAIL.DAT",  "MSGS/EMAIL.DAT",
          "DATA/DIRS.DAT",    "DATA/SYSOP.DIR",    "DATA/SYSOP.EXT",  "DATA/GFILE.DAT",
          "DATA/GENERAL.GFL", "GFILES/WELCOME.MSG"};
}

}  // namespace pelorin::test
