#include "reader.h"

#include <cerrno>
#include <optional>

#include "atomicfile.h"
#include "decoder.h"
#include "files.h"

namespace mrqp {

namespace {

// An existing file whose name matches without regard to case is the one the user means.
std::string resolveOutputPath(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return path;
  std::optional<std::string> found = findNameNoCase(dir, name);
  if (!found) return path;
  return slash == std::string::npos ? *found : joinPath(dir, *found);
}

bool saveRaw(ReaderState& s, const RadioImage& image) {
  // A dump that cannot be saved is passed over without a message.
  s.file_written = saveFileAtomic(s.output_path, image.data(), image.size());
  return s.file_written;
}

// Decoding the memory as received (Standard layout for a Standard radio).
void convert(ReaderState& s, ReaderUi& ui) {
  ui.standby(MSG_CONVERTING);
  DecodeReport report =
      personalityFromRead(s.asRead(), s.identity[0], s.identity[1], s.variant15, s.record);
  if (report.tx_tonegate_warning) ui.waitNotice(TX_TG_WARNING_1, TX_TG_WARNING_2);
  cleanTxTonesAtSaving(s.record);
}

// The memory read over the open link; a lost port is told here, in the reader's terms.
bool readWhole(ReaderState& s, RadioLink& link, RadioImage& image, int variant, ReaderUi& ui) {
  const int read = link.readRadio(image, variant);
  if (read == LINK_PORT_LOST) {
    s.link_lost = true;
    s.link_address = link.lastBlockAddress();
    ui.waitNotice(MSG_LINK_LOST, MSG_LINK_LOST_READ);
  }
  return read > 0;
}

bool readVariant15(ReaderState& s, RadioLink& link, ReaderUi& ui) {
  s.record.radio_type = RT_SCAN;
  link.queryIdentity(s.identity, LINK_IDENTITY_TIMEOUT);
  if (link.cancelled()) return false;
  s.consolidated = s.identity[0] == MODEL_CODE_CONSOLIDATED;
  link.closeLink();
  link.pause(LINK_CLOSE_PAUSE);
  if (!readWhole(s, link, s.full, LINK_VARIANT_15, ui)) return false;
  s.variant15 = true;
  return true;
}

bool readVariant6(ReaderState& s, RadioLink& link, ReaderUi& ui) {
  s.record.radio_type = RT_TWO_CHANNEL;
  link.setVariantLine(LINK_VARIANT_6);
  link.closeLink();
  link.pause(LINK_CLOSE_PAUSE);
  if (!link.handshake(LINK_VARIANT_6)) {
    if (!link.cancelled()) ui.failure(MSG_CHECK_CONNECTIONS);
    return false;
  }
  link.queryIdentity(s.identity, LINK_IDENTITY_TIMEOUT);
  if (link.cancelled()) return false;
  link.closeLink();
  link.pause(LINK_CLOSE_PAUSE);
  const bool plus = s.identity[1] >= 0x20;
  RadioImage& image = plus ? s.full : s.standard;
  if (!readWhole(s, link, image, LINK_VARIANT_6, ui)) return false;
  s.variant15 = false;
  s.standard_layout = !plus;
  // A raw dump says nothing of PLUS: only a decoded Plus radio is marked read as PLUS.
  if (!s.args.raw_dump) s.plus_read = plus;
  return true;
}

}  // namespace

bool readRadioMemory(ReaderState& s, RadioLink& link, LinkPort& /*port*/, ReaderUi& ui) {
  s.consolidated = false;
  s.link_lost = false;
  s.link_address.reset();
  s.plus_read = false;
  s.full.fill(0);
  s.standard.fill(0);
  s.record = Personality{};
  s.memory_read = false;
  s.variant15 = false;
  s.standard_layout = false;
  link.setVariantLine(LINK_VARIANT_15);
  ui.standby(MSG_HANDSHAKE);
  if (link.handshake(LINK_VARIANT_15) && link.identifyRadio(LINK_VARIANT_15)) {
    s.memory_read = readVariant15(s, link, ui);
  } else if (!link.cancelled()) {
    s.memory_read = readVariant6(s, link, ui);
  }
  s.cancelled = link.cancelled();
  if (s.memory_read && !s.args.raw_dump) convert(s, ui);
  return s.memory_read;
}

void closeReaderLink(RadioLink& link, LinkPort& /*port*/) {
  link.pause(50);  // none after a stop: the run ends at once
  link.closeLink();
}

int runReader(ReaderState& s, RadioLink& link, LinkPort& port, ReaderUi& ui) {
  s.file_written = false;
  s.cancelled = false;
  s.output_path = resolveOutputPath(s.args.output_name);

  bool go = true;
  if (!s.output_path.empty() && fileExists(s.output_path)) go = ui.askOverwrite(MSG_FILE_EXISTS);
  if (go && s.output_path.empty()) {
    // Nothing to write to: the save would fail after the whole read.
    ui.waitNotice(MSG_COULD_NOT_SAVE, {});
    go = false;
  }
  if (go && nameTooLong(s.output_path)) {
    // No file of that name can be made: told before the radio is read.
    ui.waitNotice(MSG_COULD_NOT_SAVE, fileFailureText(ENAMETOOLONG));
    go = false;
  }
  if (go && readRadioMemory(s, link, port, ui)) {
    if (s.on_memory_read) s.on_memory_read();
    if (s.args.raw_dump) {
      saveRaw(s, s.asRead());
    } else {
      s.file_written = savePersonality(s.output_path, s.record);
      if (!s.file_written) ui.waitNotice(MSG_COULD_NOT_SAVE, fileFailureText(errno));
    }
  }
  closeReaderLink(link, port);
  if (s.link_lost) return RD_LINK_LOST;
  return s.file_written ? RD_FILE_WRITTEN : RD_NOTHING_WRITTEN;
}

}  // namespace mrqp
