// Which network each sub-board is on, and the node its posts come from when they name none. A
// board of WWIV 4.22 or later lists the networks of its sub-boards in SUBS.XTR; an older one keeps
// the sub type in subs.dat, with the network's number in the name's last byte when the age byte
// has bit 7 set, and the host nodes in the NN files of the network's folder.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/codec.h"
#include "run/board.h"
#include "run/session.h"

namespace pelorin {

// A sub-board asked about, as the warnings about it name it: record `ordinal` (from 1) of the
// file `subs_path`, named `name`.
struct SubBoardPlace {
  const std::string& subs_path;
  std::int64_t ordinal;
  const Bytes& name;
};

struct SubNetwork {
  std::int64_t type = 0;  // the WWIV sub type; 0 for a local sub-board
  int host = 0;           // the node posts come from when their sender line names none; 0: here
};

class SubNetworks {
 public:
  // Reads SUBS.XTR (in `data_dir`) for the `sub_count` records of subs.dat, when the board has
  // one. `network` is the board's choice, kept for the sub-boards asked about.
  SubNetworks(Session& s, const NetworkChoice& network, std::string data_dir,
              std::int64_t sub_count);

  // The network of the subs.dat record `record`, the sub-board `at`.
  SubNetwork Of(std::string_view record, const SubBoardPlace& at);

 private:
  // What SUBS.XTR says of one sub-board: whether it lists any network, its line for the chosen
  // network, and the first other network it names.
  struct Entry {
    bool any = false;
    std::optional<std::vector<std::string>> chosen;  // STYPE FLAGS HOST CATEGORY
    std::string other;
  };
  void ReadExtra(std::int64_t sub_count);
  void TakeLine(std::string_view line, std::int64_t sub_count, std::int64_t& current);
  SubNetwork FromExtra(const SubBoardPlace& at);
  SubNetwork FromSubsDat(const SubBoardPlace& at, std::string_view record);
  void Warn(const SubBoardPlace& at, std::string_view text);
  int HostOf(std::int64_t type);
  void ReadAllHosts();

  Session& s_;
  const NetworkChoice& network_;
  std::string data_dir_;
  bool has_extra_ = false;
  std::map<std::int64_t, Entry> extra_;  // by subs.dat record
  bool hosts_read_ = false;
  std::map<std::int64_t, int> all_hosts_;  // NNALL.NET: sub type -> host
};

// The sub-board's name: 40 bytes when bit 7 of the age byte marks the last one as a network
// number, else 41.
Bytes SubBoardName(std::string_view record);
// The minimum age: the age byte without that bit.
int SubBoardAge(std::string_view record);

}  // namespace pelorin
