#pragma once
// The serial port to the radio's programming interface. COM1 and COM2 are the terminal
// devices named by MRQP_COM1 and MRQP_COM2 (defaults /dev/ttyS0 and /dev/ttyS1). A reader
// thread blocked in poll/read plays the receive interrupt: it fills the port's 0x3000-byte
// ring, and the link takes the bytes out. Nothing here busy-waits.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace mrqp {

inline constexpr std::size_t RX_RING_SIZE = 0x3000;

// Line settings used by the link: divisor = 115200 / baud.
inline constexpr int DIVISOR_1200 = 96;
inline constexpr int DIVISOR_300 = 384;
inline constexpr int WORD_LENGTH_8 = 3;
inline constexpr int PARITY_NONE = 0;

// The port operations the radio link needs; SerialPort is the real one, tests may give a
// scripted one. receiveByte returns a byte 0..255 or -1 when the time-out (hundredths of a
// second) passes first; a byte already received is returned even with time-out 0. sendByte
// and sendText return what they sent, or -1 when the port has been lost (a cable pulled):
// then lost() stays true and nothing more goes out or comes in.
class LinkPort {
 public:
  virtual ~LinkPort() = default;
  virtual int rxCount() = 0;
  virtual int rxTake() = 0;
  virtual void rxClear() = 0;
  virtual void configureLine(int divisor, int word_length_code, int parity_code,
                             int two_stop_bits) = 0;
  virtual int sendByte(std::uint8_t byte) = 0;
  virtual int sendText(std::string_view text) = 0;
  virtual int receiveByte(int timeout_hundredths) = 0;
  virtual void waitHundredths(int hundredths) = 0;
  virtual bool lost() const { return false; }
};

// Why an open failed.
enum PortError {
  PORT_OK = 0,
  PORT_MISSING,       // no such device
  PORT_BUSY,          // another program has it
  PORT_PERMISSION,    // the user may not open it (dialout group)
  PORT_NOT_TERMINAL,  // opens, but is not a serial device
  PORT_FAILED,        // any other failure
};

// Why an open failed, short enough for the second line of a message box under "Failed to
// initialize Comm Port.".
std::string_view portErrorReason(PortError error);

// The receive ring of one port: head is written only by the reader thread, tail only by
// the consumer; count changes atomically.
struct PortState {
  std::atomic<std::uint16_t> count{0};
  std::uint16_t head = 0;
  std::uint16_t tail = 0;
  std::uint16_t size = static_cast<std::uint16_t>(RX_RING_SIZE);
  std::uint8_t buffer[RX_RING_SIZE] = {};
};

class SerialPort final : public LinkPort {
 public:
  SerialPort();
  ~SerialPort() override;  // closes the port
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens COM2 for stored port 2, COM1 for any other value. 1 = opened, 0 = failed (see
  // error() and errorText()). A port is opened once; a second open of an open port is 1.
  int openPort(int stored_port);
  // Opens the given terminal device.
  int openDevice(const std::string& path);
  // Releases the device: 1 = released, 0 = was not open.
  int closePort();

  bool isOpen() const { return fd_ >= 0; }
  // True once the device has failed or vanished (a cable pulled): every later receive
  // times out at once and sends do nothing.
  bool linkLost() const { return lost_.load(); }
  PortError error() const { return error_; }
  // A one-line message for the last open failure, naming the device (and the dialout group
  // when permission was refused); empty after a successful open.
  const std::string& errorText() const { return error_text_; }
  const std::string& devicePath() const { return path_; }

  // LinkPort. On a port that is not open nothing touches a device: sends report success,
  // receives time out, so the link fails its handshake in the normal way. On a lost port
  // sends return -1.
  int rxCount() override;
  int rxTake() override;
  void rxClear() override;
  void configureLine(int divisor, int word_length_code, int parity_code,
                     int two_stop_bits) override;
  int sendByte(std::uint8_t byte) override;  // returns when the byte has left (tcdrain)
  int sendText(std::string_view text) override;
  int receiveByte(int timeout_hundredths) override;
  void waitHundredths(int hundredths) override;
  bool lost() const override { return linkLost(); }

 private:
  void readerLoop();
  void markLost();

  int fd_ = -1;
  int wake_[2] = {-1, -1};  // self-pipe that ends the reader thread
  std::string path_;
  PortError error_ = PORT_OK;
  std::string error_text_;
  PortState state_;
  std::atomic<bool> lost_{false};
  std::mutex mutex_;  // guards waiting only; the ring itself is single-producer/consumer
  std::condition_variable arrived_;
  std::thread reader_;
};

// The device path of a port in stored form (2 = COM2, else COM1), from MRQP_COM1/MRQP_COM2.
std::string comDevicePath(int stored_port);

// Which device an environment variable chose, for a message: "MRQP_COM2=/dev/ttyUSB0" when
// value is set (not empty), "/dev/ttyS1 (MRQP_COM2 not set)" when the default device was taken.
std::string deviceChoiceText(std::string_view variable, const char* value,
                             std::string_view default_device);
// The same for the device of a port in stored form.
std::string comDeviceChoice(int stored_port);

// Port n (stored form) is present when its device opens as a terminal.
bool portPresent(int stored_port);

// Hundredths of a second on the monotonic clock (a change of the wall clock never breaks a
// time-out); wraps at 32 bits, compare differences as signed values.
std::uint32_t nowHundredths();

// Sleeps n hundredths of a second; n <= 0 returns at once.
void waitHundredths(int hundredths);

}  // namespace mrqp
