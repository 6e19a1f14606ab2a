#include "messages/sub_networks.h"

#include <utility>

#include "dos/machine.h"
#include "formats/wwiv/subs_dat.h"
#include "run/paths.h"

namespace pelorin {
namespace {

namespace sub = sub_board_record;

constexpr std::size_t kPiece = 4096;
constexpr std::int64_t kLargestNode = 65535;

// Words separated by blanks or tabs.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    // Trailing blanks leave end equal to at, so no empty word is added.
    if (end > at) out.emplace_back(line.substr(at, end - at));
    at = end;
  }
  return out;
}

// A text of decimal digits only, up to 65535; anything else gives nothing.
std::optional<std::int64_t> Number16(std::string_view text) {
  const std::optional<std::int64_t> value = DecimalNumber(text);
  if (!value || *value > kLargestNode) return std::nullopt;
  return value;
}

// The longest line read whole; a longer one is cut there (a file without line ends would
// otherwise be held whole).
constexpr std::size_t kLongestLine = 64 * 1024;

// Reads a text file line by line (LF or CR LF) without holding it whole: each piece is searched
// once, so a file without line ends costs no more than one with them.
template <typename Take>
void ForEachLine(Session& s, dos::File& file, Take take) {
  Bytes line;               // the line in hand, without its LF
  std::int64_t number = 0;  // lines begun
  bool passing = false;     // over the rest of a line cut short, up to its end
  auto finish = [&](bool cut) {
    std::string_view text(line);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.size() > kLongestLine) {
      text = text.substr(0, kLongestLine);
      cut = true;
    }
    ++number;
    if (cut) {
      s.Warn(file.dos_path(), "line " + NumberText(number) +
                                  " is longer than 64 KiB; only its first 65536 bytes are read");
    }
    take(text);
    line.clear();
  };
  for (Bytes piece = file.Read(kPiece); !piece.empty(); piece = file.Read(kPiece)) {
    for (std::size_t at = 0; at < piece.size();) {
      const std::size_t lf = piece.find('\n', at);
      const std::size_t end = lf == Bytes::npos ? piece.size() : lf;
      if (!passing) {
        // Room for one byte more than the longest line: its CR.
        const std::size_t room = kLongestLine + 1 - line.size();
        line.append(piece, at, std::min(end - at, room));
        if (end - at > room) {
          finish(true);
          passing = true;
        }
      }
      if (lf == Bytes::npos) break;
      if (!passing) finish(false);
      passing = false;
      at = lf + 1;
    }
  }
  if (!passing && !line.empty()) finish(false);
}

// The first number of a network sub-board file, after every byte that is not a digit: "@813"
// gives 813. None, or one outside 16 bits, gives 0.
int FirstNumberIn(dos::File& file) {
  // Both variables outlive a piece, so a number split between two reads stays whole. "70000" grows
  // to 70000, passes the limit and gives 0.
  std::int64_t value = 0;
  bool started = false;
  for (Bytes piece = file.Read(kPiece); !piece.empty(); piece = file.Read(kPiece)) {
    for (char c : piece) {
      bool digit = c >= '0' && c <= '9';
      if (!digit) {
        if (started) return value > kLargestNode ? 0 : static_cast<int>(value);
        continue;
      }
      started = true;
      // Past 16 bits the number no longer matters, only where it ends.
      if (value <= kLargestNode) value = value * 10 + (c - '0');
    }
  }
  // Reached when the file ends within the number or holds no digit, where value is still 0.
  return value > kLargestNode ? 0 : static_cast<int>(value);
}

}  // namespace

Bytes SubBoardName(std::string_view record) {
  return sub::IsNumberedName(record) ? GetText(record, sub::kShortName)
                                     : GetText(record, sub::kName);
}

int SubBoardAge(std::string_view record) {
  return sub::MinimumAge(record);
}

SubNetworks::SubNetworks(Session& s, const NetworkChoice& network, std::string data_dir,
                         std::int64_t sub_count)
    : s_(s), network_(network), data_dir_(std::move(data_dir)) {
  ReadExtra(sub_count);
}

void SubNetworks::ReadExtra(std::int64_t sub_count) {
  const std::string path = InFolder(data_dir_, "SUBS.XTR");
  if (!s_.dos.CanOpenForReading(path)) return;
  has_extra_ = true;
  dos::File file = s_.dos.OpenReadOnly(path);
  std::int64_t current = -1;
  ForEachLine(s_, file, [&](std::string_view line) { TakeLine(line, sub_count, current); });
  file.Close();
}

