/*
 * Runs a simulated radio behind a pseudo-terminal in a single poll loop. Bytes read from the
 * master side go to RadioSim, whose replies collect in out_ and are written back, at the pace of a
 * 1200 baud line if asked. An inotify watch on the slave device counts opens and closes, and the
 * last close ends a session. Signals arrive through a descriptor, so stopping goes through the
 * same loop and the same shutdown. The done_ flag ends the loop, and the vanish options set it by
 * closing the device in mid-traffic.
 */
#include "ptyhost.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "atomicfile.h"

namespace mrqp::sim {

namespace {

// Comes to 8333333 ns, a little over 8.3 ms a character.
constexpr long long CHAR_NS_1200 = 1000000000LL / 120;  // 10 bits a character at 1200 baud
constexpr std::size_t OUT_QUEUE_LIMIT = 16u << 20;       // replies nobody reads are dropped

// The monotonic clock is not moved by changes of the system time, which would upset both the
// pacing and the log's time stamps.
long long nowNs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Owns its descriptors, the link and the log file; -1 marks a descriptor that is not open. It
// keeps a reference to the options, which must outlive it.
class Host {
 public:
  explicit Host(const SimOptions& options, const SimMemory& memory)
      : options_(options), sim_(options.config, memory), start_ns_(nowNs()) {}
  ~Host() { shutdown(); }

  int run();

 private:
  bool setUp();
  void readHost();
  void writeRadio();
  void handleWatch();
  void sessionEnded();
  void vanish();
  void saveMemory();
  void log(std::string_view line);
  void shutdown();

  const SimOptions& options_;
  RadioSim sim_;
  long long start_ns_;
  int master_ = -1;
  int slave_ = -1;  // held open so the pty survives its users closing and reopening it
  int watch_ = -1;
  int signals_ = -1;
  std::string slave_path_;
  bool link_made_ = false;
  std::FILE* log_ = nullptr;
  std::string out_;           // reply characters not yet written
  long long next_char_ns_ = 0;
  long sent_ = 0;
  long received_ = 0;
  long received_in_session_ = 0;
  int users_ = 0;
  int sessions_ended_ = 0;
  int closes_saved_ = 0;
  bool done_ = false;
  bool vanished_ = false;
};

// A failure returns at once and leaves what is already open to the destructor, which copes with a
// half-finished setup.
bool Host::setUp() {
  // These signals must be blocked to be delivered through the descriptor. Left unblocked, their
  // default action would end the process before the memory is saved and the link removed.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  signals_ = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);

  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    std::fprintf(stderr, "mrqpsim: cannot create a pseudo-terminal: %s\n", std::strerror(errno));
    return false;
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  char name[PATH_MAX];
  if (::ptsname_r(master_, name, sizeof name) != 0) {
    std::fprintf(stderr, "mrqpsim: cannot name the pseudo-terminal\n");
    return false;
  }
  slave_path_ = name;
  // Opened before the watch is added, so that this open is not counted as a user of the device.
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) {
    std::fprintf(stderr, "mrqpsim: cannot open %s: %s\n", name, std::strerror(errno));
    return false;
  }
  // Raw from the start: no echo of the radio's own replies while nobody has the device.
  termios tio{};
  ::tcgetattr(slave_, &tio);
  ::cfmakeraw(&tio);
  // CLOCAL ignores the modem control lines and CREAD enables reception.
  tio.c_cflag |= CLOCAL | CREAD;
  ::cfsetispeed(&tio, B1200);
  ::cfsetospeed(&tio, B1200);
  ::tcsetattr(slave_, TCSANOW, &tio);

  // The users of the device come and go; their opens and closes mark the sessions.
  watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_ < 0 || ::inotify_add_watch(watch_, name, IN_OPEN | IN_CLOSE) < 0) {
    std::fprintf(stderr, "mrqpsim: cannot watch %s: %s\n", name, std::strerror(errno));
    return false;
  }

  if (!options_.link.empty()) {
    struct stat st {};
    // lstat looks at the link itself, so a stale link whose target is gone is also found and
    // replaced. Anything other than a symbolic link is left alone.
    if (::lstat(options_.link.c_str(), &st) == 0) {
      if (!S_ISLNK(st.st_mode)) {
        std::fprintf(stderr, "mrqpsim: %s exists and is not a symbolic link\n",
                     options_.link.c_str());
        return false;
      }
      ::unlink(options_.link.c_str());
    }
    if (::symlink(name, options_.link.c_str()) != 0) {
      std::fprintf(stderr, "mrqpsim: cannot create %s: %s\n", options_.link.c_str(),
                   std::strerror(errno));
      return false;
    }
    link_made_ = true;
  }

