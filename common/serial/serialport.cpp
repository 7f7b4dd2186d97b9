/*
 * Drives a serial device for the radio link: it picks the device path, opens and locks the device,
 * sets speed and framing, and moves bytes both ways. Opening starts a reader thread that polls the
 * device and fills a ring; the receive calls empty that ring from the caller's side, while sends
 * write straight to the device. The threads share the ring, its atomic count, the lost flag and a
 * condition variable. Once either side finds the device gone, the flag stays set until the next
 * successful open. Closing wakes the reader through a pipe and joins it before any descriptor is
 * closed.
 */
#include "serialport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace mrqp {

namespace {

constexpr int SEND_STALL_TIMEOUT_MS = 2000;  // a device that takes no byte for this long is lost

struct SpeedEntry {
  int baud;
  speed_t speed;
};
// The B constants are codes that need not equal the rate, so a computed baud has to be looked up
// here.
constexpr SpeedEntry SPEEDS[] = {
    {300, B300}, {600, B600}, {1200, B1200}, {2400, B2400}, {4800, B4800}, {9600, B9600},
    {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
};

// The divisor counts down from 115200: 96 gives 1200 and 384 gives 300. Division truncates, so 383
// also lands on 300. On false, speed is left untouched.
bool speedForDivisor(int divisor, speed_t& speed) {
  if (divisor <= 0) return false;
  const int baud = 115200 / divisor;
  for (const auto& entry : SPEEDS) {
    if (entry.baud == baud) {
      speed = entry.speed;
      return true;
    }
  }
  return false;
}

std::string comName(int stored_port) { return stored_port == 2 ? "COM2" : "COM1"; }

}  // namespace

// The environment is read at each call, and a variable set to nothing counts as unset. Any
// stored_port other than 2 means the first port.
std::string comDevicePath(int stored_port) {
  const bool com2 = stored_port == 2;
  const char* env = std::getenv(com2 ? "MRQP_COM2" : "MRQP_COM1");
  if (env != nullptr && *env != '\0') return env;
  return com2 ? "/dev/ttyS1" : "/dev/ttyS0";
}

// Gives "MRQP_COM1=/dev/ttyUSB0" when the variable has a value, else "/dev/ttyS0 (MRQP_COM1 not
// set)". The null test comes first because getenv returns null for an unset variable.
std::string deviceChoiceText(std::string_view variable, const char* value,
                             std::string_view default_device) {
  if (value != nullptr && *value != '\0') return std::string(variable) + "=" + value;
  return std::string(default_device) + " (" + std::string(variable) + " not set)";
}

std::string comDeviceChoice(int stored_port) {
  const bool com2 = stored_port == 2;
  const char* variable = com2 ? "MRQP_COM2" : "MRQP_COM1";
  return deviceChoiceText(variable, std::getenv(variable), com2 ? "/dev/ttyS1" : "/dev/ttyS0");
}

// Probes by opening and closing at once. O_NONBLOCK keeps the open from waiting for a carrier, and
// O_NOCTTY keeps the device from becoming the controlling terminal. A device the user may not open
// counts as absent.
bool portPresent(int stored_port) {
  const std::string path = comDevicePath(stored_port);
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == EBUSY;  // in use by another program, but there
  const bool terminal = ::isatty(fd) != 0;
  ::close(fd);
  return terminal;
}

// Monotonic, so setting the system clock does not disturb it. The 32-bit result wraps after about
// 497 days; unsigned subtraction of two readings still gives the right interval across the wrap.
std::uint32_t nowHundredths() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  const auto hundredths = static_cast<std::uint64_t>(ts.tv_sec) * 100u +
                          static_cast<std::uint64_t>(ts.tv_nsec) / 10000000u;
  return static_cast<std::uint32_t>(hundredths);
}

