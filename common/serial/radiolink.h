#pragma once
// The conversation with the radio's programming interface: 1200 baud 8N1 ASCII, a 300-baud
// wake-up pulse, "U"/">" attention, "G2" identity, "G7" whole-memory read, "G4" block read,
// "G1" block write and "G9" close. Bytes travel as pairs of upper-case hexadecimal digits;
// nothing is acknowledged, so a write is trusted only after reading it back.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "serialport.h"

namespace mrqp {

inline constexpr std::size_t RADIO_MEMORY_SIZE = 512;

// Protocol dialects.
enum LinkVariant : int {
  LINK_VARIANT_6 = 6,    // 2- and 8-channel Standard and Plus radios (model code 0x2C)
  LINK_VARIANT_15 = 15,  // 16 Channel Scan (0x37) and Consolidated (0x53) radios
};

// Model codes of the identity reply.
inline constexpr std::uint8_t MODEL_CODE_STANDARD = 0x2C;  // Standard and Plus, variant 6
inline constexpr std::uint8_t MODEL_CODE_SCAN16 = 0x37;
inline constexpr std::uint8_t MODEL_CODE_CONSOLIDATED = 0x53;

// Negative results; every caller treats a result <= 0 as failure.
inline constexpr int LINK_BAD_VARIANT = -1;  // neither 6 nor 15; nothing was sent
inline constexpr int LINK_WRONG_RADIO = -2;  // the radio is not of the expected kind
inline constexpr int LINK_NO_ANSWER = -3;    // no answer, or a read failure
inline constexpr int LINK_PORT_LOST = -4;    // the port went away (a cable pulled)
inline constexpr int LINK_CANCELLED = -5;    // the user stopped the run; nothing more was sent

// Time-outs and pauses, hundredths of a second.
inline constexpr int LINK_CHAR_TIMEOUT = 200;     // per character of a reply, and per "U"
inline constexpr int LINK_IDENTITY_TIMEOUT = 40;  // per character of the "G2" reply
inline constexpr int LINK_WAKE_PAUSE = 50;        // after the 300-baud wake-up byte
inline constexpr int LINK_BLOCK_PAUSE = 2;        // after each "G1" block
inline constexpr int LINK_CLOSE_PAUSE = 75;       // callers wait this long after "G9"
inline constexpr int LINK_ATTENTION_TRIES = 3;
// While the user may still stop a run, the link's waits are cut into slices this long and
// the user is asked between them, so that a stop acts within a fraction of a second.
inline constexpr int LINK_STOP_SLICE = 5;

// The radio's own bytes, never written over variant 15.
inline constexpr int RADIO_KEPT_ADDRESS = 0x120;
inline constexpr int LINK_KEPT_SIZE = 16;

// The link's notices.
inline constexpr const char* MSG_HANDSHAKE = "Beginning radio handshake sequence.";
inline constexpr const char* MSG_CHECK_CONNECTIONS =
    "Error - Check Connections. Recycle power on radio.";
inline constexpr const char* MSG_WRONG_RADIO = "Incorrect radio type.";
inline constexpr const char* MSG_READ_FAILED = "Read failed. Check Connection.";
inline constexpr const char* MSG_READING = "Reading radio personality.";
inline constexpr const char* MSG_PREPARING = "Preparing radio personality.";
inline constexpr const char* MSG_WRITING = "Writing radio personality.";
inline constexpr const char* MSG_LINK_LOST = "The link to the radio was lost.";
// The second line after a lost write or verification, and after a lost read.
inline constexpr const char* MSG_LINK_LOST_PARTIAL = "The radio may hold a partial personality.";
inline constexpr const char* MSG_LINK_LOST_READ = "Check the cable, then read the radio again.";

// How the link talks to the user; the radio programs give it their message boxes.
class LinkUi {
 public:
  virtual ~LinkUi() = default;
  // A stand-by notice (MB_STANDBY): shown, no key awaited.
  virtual void standby(std::string_view text) = 0;
  // A failure notice (MB_WAIT, attribute 14): shown until the user presses a key.
  virtual void failure(std::string_view text) = 0;
  // Progress of a long transfer: done of total bytes (total 512 for a whole memory), called
  // as the data moves; first with done 0, last with done == total on success.
  virtual void progress(int done, int total) {
    (void)done;
    (void)total;
  }
  // Asked during the link's waits until the first byte of a personality is sent: true when
  // the user asked to stop the run (the screen programs: Esc, F10 or Ctrl-C typed).
  virtual bool stopRequested() { return false; }
};

// A LinkUi that shows nothing (tests, tools).
class SilentLinkUi : public LinkUi {
 public:
  void standby(std::string_view) override {}
  void failure(std::string_view) override {}
};

// The value of one received hex character: (signed char) c - 0x30, less 7 more when above 9.
// The time-out result -1 gives -49, so two missing characters make the byte 0xBF.
int hexCharValue(int c);
// ((high value << 4) + low value) truncated to 8 bits.
std::uint8_t hexPairToByte(int high, int low);
// Two upper-case hex digits.
std::string hexByte(std::uint8_t byte);

class RadioLink {
 public:
  RadioLink(LinkPort& port, LinkUi& ui) : port_(port), ui_(ui) {}

