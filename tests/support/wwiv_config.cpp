/*
 * Lays out a WWIV board's configuration files and the VBBS tools and archives as bytes, and writes
 * them to disk for a test. The Build functions turn structs into byte strings: each record starts
 * as a NUL-filled buffer of fixed size and fields go in at fixed offsets, so bytes that no field
 * covers stay zero. WriteBoard makes the folders, writes those strings and ends with
 * WriteDistribution. Both remove the optional files that the settings leave out, so the same
 * folders can be written again with other settings.
 */
#include "support/wwiv_config.h"

#include "common/codec.h"
#include "support/record_bytes.h"

namespace pelorin::test {
namespace {

void PutByte(Bytes& out, std::size_t offset, int value) {
  PutInt(out, offset, 1, value);
}

void PutWord(Bytes& out, std::size_t offset, int value) {
  PutInt(out, offset, 2, value);
}

// The name is part of the content, so BBS.EXE and VNET.EXE differ and a test can tell which file
// it has read.
Bytes StandIn(const std::string& name) {
  return "stand-in for " + name + "\r\n";
}

// Removing matters when the folder was written before: a file from the earlier call would
// otherwise pass for one of this board's.
void WriteOrRemove(const fs::path& host, bool present, const Bytes& bytes) {
  if (present) {
    WriteFile(host, bytes);
  } else {
    RemoveFile(host);
  }
}

}  // namespace

// Gives 30 for level 0, 40 for level 10 and 285 for level 255. No two levels share a limit, so a
// value read from the wrong entry shows.
std::array<std::int16_t, 256> WwivConfigFile::DefaultLevelLimits() {
  std::array<std::int16_t, 256> limits{};
  for (int level = 0; level < 256; ++level) limits[level] = static_cast<std::int16_t>(30 + level);
  return limits;
}

WwivConfigFile& WwivConfigFile::WithRelativeDirs() {
  msgs_dir = "MSGS\\";
  gfiles_dir = "GFILES\\";
  data_dir = "DATA\\";
  dloads_dir = "DLOADS\\";
  temp_dir = "TEMP\\";
  return *this;
}

// The order counts: named fields, then patches, then the cut or padding to `size`. A patch
// therefore overrides a field at its offset, and is lost when `size` cuts it off.
Bytes WwivConfigFile::Build() const {
  Bytes out(5660, '\0');
  PutText(out, 0, 21, new_user_password);
  PutText(out, 21, 21, system_password);
  PutText(out, 42, 81, msgs_dir);
  PutText(out, 123, 81, gfiles_dir);
  PutText(out, 204, 81, data_dir);
  PutText(out, 285, 81, dloads_dir);
  // The field before ends at 285 + 81 = 366, but this one starts at 367, so byte 366 stays zero.
  PutText(out, 367, 81, temp_dir);
  PutText(out, 532, 51, modem_init);
  PutText(out, 772, 51, board_name);
  PutText(out, 823, 13, board_phone);
  PutText(out, 836, 51, sysop_name);
  PutByte(out, 938, new_user_level);
  PutByte(out, 951, com_port);
  PutWord(out, 954, node_number);
  for (std::size_t port = 0; port < baud_rates.size(); ++port) {
    PutWord(out, 956 + 2 * port, baud_rates[port]);
  }
  PutBytes(out, 988, Bytes(ratio.substr(0, 4)));
  for (std::size_t level = 0; level < level_limits.size(); ++level) {
    // Entries lie 14 bytes apart and only their first word is set: level 10 goes to 996 + 140 =
    // 1136, and the 12 bytes after it stay zero unless patched.
    PutWord(out, 996 + 14 * level, level_limits[level]);
  }
  PutWord(out, 5313, user_record_length);
  for (const auto& [offset, bytes] : patches)
    PutBytes(out, static_cast<std::size_t>(offset), bytes);
  out.resize(size, '\0');
  return out;
}

// Records follow one another without a header, so two nodes give 136 bytes and an empty list gives
// an empty string.
Bytes BuildBbsDataNet(const std::vector<NetNode>& nodes) {
  Bytes out;
  for (const NetNode& n : nodes) {
    Bytes rec(68, '\0');
    PutWord(rec, 0, n.system_number);
    PutText(rec, 2, 13, n.phone);
    PutText(rec, 15, 40, n.name);
    PutByte(rec, 55, n.group);
    PutWord(rec, 56, n.speed);
    PutWord(rec, 58, n.other);
    PutWord(rec, 60, n.host);
    PutWord(rec, 62, n.hops);
    PutBytes(rec, 64, Int32Bytes(n.cost));
    out += rec;
  }
  return out;
}

Bytes BuildNetworksDat(const std::vector<WwivNetwork>& networks) {
  Bytes out;
  for (const WwivNetwork& n : networks) {
    Bytes rec(100, '\0');
    PutByte(rec, 0, n.type);
    PutText(rec, 1, 16, n.name);
    PutText(rec, 17, 69, n.folder);
    PutWord(rec, 86, n.node);
    out += rec;
  }
  return out;
}

// The fields fill the record exactly: two texts of 81 bytes, two single bytes and a word make 166.
Bytes BuildChainsDat(const std::vector<Chain>& chains) {
  Bytes out;
  for (const Chain& c : chains) {
    Bytes rec(166, '\0');
    PutText(rec, 0, 81, c.file_name);
    PutText(rec, 81, 81, c.description);
    PutByte(rec, 162, c.level);
    PutByte(rec, 163, c.ansi);
    PutWord(rec, 164, c.access);
    out += rec;
  }
  return out;
}

std::vector<std::pair<std::string, Bytes>> Distribution::DefaultVbbsMembers() {
  std::vector<std::pair<std::string, Bytes>> members;
  for (const char* name :
       {"BBS.EXE", "VNET.EXE", "INSTALL.EXE", "LOGON.V", "NEWUSER.V", "STRINGS.LIT", "MAIN.COD",
        "BULLETIN.TXT", "WELCOME.ASC", "MENU.ANS", "VBBS.DOC", "530_READ.ME"}) {
    members.emplace_back(name, StandIn(name));
  }
  // A batch file stands in for the VBBS tool, so a DOS emulator can really run "vcom start".
  members.emplace_back("VCOM.BAT", "@echo off\r\necho vcom %1 > VCOM.LOG\r\n");
  return members;
}

std::vector<std::pair<std::string, Bytes>> Distribution::DefaultNetworkMembers() {
  std::vector<std::pair<std::string, Bytes>> members;
  for (const char* name : {"VWW4.EXE", "VWWIVSYS.DOC", "VWW4.CFG"}) {
    members.emplace_back(name, StandIn(name));
  }
  return members;
}

void WriteDistribution(const fs::path& folder, const Distribution& dist) {
  MakeFolders(folder);
  WriteOrRemove(folder / "PKUNZIP.EXE", dist.pkunzip, StandIn("PKUNZIP.EXE"));
  WriteOrRemove(folder / "DSZ.COM", dist.dsz_com, StandIn("DSZ.COM"));
  WriteOrRemove(folder / "DSZ.EXE", dist.dsz_exe, StandIn("DSZ.EXE"));
  RemoveFile(folder / "VBBS531.ZIP");
  if (dist.vbbs_zip) WriteZip(folder / "VBBS531.ZIP", dist.vbbs_members);
  // Both names go before one is written, so changing network_zip from VWW4-531.ZIP to VWW4-53B.ZIP
  // does not leave two network archives side by side.
  RemoveFile(folder / "VWW4-531.ZIP");
  RemoveFile(folder / "VWW4-53B.ZIP");
  if (!dist.network_zip.empty()) WriteZip(folder / dist.network_zip, dist.network_members);
}

void WriteBoard(const Board& board, const WwivBoard& wwiv) {
  MakeFolders(board.data());
  MakeFolders(board.msgs());
  MakeFolders(board.gfiles());
  WriteFile(board.wwiv() / "CONFIG.DAT", wwiv.config.Build());
  RemoveFile(board.data() / "BBSDATA.NET");
  if (!wwiv.nodes.empty()) WriteFile(board.data() / "BBSDATA.NET", BuildBbsDataNet(wwiv.nodes));
  RemoveFile(board.data() / "NETWORKS.DAT");
  if (!wwiv.networks.empty()) {
    WriteFile(board.data() / "NETWORKS.DAT", BuildNetworksDat(wwiv.networks));
  }
  RemoveFile(board.data() / "CHAINS.DAT");
  if (!wwiv.chains.empty()) WriteFile(board.data() / "CHAINS.DAT", BuildChainsDat(wwiv.chains));
  const std::pair<const char*, const std::optional<Bytes>*> screens[] = {
      {"WELCOME.MSG", &wwiv.welcome_msg},
      {"WELCOME.ANS", &wwiv.welcome_ans},
      {"NEWUSER.MSG", &wwiv.newuser_msg},
      {"LOGOFF.MSG", &wwiv.logoff_msg},
  };
  for (const auto& [name, text] : screens) {
    // A screen set to an empty text is still written, as an empty file; only one without a value
    // is removed.
    WriteOrRemove(board.gfiles() / name, text->has_value(), text->value_or(""));
  }
  WriteDistribution(board.vbbs(), wwiv.distribution);
}

// With the default board this gives D:\WWIV, N, SYSOP. With node 0 the N drops out and the
// password comes second.
std::vector<std::string> Answers(const WwivBoard& wwiv, const std::string& wwiv_dir) {
  std::vector<std::string> answers{wwiv_dir};
  if (wwiv.config.node_number > 0) answers.push_back(wwiv.network_answer);
  answers.push_back(wwiv.config.system_password);
  return answers;
}

}  // namespace pelorin::test