// "!N" starts the entry of subs.dat record N; "$NAME STYPE FLAGS HOST CATEGORY" is one network of
// that sub-board. Lines of an entry beyond subs.dat, and any other lines, are passed over.
void SubNetworks::TakeLine(std::string_view line, std::int64_t sub_count, std::int64_t& current) {
  if (line.empty()) return;
  if (line[0] == '!') {
    std::vector<std::string> words = Words(line.substr(1));
    std::optional<std::int64_t> n = words.empty() ? std::nullopt : Number16(words[0]);
    // Records count from 0 here: with 5 sub-boards "!4" is the last valid one, and "!5" closes the
    // entry.
    current = n && *n < sub_count ? *n : -1;
    return;
  }
  if (line[0] != '$' || current < 0) return;
  std::vector<std::string> words = Words(line.substr(1));
  if (words.empty()) return;
  // A repeated "!N" adds to the same entry instead of replacing it.
  Entry& entry = extra_[current];
  entry.any = true;
  // The first line for the chosen network wins, whatever its letter case. A line with only the
  // name still engages chosen, with no fields, and FromExtra then rejects its empty sub type.
  if (!entry.chosen && UpperCase(words[0]) == UpperCase(network_.NetworkName) &&
      !network_.NetworkName.empty()) {
    entry.chosen.emplace(words.begin() + 1, words.end());
  } else if (entry.other.empty() && UpperCase(words[0]) != UpperCase(network_.NetworkName)) {
    entry.other = words[0];
  }
}

SubNetwork SubNetworks::Of(std::string_view record, const SubBoardPlace& at) {
  return has_extra_ ? FromExtra(at) : FromSubsDat(at, record);
}

void SubNetworks::Warn(const SubBoardPlace& at, std::string_view text) {
  s_.Warn(at.subs_path, at.ordinal, "sub-board \"" + at.name + "\": " + std::string(text));
}

// SUBS.XTR numbers the sub-boards from 0.
SubNetwork SubNetworks::FromExtra(const SubBoardPlace& at) {
  auto found = extra_.find(at.ordinal - 1);
  if (found == extra_.end() || !found->second.any) return {};
  const Entry& entry = found->second;
  if (!entry.chosen) {
    Warn(at, "SUBS.XTR puts it on " + entry.other + " only, not on " +
                 (network_.NetworkName.empty() ? Bytes("a network of this board")
                                               : network_.NetworkName) +
                 "; VBBS carries one WWIV network, so it becomes a local sub-board");
    return {};
  }
  const std::vector<std::string>& fields = *entry.chosen;
  const std::string stype = fields.empty() ? "" : fields[0];
  std::optional<std::int64_t> type = Number16(stype);
  if (!type) {
    Warn(at, "SUBS.XTR gives it the sub type \"" + stype + "\" on " + network_.NetworkName +
                 ", not a number; VBBS carries numbered sub types only, so it becomes a local "
                 "sub-board");
    return {};
  }
  std::optional<std::int64_t> host = fields.size() > 2 ? Number16(fields[2]) : std::nullopt;
  return {*type, static_cast<int>(host.value_or(0))};
}

SubNetwork SubNetworks::FromSubsDat(const SubBoardPlace& at, std::string_view record) {
  std::int64_t type = GetInt(record, sub::kNetSubType);
  if (type == 0) return {};
  std::int64_t network = sub::IsNumberedName(record) ? GetInt(record, sub::kNetworkNumber) : 0;
  if (network_.NetworkIndex >= 0 && network != network_.NetworkIndex) {
    Warn(at, "it is on network " + NumberText(network) + " of NETWORKS.DAT, not on " +
                 network_.NetworkName + " (network " + NumberText(network_.NetworkIndex) +
                 "); VBBS carries one WWIV network, so it becomes a local sub-board");
    return {};
  }
  return {type, HostOf(type)};
}

// The host of a sub type: its line in NNALL.NET, else the number in its NN file.
int SubNetworks::HostOf(std::int64_t type) {
  ReadAllHosts();
  if (auto found = all_hosts_.find(type); found != all_hosts_.end()) return found->second;
  const std::string path =
      InFolder(NetworkFolder(network_, data_dir_), "NN" + NumberText(type) + ".NET");
  if (!s_.dos.CanOpenForReading(path)) return 0;
  dos::File file = s_.dos.OpenReadOnly(path);
  int host = FirstNumberIn(file);
  file.Close();
  return host;
}

// NNALL.NET: lines "TYPE HOST", the first line of a type counting.
void SubNetworks::ReadAllHosts() {
  if (hosts_read_) return;
  hosts_read_ = true;
  const std::string path = InFolder(NetworkFolder(network_, data_dir_), "NNALL.NET");
  if (!s_.dos.CanOpenForReading(path)) return;
  dos::File file = s_.dos.OpenReadOnly(path);
  ForEachLine(s_, file, [&](std::string_view line) {
    std::vector<std::string> words = Words(line);
    if (words.empty()) return;
    std::optional<std::int64_t> type = Number16(words[0]);
    if (!type || all_hosts_.count(*type)) return;
    std::optional<std::int64_t> host = words.size() > 1 ? Number16(words[1]) : std::nullopt;
    all_hosts_[*type] = static_cast<int>(host.value_or(0));
  });
  file.Close();
}

}  // namespace pelorin