  // Building blocks.
  int setVariantLine(int variant);  // 1, or 0 for a code other than 6 and 15
  void wakeUp();
  int handshake(int variant);  // 1 = ">" came back, 0 = no answer to three "U"
  // Sends "G2" and stores model code and version byte in id; always 2.
  int queryIdentity(std::span<std::uint8_t, 2> id, int timeout);
  int identifyRadio(int variant);  // 1 = model code fits the variant
  // "G7": buffer.size() bytes; the size, or LINK_NO_ANSWER after a missing character.
  int readMemory(std::span<std::uint8_t> buffer, int timeout);
  // "G4": count bytes from address into image[address + i]; count, or LINK_NO_ANSWER
  // (also when the block does not fit in image or count is not 1..255, nothing sent).
  int readBlock(int address, std::span<std::uint8_t> image, int count, int timeout);
  // "G1": 16 blocks of 32 bytes; over variant 15 block 9 is sent as 0x130-0x13F only. 1, or
  // LINK_PORT_LOST as soon as the port is lost (the blocks after it are not sent).
  int writeBlocks(std::span<const std::uint8_t, RADIO_MEMORY_SIZE> image, int variant);
  void closeLink();  // "G9" (also after a stop; never on a lost port)
  // A pause of the link (after "G9", say) in which the user may still stop the run.
  void pause(int hundredths);

  // The reads (readMemory, readBlock) end with LINK_PORT_LOST when the port is lost, and every
  // operation with LINK_CANCELLED once the user has stopped the run; neither shows a notice.
  bool linkLost() const { return lost_ || port_.lost(); }
  bool cancelled() const { return cancelled_; }
  // True once the first "G1" block was about to go: from then on the run is not stopped.
  bool personalitySent() const { return personality_sent_; }
  // The address of the last block sent whole by the last write (16 blocks of 32 bytes), or
  // received whole by the last read ("G7" in blocks of 32 bytes, "G4" as its one block);
  // none when not one block went or came.
  std::optional<int> lastBlockAddress() const { return last_block_; }

  // Top-level operations: open the link (variant line, handshake, identification), then
  // read or write. Results as the constants above.
  int readRadio(std::span<std::uint8_t> image, int variant);
  int prepareRadio(std::span<std::uint8_t, RADIO_MEMORY_SIZE> image, int variant);
  int writeRadio(std::span<const std::uint8_t, RADIO_MEMORY_SIZE> image, int variant);
  // Reads the memory back into scratch over the open link and compares it with image
  // (image.size() bytes; scratch must be as large): 1 identical, 0 read failure or
  // difference, LINK_PORT_LOST when the port was lost during the read-back.
  int verifyRadio(std::span<const std::uint8_t> image, std::span<std::uint8_t> scratch,
                  int variant);

 private:
  int openLink(int variant, const char* notice);
  int receivePairs(std::span<std::uint8_t> out, int base, int timeout, int progress_total);
  // One character, or -1 after the time-out, on a lost port or after a stop.
  int receive(int timeout);
  int send(std::string_view text);
  // Asks the user while a stop is still possible; true once stopped.
  bool stopped();

  LinkPort& port_;
  LinkUi& ui_;
  bool lost_ = false;
  bool cancelled_ = false;
  bool personality_sent_ = false;
  std::optional<int> last_block_;
};

}  // namespace mrqp
