// Why the serial port could not be opened is on the radio programs' screen, under
// "Failed to initialize Comm Port.", before the link's own messages.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "radiotestutil.h"

namespace mrqp::test {
namespace {

const char* const COMM_FAILED = "Failed to initialize Comm Port.";
const char* const CHECK = "Error - Check Connections. Recycle power on radio.";

class PortReasonTest : public RadioProgramTest {
 protected:
  // The programs' runs of one case: the reader once, the writer (which tries the port again
  // before the identification) twice.
  void expectReason(const std::string& reason, const std::string& shell_setup = "") {
    {
      SCOPED_TRACE("mrqprd");
      auto t = runProgram("mrqprd", {"TRUCK.MQP"}, 1, shell_setup);
      expectScreen(*t, reason);
      respond(*t, COMM_FAILED);
      respond(*t, CHECK);
      EXPECT_EQ(exitStatus(*t), 0) << t->capture().dump();
    }
    {
      SCOPED_TRACE("mrqpwt");
      auto t = runProgram("mrqpwt", {"FLEET.MQP", "TXTGSW_FIX", "FFFFFFFFFFFFFFFF"}, 1,
                          shell_setup);
      for (int i = 0; i < 2; ++i) {
        expectScreen(*t, reason);
        respond(*t, COMM_FAILED);
      }
      respond(*t, CHECK);
      EXPECT_EQ(exitStatus(*t), 0) << t->capture().dump();
    }
  }
};

TEST_F(PortReasonTest, BusyDevice) {
  startRadio({"--model", "Plus8"});
  ASSERT_TRUE(savePersonality(path("FLEET.MQP"), recordWithOneChannel(1, 1)));
  // Another program has the cable: it holds the device's lock.
  int fd = ::open(sim->device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  expectReason("The device is in use by another program.");
  ::close(fd);
}

TEST_F(PortReasonTest, MissingDevice) {
  ASSERT_TRUE(savePersonality(path("FLEET.MQP"), recordWithOneChannel(1, 1)));
  expectReason("There is no such serial device.");
}

// The device is made unreadable. The superuser may open it anyway, so as root the programs
// run as the unprivileged user "nobody" (with setpriv) for this case.
TEST_F(PortReasonTest, DeviceWithoutPermission) {
  startRadio({"--model", "Plus8"});
  ASSERT_TRUE(savePersonality(path("FLEET.MQP"), recordWithOneChannel(1, 1)));
  ASSERT_EQ(::chmod(sim->device().c_str(), 0), 0);
  std::string setup;
  if (::geteuid() == 0) {
    if (::access("/usr/bin/setpriv", X_OK) != 0)
      GTEST_SKIP() << "running as root without setpriv: permissions do not bind";
    // The unprivileged user may enter the folder and read the personality.
    ASSERT_EQ(::chmod(dir->path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(path("FLEET.MQP").c_str(), 0644), 0);
    // The unprivileged user cannot write the folder's fleet log: it is off for these runs.
    setup = "export MRQP_LOG=off; exec /usr/bin/setpriv --reuid=65534 --regid=65534 "
            "--clear-groups \"$0\" \"$@\"";
  }
  expectReason("No permission: join the dialout group.", setup);
}

}  // namespace
}  // namespace mrqp::test