  if (!options_.log.empty()) {
    log_ = options_.log == "-" ? stderr : std::fopen(options_.log.c_str(), "w");
    if (log_ == nullptr) {
      std::fprintf(stderr, "mrqpsim: cannot write the log %s: %s\n", options_.log.c_str(),
                   std::strerror(errno));
      return false;
    }
    sim_.setLog([this](std::string_view line) { log(line); });
  }
  // Printed once the device, watch, link and log are ready, and flushed so that a program reading
  // this through a pipe gets the name without delay.
  std::printf("%s\n", name);
  std::fflush(stdout);
  log(std::string("radio ") + options_.config.model.name + " on " + slave_path_);
  return true;
}

void Host::log(std::string_view line) {
  if (log_ == nullptr) return;
  // Milliseconds since the start: 12345 prints as [12.345].
  const long long ms = (nowNs() - start_ns_) / 1000000;
  std::fprintf(log_, "[%lld.%03lld] %.*s\n", ms / 1000, ms % 1000, static_cast<int>(line.size()),
               line.data());
  std::fflush(log_);
}

void Host::saveMemory() {
  if (options_.memory_out.empty()) return;
  if (!saveFileAtomic(options_.memory_out, sim_.memory().data(), sim_.memory().size()))
    std::fprintf(stderr, "mrqpsim: cannot save the memory to %s\n", options_.memory_out.c_str());
}

// Closing both ends makes the device disappear for its user. Setting the descriptors to -1 stops
// writeRadio and keeps shutdown from closing them twice; the memory is still saved there.
void Host::vanish() {
  log("device vanished");
  vanished_ = true;
  done_ = true;
  if (link_made_) {
    ::unlink(options_.link.c_str());
    link_made_ = false;
  }
  ::close(master_);
  ::close(slave_);
  master_ = slave_ = -1;
}

void Host::readHost() {
  std::uint8_t chunk[512];
  // Reads until the non-blocking master has nothing more. handleWatch relies on this to collect
  // what was sent just before a close.
  for (;;) {
    const ssize_t got = ::read(master_, chunk, sizeof chunk);
    if (got <= 0) return;  // EAGAIN: all taken
    for (ssize_t i = 0; i < got; ++i) {
      ++received_;
      ++received_in_session_;
      // The limit is tested before the byte is handed over, so while the queue is full, incoming
      // bytes are counted but do not reach the simulator.
      if (out_.size() < OUT_QUEUE_LIMIT) sim_.receive(chunk[i], out_);
      // Saves as soon as the simulator's count rises, so the file is current without waiting for
      // the program to end.
      if (sim_.closes() > closes_saved_) {
        closes_saved_ = sim_.closes();
        saveMemory();
      }
      // Tested after every byte, so the device can vanish in the middle of a chunk and the rest of
      // it is discarded. A negative option turns this off.
      if (options_.vanish_after_received >= 0 && received_ >= options_.vanish_after_received) {
        vanish();
        return;
      }
    }
  }
}

void Host::writeRadio() {
  while (!out_.empty() && master_ >= 0) {
    std::size_t n = out_.size();
    if (options_.pace) {
      const long long now = nowNs();
      if (now < next_char_ns_) return;
      n = 1;
      // Lateness is made up, but by no more than one character time. If the loop wakes 2 ms late,
      // the following character is due 6.3 ms from now; after a long silence it is due at once,
      // without a burst for the idle time.
      next_char_ns_ = std::max(next_char_ns_, now - CHAR_NS_1200) + CHAR_NS_1200;
    }
    // Cuts the write so the limit is met exactly: with a limit of 100, 96 sent and 10 waiting, 4
    // go out. With a limit of 0 the device vanishes at the first reply, before any of it is
    // written.
    if (options_.vanish_after_sent >= 0)
      n = std::min<std::size_t>(n, static_cast<std::size_t>(options_.vanish_after_sent - sent_));
    if (n > 0) {
      const ssize_t put = ::write(master_, out_.data(), n);
      if (put <= 0) return;  // the device's input is full; poll says when it takes more
      // A write may take fewer characters than offered; the remainder stays queued in order.
      out_.erase(0, static_cast<std::size_t>(put));
      sent_ += put;
    }
    if (options_.vanish_after_sent >= 0 && sent_ >= options_.vanish_after_sent) {
      vanish();
      return;
    }
  }
}

void Host::sessionEnded() {
  // What the radio still had to say is lost with the program that asked; a program that
  // ended without giving up its exclusive use does not lock the next one out.
  out_.clear();
  ::tcflush(slave_, TCIFLUSH);
  ::ioctl(slave_, TIOCNXCL);
  if (received_in_session_ == 0) return;  // a presence probe, not a session
  received_in_session_ = 0;
  ++sessions_ended_;
  log("session " + std::to_string(sessions_ended_) + " ended");
  // A sessions option of 0 sets no limit.
  if (options_.sessions > 0 && sessions_ended_ >= options_.sessions) done_ = true;
}