void waitHundredths(int hundredths) {
  if (hundredths <= 0) return;
  timespec until{};
  ::clock_gettime(CLOCK_MONOTONIC, &until);
  // Nanoseconds past a whole second carry over: 950,000,000 plus 10 hundredths is 1,050,000,000,
  // so one second is added and 50,000,000 remain. The end is absolute, so a sleep resumed after a
  // signal does not grow longer.
  const long long ns = static_cast<long long>(until.tv_nsec) + hundredths * 10000000LL;
  until.tv_sec += static_cast<time_t>(ns / 1000000000LL);
  until.tv_nsec = static_cast<long>(ns % 1000000000LL);
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

std::string_view portErrorReason(PortError error) {
  switch (error) {
    case PORT_OK: return {};
    case PORT_MISSING: return "There is no such serial device.";
    case PORT_BUSY: return "The device is in use by another program.";
    case PORT_PERMISSION: return "No permission: join the dialout group.";
    case PORT_NOT_TERMINAL: return "The device is not a serial port.";
    case PORT_FAILED: break;
  }
  return "The serial device could not be set up.";
}

SerialPort::SerialPort() = default;

SerialPort::~SerialPort() { closePort(); }

// An already open port counts as success, whichever stored_port is asked for. The hint about the
// variable is added only for a missing device, where another path could help.
int SerialPort::openPort(int stored_port) {
  if (isOpen()) return 1;
  const std::string path = comDevicePath(stored_port);
  if (openDevice(path)) return 1;
  if (error_ == PORT_MISSING)
    error_text_ += " Set MRQP_" + comName(stored_port) + " to the programming cable's device.";
  return 0;
}

// Each failure after the open closes fd and leaves error_ and error_text_ set. The members fd_ and
// reader_ are touched only once every step that can fail the open has succeeded.
int SerialPort::openDevice(const std::string& path) {
  if (isOpen()) return 1;
  path_ = path;
  error_ = PORT_OK;
  error_text_.clear();
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Saved at once, because building the message may change errno.
    const int err = errno;
    switch (err) {
      case ENOENT:
      case ENODEV:
      case ENXIO:
      case ENOTDIR:
        error_ = PORT_MISSING;
        error_text_ = "There is no serial device " + path + ".";
        break;
      case EBUSY:
        error_ = PORT_BUSY;
        error_text_ = "The serial device " + path + " is in use by another program.";
        break;
      case EACCES:
      case EPERM:
        error_ = PORT_PERMISSION;
        error_text_ = "No permission to use the serial device " + path +
                      ": add the user to the dialout group and log in again.";
        break;
      default:
        error_ = PORT_FAILED;
        error_text_ = "Cannot open the serial device " + path + ": " + std::strerror(err) + ".";
        break;
    }
    return 0;
  }
  if (::isatty(fd) == 0) {
    ::close(fd);
    error_ = PORT_NOT_TERMINAL;
    error_text_ = path + " is not a serial device.";
    return 0;
  }
  // Two programs never share the cable: the terminal's exclusive mode keeps other opens
  // out, and the lock also holds against programs with the right to ignore that mode.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
    // Kept before close, which can overwrite it. A lock held elsewhere shows as EWOULDBLOCK.
    const int err = errno;
    ::close(fd);
    error_ = err == EWOULDBLOCK || err == EBUSY ? PORT_BUSY : PORT_FAILED;
    error_text_ = error_ == PORT_BUSY
                      ? "The serial device " + path + " is in use by another program."
                      : "Cannot open the serial device " + path + ": " + std::strerror(err) + ".";
    return 0;
  }
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) {
    const int err = errno;
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
    error_ = PORT_FAILED;
    error_text_ = "Cannot set up the serial device " + path + ": " + std::strerror(err) + ".";
    return 0;
  }
  ::cfmakeraw(&tio);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  // CLOCAL ignores the modem status lines, so a cable without carrier detect still works; CREAD
  // enables the receiver.
  tio.c_cflag |= CS8 | CREAD | CLOCAL;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  // One byte is enough to make the device readable, so the reader's poll wakes at the first
  // character.
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  ::cfsetispeed(&tio, B1200);
  ::cfsetospeed(&tio, B1200);
  ::tcsetattr(fd, TCSANOW, &tio);
  ::tcflush(fd, TCIOFLUSH);
  // DTR and RTS power the programming interface; pseudo-terminals have no modem lines and
  // refuse the request, which is harmless.
  int lines = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(fd, TIOCMBIS, &lines);

  // This pipe is the only way to end the reader's endless poll from outside, so it must exist
  // before the thread starts.
  if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    const int err = errno;
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
    error_ = PORT_FAILED;
    error_text_ = "Cannot open the serial device " + path + ": " + std::strerror(err) + ".";
    return 0;
  }
  fd_ = fd;
  // The ring and flag are reset while no reader runs, so no lock is needed and bytes from an
  // earlier session cannot show up.
  lost_.store(false);
  state_.count.store(0);
  state_.head = 0;
  state_.tail = 0;
  // The reader thread never takes the interrupt, termination and hang-up signals: they go to
  // the program's main thread, which gives the terminal back and can hold them off while a
  // file is being saved.
  sigset_t killing, before;
  sigemptyset(&killing);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&killing, sig);
  ::pthread_sigmask(SIG_BLOCK, &killing, &before);
  // A new thread inherits its creator's signal mask, which is why the signals are blocked just
  // before this and the old mask is restored just after.
  reader_ = std::thread([this] { readerLoop(); });
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return 1;
}

