#include "formats/vbbs/channels_cfg.h"

#include "config/config.h"
#include "formats/wwiv/config_dat.h"
#include "run/paths.h"

namespace pelorin {
namespace {

struct SerialPort {
  int base_address;
  int interrupt;
};

// The standard PC serial ports COM1 to COM4: base I/O addresses 3F8, 2F8, 3E8 and 2E8 (hex),
// interrupt lines 4, 3, 4 and 3.
constexpr SerialPort kSerialPorts[] = {{1016, 4}, {760, 3}, {1000, 4}, {744, 3}};

// Guards the lookup in kSerialPorts as well as the baud rate field, so a port number must pass
// here before it selects either.
bool IsSerialPort(int port) {
  return port >= ConfigDat::kFirstPort && port <= ConfigDat::kLastPort;
}

// channels.cfg from the modem config.dat gives and its port (`port`, as it gives it); a port that
// is none of COM1 to COM4 gets no baud rate, address or interrupt. The words with no source hold
// the VBBS distribution's fixed starting values.
Bytes ChannelsRecord(const Bytes& config, int port) {
  Bytes modem_init = GetText(config, ConfigDat::ModemInit);
  if (!modem_init.empty() && modem_init.back() == '{') modem_init.pop_back();

  std::int64_t baud_rate = 0;
  SerialPort serial{0, 0};
  if (IsSerialPort(port)) {
    baud_rate = GetInt(config, ConfigDat::PortBaudRate(port));
    serial = kSerialPorts[port - 1];
  }

  namespace f = ChannelsCfg;
  RecordBuilder r(f::kSize, ' ');
  r.Text(f::ModemInit, modem_init)
      .Int(f::BaudRate, baud_rate)
      .Int(f::WordAfterBaudRate(1), 0)
      .Int(f::WordAfterBaudRate(2), 0)
      .Int(f::Port, port)
      .Int(f::WordAfterPort, 0)
      .Int(f::BaseAddress, serial.base_address)
      .Int(f::Interrupt, serial.interrupt)
      .Text(f::TrailingSpaces, "");
  return r.bytes();
}

}  // namespace

void WriteChannelsCfg(Session& s, const Board& board) {
  const int port = static_cast<int>(GetInt(board.WwivConfig, ConfigDat::ComPort));
  if (!IsSerialPort(port)) {
    s.Warn(s.dos.AbsoluteDosPath(InFolder(board.WwivDir, "config.dat")),
           "names communication port " + std::to_string(port) +
               ", not 1 to 4: channels.cfg gets no baud rate, port address or interrupt");
  }

  dos::File file = s.dos.OpenReplacement(InFolder(board.VbbsDir, "channels.cfg"), true);
  file.Write(ChannelsRecord(board.WwivConfig, port));
  file.Close();
}

}  // namespace pelorin
