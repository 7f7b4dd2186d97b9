/*
 * Reads, writes and verifies a radio's memory over a serial port, with short ASCII commands and
 * data bytes sent as two hex digits. readRadio, prepareRadio and writeRadio first go through
 * openLink, which sets the line, wakes the radio, waits for its answer and checks its model code;
 * verifyRadio skips this and needs a link already open. The waits in receive and pause ask the
 * user for a stop between slices. The flags for a lost port, a stop and a started write are set
 * but not cleared here, so they last as long as the object.
 */
#include "radiolink.h"

#include <cstdio>

namespace mrqp {

namespace {

constexpr int BLOCK_SIZE = 32;
constexpr int BLOCK_COUNT = 16;
constexpr std::uint8_t WAKE_BYTE = 0x00;
constexpr int ATTENTION = 'U';
constexpr int READY = '>';

bool validVariant(int variant) { return variant == LINK_VARIANT_6 || variant == LINK_VARIANT_15; }

}  // namespace

int hexCharValue(int c) {
  // The radio's digits are taken as signed characters, so a time-out (-1) gives -49.
  int value = static_cast<signed char>(static_cast<std::uint8_t>(c)) - 0x30;
  // 'A' (0x41) gives 17, less 7 is 10; '9' gives 9 and is left alone.
  if (value > 9) value -= 7;
  return value;
}

std::uint8_t hexPairToByte(int high, int low) {
  return static_cast<std::uint8_t>(((hexCharValue(high) * 16) + hexCharValue(low)) & 0xFF);
}

std::string hexByte(std::uint8_t byte) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

int RadioLink::setVariantLine(int variant) {
  if (!validVariant(variant)) return 0;
  port_.configureLine(DIVISOR_1200, WORD_LENGTH_8, PARITY_NONE, 0);
  return 1;
}

// A stop is latched: once cancelled_ is set the user is not asked again. After personality_sent_
// the question is no longer put, so a key typed then cannot break off a write or the read-back
// after it.
bool RadioLink::stopped() {
  if (cancelled_) return true;
  if (personality_sent_) return false;
  if (ui_.stopRequested()) cancelled_ = true;
  return cancelled_;
}

int RadioLink::receive(int timeout) {
  int left = timeout;
  for (;;) {
    if (stopped()) return -1;
    // A wait of 200 goes as 40 slices of 5, with stopped() asked before each; once a write has
    // begun the whole time-out is one slice.
    const int slice = personality_sent_ || left < LINK_STOP_SLICE ? left : LINK_STOP_SLICE;
    const int c = port_.receiveByte(slice);
    if (c >= 0) return c;
    left -= slice;
    // The time-out is tested before the port, so a loss during the last slice returns -1 without
    // setting lost_. receivePairs therefore asks port_.lost() again.
    if (left <= 0) return -1;
    if (port_.lost()) {
      lost_ = true;
      return -1;
    }
  }
}

int RadioLink::send(std::string_view text) {
  // The -1 for a stop leaves lost_ alone, so callers look at cancelled_ to tell a stop from a lost
  // port.
  if (cancelled_) return -1;
  const int sent = port_.sendText(text);
  if (sent < 0 || port_.lost()) lost_ = true;
  return sent;
}

void RadioLink::pause(int hundredths) {
  for (int left = hundredths; left > 0;) {
    if (stopped()) return;
    const int slice = personality_sent_ || left < LINK_STOP_SLICE ? left : LINK_STOP_SLICE;
    port_.waitHundredths(slice);
    left -= slice;
  }
}

void RadioLink::wakeUp() {
  // At 300 baud the zero byte holds the line in the space state for 30 ms.
  port_.configureLine(DIVISOR_300, WORD_LENGTH_8, PARITY_NONE, 0);
  if (!cancelled_ && port_.sendByte(WAKE_BYTE) < 0) lost_ = true;
  pause(LINK_WAKE_PAUSE);
  // Reached after a stop too, since pause merely returns early; the "G9" of closeLink then still
  // goes out at 1200 baud.
  port_.configureLine(DIVISOR_1200, WORD_LENGTH_8, PARITY_NONE, 0);
}

int RadioLink::handshake(int /*variant*/) {
  // Drops bytes received earlier, so that an old ">" is not taken for the answer.
  port_.rxClear();
  wakeUp();
  for (int attempt = 0; attempt < LINK_ATTENTION_TRIES; ++attempt) {
    if (stopped()) return 0;
    if (port_.sendByte(static_cast<std::uint8_t>(ATTENTION)) < 0) lost_ = true;
    // Any other character uses up the attempt at once; a silent radio costs three waits of two
    // seconds.
    if (receive(LINK_CHAR_TIMEOUT) == READY) return 1;
  }
  return 0;
}

int RadioLink::queryIdentity(std::span<std::uint8_t, 2> id, int timeout) {
  send("G2");
  for (std::size_t i = 0; i < 2; ++i) {
    const int high = receive(timeout);
    const int low = receive(timeout);
    // Both digits are awaited even after a time-out. Silence makes 0xBF, which is none of the
    // model codes, so identifyRadio turns it down.
    id[i] = hexPairToByte(high, low);
  }
  return 2;
}

int RadioLink::identifyRadio(int variant) {
  std::uint8_t id[2] = {0, 0};
  queryIdentity(id, LINK_IDENTITY_TIMEOUT);
  if (cancelled_) return 0;
  if (variant == LINK_VARIANT_6) return id[0] == MODEL_CODE_STANDARD ? 1 : 0;
  if (variant == LINK_VARIANT_15)
    return id[0] == MODEL_CODE_SCAN16 || id[0] == MODEL_CODE_CONSOLIDATED ? 1 : 0;
  return 0;
}

int RadioLink::receivePairs(std::span<std::uint8_t> out, int base, int timeout,
                            int progress_total) {
  const int total = static_cast<int>(out.size());
  if (progress_total > 0) ui_.progress(0, progress_total);
  for (int i = 0; i < total; ++i) {
    const int high = receive(timeout);
    // A missing high digit skips the wait for the low one, so silence costs one time-out instead
    // of two.
    const int low = high < 0 ? -1 : receive(timeout);
    if (high < 0 || low < 0) {
      // A stop or a lost port is told by the caller, in its own terms.
      if (cancelled_) return LINK_CANCELLED;
      if (lost_ || port_.lost()) {
        lost_ = true;
        return LINK_PORT_LOST;
      }
      ui_.failure(MSG_READ_FAILED);
      return LINK_NO_ANSWER;
    }
    out[static_cast<std::size_t>(i)] = hexPairToByte(high, low);
    // With base 0, i = 31 records block 0 and i = 63 records block 32.
    if ((i + 1) % BLOCK_SIZE == 0) last_block_ = base + i + 1 - BLOCK_SIZE;
    if (progress_total > 0) ui_.progress(i + 1, progress_total);
  }
  // A transfer under 32 bytes never meets the test in the loop and counts as one block: 16 bytes
  // from 0x120 record 0x120.
  if (total > 0 && total < BLOCK_SIZE) last_block_ = base;
  return total;
}

int RadioLink::readMemory(std::span<std::uint8_t> buffer, int timeout) {
  last_block_.reset();
  if (cancelled_) return LINK_CANCELLED;
  if (send("G7") < 0) return cancelled_ ? LINK_CANCELLED : LINK_PORT_LOST;
  // "G7" carries no length; the buffer's size decides how many bytes are awaited.
  const int result = receivePairs(buffer, 0, timeout, static_cast<int>(buffer.size()));
  if (result < 0) return result;
  receive(timeout);  // the radio's closing character; its absence costs only time
  return result;
}

int RadioLink::readBlock(int address, std::span<std::uint8_t> image, int count, int timeout) {
  last_block_.reset();
  // The limits keep count within two hex digits and address within four. The sign tests come
  // before the casts, which would turn a negative value into a huge one.
  if (count < 1 || count > 0xFF || address < 0 || address > 0xFFFF ||
      static_cast<std::size_t>(address) + static_cast<std::size_t>(count) > image.size())
    return LINK_NO_ANSWER;
  if (cancelled_) return LINK_CANCELLED;
  char command[16];
  // 16 bytes from 0x120 become "G4100120".
  std::snprintf(command, sizeof command, "G4%02X%04X", static_cast<unsigned>(count),
                static_cast<unsigned>(address));
  if (send(command) < 0) return cancelled_ ? LINK_CANCELLED : LINK_PORT_LOST;
  return receivePairs(image.subspan(static_cast<std::size_t>(address),
                                    static_cast<std::size_t>(count)),
                      address, timeout, 0);
}

int RadioLink::writeBlocks(std::span<const std::uint8_t, RADIO_MEMORY_SIZE> image, int variant) {
  last_block_.reset();
  if (cancelled_) return LINK_CANCELLED;
  // From the first block on the radio's memory changes: the run is no longer stopped.
  personality_sent_ = true;
  const int total = static_cast<int>(RADIO_MEMORY_SIZE);
  ui_.progress(0, total);
  for (int k = 0; k < BLOCK_COUNT; ++k) {
    int address = BLOCK_SIZE * k;
    int count = BLOCK_SIZE;
    // The radio keeps its own bytes at 0x120-0x12F on variant 15: block 9 goes as its
    // second half alone.
    if (variant == LINK_VARIANT_15 && address == RADIO_KEPT_ADDRESS) {
      // Block 9 starts at 32 * 9 = 0x120; it becomes 16 bytes at 0x130, with the head "G1100130".
      address += LINK_KEPT_SIZE;
      count -= LINK_KEPT_SIZE;
    }
    char head[16];
    std::snprintf(head, sizeof head, "G1%.2X%.4X", static_cast<unsigned>(count),
                  static_cast<unsigned>(address));
    std::string command = head;
    for (int i = 0; i < count; ++i) command += hexByte(image[static_cast<std::size_t>(address + i)]);
    // A port lost in a block ends the write there: the bar stays where it stopped.
    if (send(command) < 0) return LINK_PORT_LOST;
    // Set after the send, so a failed block leaves the address of the one before it.
    last_block_ = address;
    port_.waitHundredths(LINK_BLOCK_PAUSE);
    // Counts whole blocks, not bytes sent, so the bar reaches 512 on variant 15 too.
    ui_.progress(BLOCK_SIZE * (k + 1), total);
    if (port_.lost()) {
      lost_ = true;
      return LINK_PORT_LOST;
    }
  }
  return 1;
}

// Uses port_.sendText directly because send() refuses everything once cancelled_ is set.
void RadioLink::closeLink() {
  // After a stop the radio is still told that the link ends; a lost port takes nothing.
  if (!lost_ && !port_.lost()) port_.sendText("G9");
}

int RadioLink::openLink(int variant, const char* notice) {
  if (!setVariantLine(variant)) return LINK_BAD_VARIANT;
  if (cancelled_) return LINK_CANCELLED;
  ui_.standby(MSG_HANDSHAKE);
  if (!handshake(variant)) {
    // A stop also makes handshake return 0; without this test it would be shown as a connection
    // failure.
    if (cancelled_) return LINK_CANCELLED;
    // A port that went away is told by the caller, as a lost link, not as a silent radio.
    if (linkLost()) return LINK_PORT_LOST;
    ui_.failure(MSG_CHECK_CONNECTIONS);
    return LINK_NO_ANSWER;
  }
  if (!identifyRadio(variant)) {
    if (cancelled_) return LINK_CANCELLED;
    ui_.failure(MSG_WRONG_RADIO);
    return LINK_WRONG_RADIO;
  }
  ui_.standby(notice);
  return 1;
}

int RadioLink::readRadio(std::span<std::uint8_t> image, int variant) {
  const int opened = openLink(variant, MSG_READING);
  if (opened <= 0) return opened;
  return readMemory(image, LINK_CHAR_TIMEOUT);
}

int RadioLink::prepareRadio(std::span<std::uint8_t, RADIO_MEMORY_SIZE> image, int variant) {
  const int opened = openLink(variant, MSG_PREPARING);
  if (opened <= 0) return opened;
  if (variant != LINK_VARIANT_15) return LINK_NO_ANSWER;  // nothing kept on variant 6
  // Fills image[0x120] to image[0x12F] and leaves the rest of the image as it was.
  return readBlock(RADIO_KEPT_ADDRESS, image, LINK_KEPT_SIZE, LINK_CHAR_TIMEOUT);
}

int RadioLink::writeRadio(std::span<const std::uint8_t, RADIO_MEMORY_SIZE> image, int variant) {
  const int opened = openLink(variant, MSG_WRITING);
  if (opened <= 0) return opened;
  return writeBlocks(image, variant);
}

int RadioLink::verifyRadio(std::span<const std::uint8_t> image, std::span<std::uint8_t> scratch,
                           int /*variant*/) {
  if (scratch.size() < image.size()) return 0;
  const auto back = scratch.first(image.size());
  // Bytes that came in during the write would otherwise be read as the first digits of the reply.
  port_.rxClear();
  const int read = readMemory(back, LINK_CHAR_TIMEOUT);
  if (read == LINK_PORT_LOST) return LINK_PORT_LOST;
  if (read <= 0) return 0;
  // On variant 15 the image must already hold the radio's own bytes at 0x120-0x12F, as
  // prepareRadio puts them there: writeBlocks does not send them, yet they are compared.
  for (std::size_t i = 0; i < image.size(); ++i)
    if (image[i] != back[i]) return 0;
  return 1;
}

}  // namespace mrqp