int SerialPort::closePort() {
  if (!isOpen()) return 0;
  const char stop = 1;
  // If the reader has already ended after a loss, the byte is simply discarded with the pipe and
  // the join returns at once.
  [[maybe_unused]] const auto ignored = ::write(wake_[1], &stop, 1);
  if (reader_.joinable()) reader_.join();
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  ::close(wake_[0]);
  ::close(wake_[1]);
  fd_ = -1;
  wake_[0] = wake_[1] = -1;
  return 1;
}

// The flag changes under the mutex so that receiveByte cannot test it, find it clear and then
// sleep through the notification. Callers must not hold mutex_.
void SerialPort::markLost() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    lost_.store(true);
  }
  arrived_.notify_all();
}

void SerialPort::readerLoop() {
  std::uint8_t chunk[256];
  for (;;) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    const int ready = ::poll(fds, 2, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      markLost();
      return;
    }
    // Checked before the data, so a close request wins even while characters keep coming.
    if (fds[1].revents != 0) return;
    // Input is handled before the hang-up flags: a device can report both, and its last characters
    // must reach the ring first.
    if ((fds[0].revents & POLLIN) != 0) {
      const ssize_t got = ::read(fd_, chunk, sizeof chunk);
      if (got > 0) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          for (ssize_t i = 0; i < got; ++i) {
            // A full ring drops the new byte; the count never exceeds the ring.
            if (state_.count.load() >= state_.size) break;
            state_.buffer[state_.head] = chunk[i];
            // The head wraps by comparison, so the ring size need not be a power of two: from
            // index size - 1 it goes to 0.
            state_.head = static_cast<std::uint16_t>(state_.head + 1 >= state_.size ? 0 : state_.head + 1);
            state_.count.fetch_add(1);
          }
        }
        arrived_.notify_all();
        continue;
      }
      if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      markLost();  // end of file or an error: the device is gone
      return;
    }
    if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      markLost();
      return;
    }
  }
}

int SerialPort::rxCount() { return state_.count.load(); }

// An empty ring gives 0, just like a received zero byte, so callers check the count first. No lock
// is taken: the reader moves only the head, and the count drops after the byte is copied, so its
// slot cannot be overwritten early. This relies on a single consuming thread.
int SerialPort::rxTake() {
  if (state_.count.load() == 0) return 0;
  const std::uint8_t byte = state_.buffer[state_.tail];
  state_.tail = static_cast<std::uint16_t>(state_.tail + 1 >= state_.size ? 0 : state_.tail + 1);
  state_.count.fetch_sub(1);
  return byte;
}

