// The serial port on pseudo-terminals: opening and its messages, the receive ring, time-outs,
// and a radio that floods, talks garbage or vanishes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <ostream>
#include <fstream>
#include <string>
#include <vector>

#include "radiolink.h"
#include "serialport.h"
#include "simradio.h"
#include "tempdir.h"

namespace mrqp {
namespace {

// A bare pseudo-terminal: the test plays the radio on the master side.
class Pty {
 public:
  // If any of the three steps or the name lookup fails, path_ stays empty, so a test checks path()
  // before it opens the port. O_NOCTTY keeps the pseudo-terminal from becoming the test program's
  // controlling terminal.
  Pty() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
      char name[128];
      if (::ptsname_r(master_, name, sizeof name) == 0) path_ = name;
    }
  }
  ~Pty() { closeMaster(); }
  const std::string& path() const { return path_; }
  void write(const std::string& bytes) {
    std::size_t done = 0;
    // A write to a terminal may take only part of the bytes, so the rest is offered again. An
    // error ends the loop silently; the missing bytes then show up as a receive that times out.
    while (done < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  }
  void closeMaster() {
    if (master_ >= 0) ::close(master_);
    // The -1 makes a second call harmless: the vanish test closes the master itself and the
    // destructor closes again.
    master_ = -1;
  }

 private:
  int master_ = -1;
  std::string path_;
};

// Polls cond for up to 30 s.
template <typename Cond>
bool eventually(Cond cond) {
  // 3000 rounds of one hundredth make the 30 s. The condition is tested once more after the last
  // sleep, so a change during that sleep still counts.
  for (int i = 0; i < 3000; ++i) {
    if (cond()) return true;
    waitHundredths(1);
  }
  return cond();
}

TEST(SerialOpen, AMissingDeviceIsNamedWithItsVariable) {
  test::TempDir dir;
  // The file is never created, so the path is missing whatever serial devices the machine has.
  const std::string missing = dir.file("ttyUSB9");
  ::setenv("MRQP_COM2", missing.c_str(), 1);
  SerialPort port;
  EXPECT_EQ(port.openPort(2), 0);
  EXPECT_EQ(port.error(), PORT_MISSING);
  EXPECT_NE(port.errorText().find(missing), std::string::npos) << port.errorText();
  EXPECT_NE(port.errorText().find("MRQP_COM2"), std::string::npos) << port.errorText();
  EXPECT_FALSE(portPresent(2));
  ::unsetenv("MRQP_COM2");
  // With the variable gone the default comes back. Stored port 0 is not 2 and so means COM1; that
  // line needs MRQP_COM1 to be unset in the environment of the test run.
  EXPECT_EQ(comDevicePath(2), "/dev/ttyS1");
  EXPECT_EQ(comDevicePath(0), "/dev/ttyS0");
}

TEST(SerialOpen, ADeviceThatIsNotATerminalIsRefused) {
  test::TempDir dir;
  { std::ofstream(dir.file("plain")) << "x"; }
  // Both paths can be opened, one as a character device and one as a regular file, so the refusal
  // has to come from the terminal check and not from the open itself.
  for (const std::string& path : {std::string("/dev/null"), dir.file("plain")}) {
    SerialPort port;
    EXPECT_EQ(port.openDevice(path), 0) << path;
    EXPECT_EQ(port.error(), PORT_NOT_TERMINAL);
    EXPECT_EQ(port.errorText(), path + " is not a serial device.");
    EXPECT_FALSE(port.isOpen());
  }
}

TEST(SerialOpen, ABusyDeviceIsRefusedAndFreeAgainAfterClose) {
  Pty pty;
  ASSERT_FALSE(pty.path().empty());
  SerialPort first;
  ASSERT_EQ(first.openDevice(pty.path()), 1) << first.errorText();
  SerialPort second;
  EXPECT_EQ(second.openDevice(pty.path()), 0);
  EXPECT_EQ(second.error(), PORT_BUSY);
  EXPECT_NE(second.errorText().find("in use"), std::string::npos);
  EXPECT_EQ(first.closePort(), 1);
  // This is the same object whose open was refused above: a failed open must leave a port able to
  // try again.
  EXPECT_EQ(second.openDevice(pty.path()), 1) << second.errorText();
}

TEST(SerialOpen, ARefusedPermissionNamesTheDialoutGroup) {
  test::TempDir dir;
  const std::string path = dir.file("ttyLocked");
  { std::ofstream(path) << "x"; }
  ::chmod(path.c_str(), 0);
  // Root opens anything: the check runs as an ordinary user in a child.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group is changed first, because after setuid the process would no longer have the right
    // to change it. Exit status 3 tells a failed change of user from a failed check, which is 1.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    SerialPort port;
    // A failed EXPECT in the child would not reach the parent's test result, so all checks fold
    // into one flag that travels back as the exit status.
    const bool ok = port.openDevice(path) == 0 && port.error() == PORT_PERMISSION &&
                    port.errorText().find("dialout") != std::string::npos &&
                    port.errorText().find(path) != std::string::npos;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SerialRing, ReceivesInOrderAndTimesOutWhenEmpty) {
  Pty pty;
  SerialPort port;
  ASSERT_EQ(port.openDevice(pty.path()), 1) << port.errorText();
  EXPECT_EQ(port.receiveByte(0), -1);
  // rxTake gives 0 on an empty ring, which looks the same as a received zero byte; rxCount or
  // receiveByte tells the two apart.
  EXPECT_EQ(port.rxTake(), 0);
  const std::uint32_t begin = nowHundredths();
  EXPECT_EQ(port.receiveByte(30), -1);
  // The signed difference survives the 32-bit wrap: from 0xFFFFFFF0 to 0x0000000E it is still 30.
  EXPECT_GE(static_cast<std::int32_t>(nowHundredths() - begin), 30);
  pty.write("abc");
  EXPECT_EQ(port.receiveByte(500), 'a');
  // The reader thread delivers at its own pace, so both bytes must be in the ring before a receive
  // with time-out 0 can be sure to find one.
  ASSERT_TRUE(eventually([&] { return port.rxCount() == 2; }));
  EXPECT_EQ(port.receiveByte(0), 'b');  // already buffered: no time-out needed
  EXPECT_EQ(port.rxTake(), 'c');
  pty.write("xyz");
  // Clearing earlier could let a late byte in after rxClear and leave the count above 0.
  ASSERT_TRUE(eventually([&] { return port.rxCount() == 3; }));
  port.rxClear();
  EXPECT_EQ(port.rxCount(), 0);
  EXPECT_EQ(port.receiveByte(0), -1);
}

TEST(SerialRing, AFloodFillsTheRingButNeverOverflowsIt) {
  Pty pty;
  SerialPort port;
  ASSERT_EQ(port.openDevice(pty.path()), 1) << port.errorText();
  // Wrap the ring once so the flood lands across its end.
  std::string first(0x2000, '\0');
  // Taking these 0x2000 bytes out again leaves the ring empty with 0x1000 places before its end,
  // so the 0x3000 bytes that follow must wrap.
  for (std::size_t i = 0; i < first.size(); ++i) first[i] = static_cast<char>(i % 251);
  pty.write(first);
  for (std::size_t i = 0; i < first.size(); ++i)
    ASSERT_EQ(port.receiveByte(500), static_cast<std::uint8_t>(first[i])) << i;
  std::string flood(0x5000, '\0');
  // The period 253 does not divide the ring size: byte 0 is 0 but byte 0x3000 is 144, so a surplus
  // byte written over the oldest one would be noticed.
  for (std::size_t i = 0; i < flood.size(); ++i) flood[i] = static_cast<char>(i % 253);
  pty.write(flood.substr(0, 0x3000));
  // The ring must be full before the other 0x2000 bytes are sent, so that they find no room.
  ASSERT_TRUE(eventually([&] { return port.rxCount() == static_cast<int>(RX_RING_SIZE); }));
  pty.write(flood.substr(0x3000));
  // A correct count does not change here, so there is nothing to poll for; the pause gives the
  // reader time to meet the surplus.
  waitHundredths(20);
  EXPECT_EQ(port.rxCount(), static_cast<int>(RX_RING_SIZE));
  // The oldest bytes are kept; those that found the ring full are dropped.
  for (std::size_t i = 0; i < RX_RING_SIZE; ++i)
    ASSERT_EQ(port.rxTake(), static_cast<std::uint8_t>(flood[i])) << i;
  EXPECT_EQ(port.rxCount(), 0);
}

TEST(SerialRing, AVanishedDeviceFailsAtOnceInsteadOfHanging) {
  Pty pty;
  SerialPort port;
  ASSERT_EQ(port.openDevice(pty.path()), 1) << port.errorText();
  pty.closeMaster();
  // The reader thread notices the hang-up, some time after the close, so the flag is polled.
  ASSERT_TRUE(eventually([&] { return port.linkLost(); }));
  // This time-out is five minutes; the receive has to return because the port is lost, not because
  // the time ran out.
  EXPECT_EQ(port.receiveByte(30000), -1);
  // Sends fail, so that no program takes a block for sent.
  EXPECT_EQ(port.sendText("G7"), -1);
  EXPECT_EQ(port.sendByte('U'), -1);
  // A lost port still counts as open until it is closed, hence 1 and not 0.
  EXPECT_EQ(port.closePort(), 1);
}

TEST(SerialRing, APortThatIsNotOpenLetsTheHandshakeFailNormally) {
  SerialPort port;
  SilentLinkUi ui;
  RadioLink link(port, ui);
  std::array<std::uint8_t, RADIO_MEMORY_SIZE> image{};
  // Sends on an unopened port report success, so the link goes on to wait for a reply and ends
  // with no answer instead of a lost port.
  EXPECT_EQ(link.readRadio(image, LINK_VARIANT_15), LINK_NO_ANSWER);
}

TEST(SerialClock, CountsHundredthsAndSleeps) {
  const std::uint32_t begin = nowHundredths();
  waitHundredths(5);
  waitHundredths(0);
  waitHundredths(-3);
  // Only the first sleep adds time. There is no upper limit, since a busy machine may sleep
  // longer.
  EXPECT_GE(static_cast<std::int32_t>(nowHundredths() - begin), 5);
}

// A radio that misbehaves must end every operation within its time-outs.
struct BadRadio {
  // The name also becomes part of the test's name, so it may hold only letters, digits and
  // underscores.
  const char* name;
  std::vector<std::string> args;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadRadio; without it a failure would print the raw bytes of the struct.
void PrintTo(const BadRadio& r, std::ostream* os) { *os << r.name; }

class MisbehavingRadio : public ::testing::TestWithParam<BadRadio> {};

TEST_P(MisbehavingRadio, NeverCrashesHangsOrOverflows) {
  test::SimRadio sim(GetParam().args);
  ASSERT_FALSE(sim.device().empty());
  SerialPort port;
  ASSERT_EQ(port.openDevice(sim.device()), 1) << port.errorText();
  SilentLinkUi ui;
  RadioLink link(port, ui);
  std::array<std::uint8_t, RADIO_MEMORY_SIZE> image{};
  std::array<std::uint8_t, RADIO_MEMORY_SIZE> back{};
  // The three operations share one port and one link, so each later one also has to cope with what
  // the fault left behind. Which result comes depends on the fault and on timing, so every defined
  // outcome is accepted.
  const int read = link.readRadio(image, LINK_VARIANT_15);
  EXPECT_TRUE(read == 512 || read == LINK_NO_ANSWER || read == LINK_WRONG_RADIO ||
              read == LINK_PORT_LOST)
      << read;
  EXPECT_LE(port.rxCount(), static_cast<int>(RX_RING_SIZE));
  link.closeLink();
  const int wrote = link.writeRadio(image, LINK_VARIANT_6);
  EXPECT_TRUE(wrote == 1 || wrote == LINK_NO_ANSWER || wrote == LINK_WRONG_RADIO ||
              wrote == LINK_PORT_LOST)
      << wrote;
  const int verified = link.verifyRadio(image, back, LINK_VARIANT_6);
  EXPECT_TRUE(verified == 0 || verified == 1 || verified == LINK_PORT_LOST) << verified;
  EXPECT_LE(port.rxCount(), static_cast<int>(RX_RING_SIZE));
  link.closeLink();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MisbehavingRadio,
    ::testing::Values(BadRadio{"Garbage", {"--garbage", "--seed", "7"}},
                      BadRadio{"GarbageFlood", {"--garbage", "--flood", "40000", "--seed", "3"}},
                      BadRadio{"Flood", {"--flood", "100000"}},
                      BadRadio{"Silent", {"--silent"}},
                      BadRadio{"VanishWhileReading", {"--vanish-after-sent", "300"}},
                      BadRadio{"VanishWhileWriting", {"--vanish-after-received", "400"}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(SerialVanish, ACablePulledMidReadIsALostLink) {
  // A full read with this variant returns 512, so a radio that goes after 300 bytes cannot
  // complete it, however fast the host is.
  test::SimRadio sim({"--model", "Scan16", "--vanish-after-sent", "300"});
  ASSERT_FALSE(sim.device().empty());
  SerialPort port;
  ASSERT_EQ(port.openDevice(sim.device()), 1) << port.errorText();
  // This listener keeps the failure texts, so the test can show that a lost port raises none.
  struct : LinkUi {
    std::vector<std::string> failures;
    void standby(std::string_view) override {}
    void failure(std::string_view text) override { failures.emplace_back(text); }
  } ui;
  RadioLink link(port, ui);
  std::array<std::uint8_t, RADIO_MEMORY_SIZE> image{};
  // The reply ends part way: the link says the port went and "Read failed." is not shown.
  // (What the radio had sent but the host had not yet taken goes with the device, so how
  // many blocks came depends on the host's pace; any that came is a whole block.)
  EXPECT_EQ(link.readRadio(image, LINK_VARIANT_15), LINK_PORT_LOST);
  EXPECT_TRUE(ui.failures.empty());
  EXPECT_TRUE(port.linkLost());
  // No address is set when the radio went before a whole block came. Otherwise it is a block
  // start: 0, 32, 64 and so on up to 480.
  if (link.lastBlockAddress()) {
    EXPECT_EQ(*link.lastBlockAddress() % 32, 0);
    EXPECT_LT(*link.lastBlockAddress(), 0x200);
  }
  EXPECT_EQ(sim.wait(30), 0);
}

}  // namespace
}  // namespace mrqp