void Host::handleWatch() {
  // One read can return several events of varying length, hence the step by header plus name
  // length below. The alignment is needed for the cast to inotify_event.
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(watch_, buffer, sizeof buffer);
    if (got <= 0) return;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if ((event->mask & IN_OPEN) != 0) ++users_;
      // The guard keeps the count from going negative on a close whose open was not counted.
      if ((event->mask & IN_CLOSE) != 0 && users_ > 0) {
        --users_;
        // Several programs may hold the device together; the session lasts until the last of them
        // closes it.
        if (users_ == 0) {
          readHost();  // the last command before the close
          // readHost may have made the device vanish, and sessionEnded would then work on a closed
          // descriptor.
          if (done_) return;
          sessionEnded();
        }
      }
    }
  }
}

int Host::run() {
  if (!setUp()) return 1;
  while (!done_) {
    pollfd fds[3] = {{master_, POLLIN, 0}, {watch_, POLLIN, 0}, {signals_, POLLIN, 0}};
    int timeout = -1;
    if (!out_.empty()) {
      if (options_.pace) {
        const long long wait = next_char_ns_ - nowNs();
        // Rounded up to whole milliseconds, so 8333333 ns waits 9 ms. Rounding down would wake the
        // loop early and make it spin until the character is due.
        timeout = wait <= 0 ? 0 : static_cast<int>((wait + 999999) / 1000000);
        // Writability is asked for only when a character is due. The master is usually writable,
        // and poll would otherwise return at once instead of waiting.
        if (wait <= 0) fds[0].events |= POLLOUT;
      } else {
        fds[0].events |= POLLOUT;
      }
    }
    if (::poll(fds, 3, timeout) < 0 && errno != EINTR) break;
    if ((fds[2].revents & POLLIN) != 0) {
      signalfd_siginfo info{};
      [[maybe_unused]] const auto ignored = ::read(signals_, &info, sizeof info);
      log("stopped by signal " + std::to_string(info.ssi_signo));
      break;
    }
    // Reading comes first so that replies can leave in the same round. The watch comes last
    // because the end of a session throws away whatever is still queued.
    if ((fds[0].revents & POLLIN) != 0) readHost();
    if (done_) break;
    writeRadio();
    if (done_) break;
    if ((fds[1].revents & POLLIN) != 0) handleWatch();
  }
  shutdown();
  return 0;
}

// Reached from run and again from the destructor; the second call finds the descriptors at -1 and
// returns, so the memory is saved once.
void Host::shutdown() {
  if (signals_ < 0 && master_ < 0 && watch_ < 0) return;
  saveMemory();
  if (link_made_) {
    char target[PATH_MAX];
    // The link is removed only if it still points at this device, as another process may have
    // replaced it meanwhile. readlink does not terminate its result, so the length is used.
    const ssize_t n = ::readlink(options_.link.c_str(), target, sizeof target - 1);
    if (n > 0 && slave_path_ == std::string(target, static_cast<std::size_t>(n)))
      ::unlink(options_.link.c_str());
    link_made_ = false;
  }
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  if (watch_ >= 0) ::close(watch_);
  if (signals_ >= 0) ::close(signals_);
  master_ = slave_ = watch_ = signals_ = -1;
  // stderr belongs to the process and stays open.
  if (log_ != nullptr && log_ != stderr) std::fclose(log_);
  log_ = nullptr;
}

}  // namespace

// Starts from zeros, then takes the file, which must have exactly the size of the memory, and lays
// own_bytes over it last, so that those win over the file.
bool loadSimMemory(const SimOptions& options, SimMemory& memory, std::string& error) {
  memory.fill(0);
  if (!options.memory_in.empty()) {
    std::ifstream in(options.memory_in, std::ios::binary);
    if (!in) {
      error = "cannot read " + options.memory_in;
      return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != SIM_MEMORY_SIZE) {
      error = options.memory_in + " is not a 512-byte radio memory";
      return false;
    }
    for (std::size_t i = 0; i < SIM_MEMORY_SIZE; ++i) memory[i] = static_cast<std::uint8_t>(bytes[i]);
  }
  if (options.own_bytes) {
    // Two hex digits make one byte, so "0A1F" puts 0x0A at SIM_KEPT_ADDRESS and 0x1F after it. The
    // text must hold 2 * SIM_KEPT_SIZE hex digits, since substr and stoi throw on a text that ends
    // early or is not hex.
    const std::string& hex = *options.own_bytes;
    for (std::size_t i = 0; i < static_cast<std::size_t>(SIM_KEPT_SIZE); ++i)
      memory[SIM_KEPT_ADDRESS + i] =
          static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  }
  return true;
}

// Returns 2 when the memory cannot be loaded, 1 when the device cannot be set up, and 0 once the
// loop has ended, whether by signal, session limit or vanishing.
int runSimulator(const SimOptions& options) {
  SimMemory memory{};
  std::string error;
  if (!loadSimMemory(options, memory, error)) {
    std::fprintf(stderr, "mrqpsim: %s\n", error.c_str());
    return 2;
  }
  Host host(options, memory);
  return host.run();
}

}  // namespace mrqp::sim