void SerialPort::rxClear() {
  // Keeps the reader from storing a byte between these resets, which would leave the count and
  // indexes disagreeing.
  std::lock_guard<std::mutex> lock(mutex_);
  state_.head = 0;
  state_.tail = 0;
  state_.count.store(0);
}

void SerialPort::configureLine(int divisor, int word_length_code, int parity_code,
                               int two_stop_bits) {
  if (!isOpen() || lost_.load()) return;
  termios tio{};
  if (::tcgetattr(fd_, &tio) != 0) return;
  static constexpr tcflag_t SIZES[] = {CS5, CS6, CS7, CS8};
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB);
  // Codes 0 to 3 stand for 5 to 8 data bits, so 3 selects CS8.
  tio.c_cflag |= SIZES[word_length_code & 3];
  if ((two_stop_bits & 1) != 0) tio.c_cflag |= CSTOPB;
  // Line control bits 3-4: parity enable, even parity.
  if ((parity_code & 1) != 0) {
    tio.c_cflag |= PARENB;
    // Parity code 1 is odd and 3 is even; with bit 0 clear there is no parity, whatever bit 1
    // says.
    if ((parity_code & 2) == 0) tio.c_cflag |= PARODD;
  }
  speed_t speed{};
  // A divisor without a table entry keeps the current speed, while the new framing still applies.
  if (speedForDivisor(divisor, speed)) {
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
  }
  ::tcsetattr(fd_, TCSANOW, &tio);
}

int SerialPort::sendByte(std::uint8_t byte) {
  return sendText(std::string_view(reinterpret_cast<const char*>(&byte), 1)) < 0 ? -1 : 1;
}

int SerialPort::sendText(std::string_view text) {
  // With no port open the text counts as sent in full, so sendByte also reports 1.
  if (!isOpen()) return static_cast<int>(text.size());
  if (lost_.load()) return -1;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = ::write(fd_, text.data() + done, text.size() - done);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    // The descriptor is non-blocking, so a full output queue shows as EAGAIN. The stall limit
    // starts afresh at each wait; a long text may take longer in total as long as bytes keep
    // moving.
    if (put < 0 && errno == EAGAIN) {
      pollfd fds{fd_, POLLOUT, 0};
      const int ready = ::poll(&fds, 1, SEND_STALL_TIMEOUT_MS);
      if (ready > 0 && (fds.revents & POLLOUT) != 0) continue;
      if (ready < 0 && errno == EINTR) continue;
    }
    // EIO, ENXIO, ENODEV, a hang-up or a device that takes nothing more: the cable is gone.
    markLost();
    return -1;
  }
  // The characters are on the line before the caller changes the speed or starts a pause.
  while (::tcdrain(fd_) != 0) {
    if (errno != EINTR) {
      markLost();
      return -1;
    }
  }
  return static_cast<int>(text.size());
}

// Buffered bytes are handed out first, even after a loss or a close. A timeout of zero or less
// only looks at the ring. The result -1 covers both a time-out and a loss; lost_ tells them apart.
int SerialPort::receiveByte(int timeout_hundredths) {
  if (state_.count.load() > 0) return rxTake();
  if (!isOpen() || timeout_hundredths <= 0) return -1;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(10LL * timeout_hundredths);
  std::unique_lock<std::mutex> lock(mutex_);
  if (!arrived_.wait_until(lock, deadline,
                           [this] { return state_.count.load() > 0 || lost_.load(); }))
    return -1;
  lock.unlock();
  // The wait also ends on a loss, so the count is tested again: bytes that came before the loss
  // are still delivered.
  if (state_.count.load() > 0) return rxTake();
  return -1;
}

// The namespace is spelled out because the plain name would find this method and recurse without
// end.
void SerialPort::waitHundredths(int hundredths) { mrqp::waitHundredths(hundredths); }

}  // namespace mrqp
