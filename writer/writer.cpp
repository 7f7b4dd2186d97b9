#include "writer.h"

#include <cerrno>
#include <ctime>

#include "atomicfile.h"
#include "encoder.h"
#include "files.h"
#include "handlers.h"

namespace mrqp {

namespace {

// The path to use for a personality path: the existing file whose name matches without
// regard to case, or the path as given.
std::string resolvePersonalityPath(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    std::optional<std::string> n = findNameNoCase(".", path);
    return n ? *n : path;
  }
  std::string dir = slash == 0 ? "/" : path.substr(0, slash);
  std::string name = path.substr(slash + 1);
  if (name.empty()) return path;
  std::optional<std::string> n = findNameNoCase(dir, name);
  return n ? joinPath(dir, *n) : path;
}

std::string todayText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return programmingDate(local);
}

void ensurePortOpen(WriterState& s, SerialPort& port, WriterUi& ui) {
  if (port.isOpen()) return;
  if (!port.openPort(s.stored_port)) showPortFailure(port, ui);
}

}  // namespace

void showPortFailure(const SerialPort& port, WriterUi& ui) {
  ui.waitNotice(MSG_COMM_INIT_FAILED, portErrorReason(port.error()));
}

RadioModel identifyRadioModel(WriterState& s, RadioLink& link, SerialPort& port, WriterUi& ui) {
  ensurePortOpen(s, port, ui);
  // A run the user stopped ends without another notice.
  link.setVariantLine(LINK_VARIANT_15);
  if (link.handshake(LINK_VARIANT_15) && link.identifyRadio(LINK_VARIANT_15)) {
    link.queryIdentity(s.identity, LINK_IDENTITY_TIMEOUT);
    if (link.cancelled()) return RadioModel::NoRadio;
    return modelFromVariant15(s.identity[0]);
  }
  if (link.cancelled()) return RadioModel::NoRadio;
  link.setVariantLine(LINK_VARIANT_6);
  link.closeLink();
  link.pause(LINK_CLOSE_PAUSE);
  if (!link.handshake(LINK_VARIANT_6)) {
    if (!link.cancelled()) ui.failure(MSG_CHECK_CONNECTIONS);
    return RadioModel::NoRadio;
  }
  link.queryIdentity(s.identity, LINK_IDENTITY_TIMEOUT);
  if (link.cancelled()) return RadioModel::NoRadio;
  RadioModel model = modelFromVariant6(s.identity[1]);
  if (model == RadioModel::NoRadio) ui.failure(MSG_RADIO_ID_ERROR);
  return model;
}

void queryRadioVersion(WriterState& s, RadioLink& link, SerialPort& port, WriterUi& ui) {
  ui.standby(MSG_READING_ID);
  RadioModel model = identifyRadioModel(s, link, port, ui);
  s.model = model;
  if (model == RadioModel::NoRadio) return;
  ui.failure(versionText(model, s.identity[1]));
}

bool findWriterPersonality(WriterState& s) {
  s.personality_path = resolvePersonalityPath(s.args.personality_path);
  return !s.args.personality_path.empty() && fileExists(s.personality_path);
}

int loadWriterPersonality(WriterState& s, WriterUi& ui) {
  s.run = HandlerRun{};
  s.personality = Personality{};
  if (!findWriterPersonality(s)) return WT_FILE_MISSING;
  // A file that cannot be read, or is not 1278 bytes long, is not programmed: a zero or
  // partial record would go into the radio and then be saved over the file.
  LoadResult loaded = loadPersonality(s.personality_path, s.personality);
  const int err = errno;
  if (loaded != LoadResult::LOADED) {
    s.personality = Personality{};
    if (loaded == LoadResult::CANNOT_OPEN) {
      ui.waitNotice(MSG_CANNOT_READ, fileFailureText(err));
    } else {
      ui.failure(MSG_NOT_PERSONALITY);
    }
    return WT_NOT_ATTEMPTED;
  }
  return WT_PROGRAMMED;
}

void saveWriterPersonality(WriterState& s, WriterUi& ui) {
  if (s.keep_file) return;
  prepareRecordForSave(s.personality, s.run);
  // A file that cannot be written is left as it was, and the user is told why.
  if (savePersonality(s.personality_path, s.personality)) {
    // The log follows the file in the same step: whatever ends the run later (a kill during
    // the read-back), the log holds the hash of the file on disk.
    if (s.on_record_saved) s.on_record_saved();
    return;
  }
  const int err = errno;
  ui.waitNotice(MSG_RECORD_NOT_SAVED, fileFailureText(err));
}

void dumpImage(const WriterState& s, WriterUi& ui) {
  const RadioImage& full = s.run.images.full;
  if (saveFileAtomic(DEBUG_IMAGE_FILE, full.data(), full.size())) return;
  // A file that cannot be created is passed over; a write that runs out of room is told.
  if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG || errno == EIO) {
    ui.consoleWait(MSG_DEBUG_WRITE_FAILURE);
  }
}

namespace {

// The status of a write whose link could not be opened: a radio of the wrong kind, or a
// line that is neither variant, stops before anything is sent, as a failed identification
// does; any other failure happened with the transfer under way.
int refusedWriteStatus(int link_result) {
  return link_result == LINK_WRONG_RADIO || link_result == LINK_BAD_VARIANT ? WT_NOT_ATTEMPTED
                                                                            : WT_TRANSFER_FAILED;
}

// The port went away during the transfer: told at once, with what the radio may now hold.
int lostLinkStatus(WriterState& s, const RadioLink& link, WriterUi& ui) {
  s.link_lost = true;
  s.link_address = link.lastBlockAddress();
  ui.waitNotice(MSG_LINK_LOST,
                link.personalitySent() ? MSG_LINK_LOST_PARTIAL : MSG_LINK_LOST_NOT_WRITTEN);
  return WT_TRANSFER_FAILED;
}

// The read-back after the write: the status of the whole sequence.
int verifyWrite(WriterState& s, RadioLink& link, WriterUi& ui, std::span<const std::uint8_t> image,
                std::span<std::uint8_t> readback, int variant) {
  ui.standby(MSG_VERIFYING);
  const int verified = link.verifyRadio(image, readback, variant);
  if (verified == LINK_PORT_LOST) return lostLinkStatus(s, link, ui);
  if (verified <= 0) {
    ui.failure(MSG_VERIFY_ERROR);
    return WT_TRANSFER_FAILED;
  }
  return WT_PROGRAMMED;
}

}  // namespace

int writeFullImage(WriterState& s, RadioLink& link, WriterUi& ui, int variant) {
  RadioImage& full = s.run.images.full;
  int result = 0;
  if (s.consolidated) {
    // The radio's own bytes at 0x120-0x12F go into the image first, so that the read-back
    // of all 512 bytes compares equal.
    result = link.prepareRadio(full, variant);
    if (result > 0) result = link.writeBlocks(full, variant);
  } else {
    result = link.writeRadio(full, variant);
  }
  // Stopped by the user before the first block: nothing sent and nothing saved.
  if (result == LINK_CANCELLED) return WT_NOT_ATTEMPTED;
  // The record is saved whether or not the transfer went through (restore flag to 0).
  saveWriterPersonality(s, ui);
  if (result == LINK_PORT_LOST) return lostLinkStatus(s, link, ui);
  if (result <= 0) return refusedWriteStatus(result);
  return verifyWrite(s, link, ui, full, s.readback_full, variant);
}

int writeStandardImage(WriterState& s, RadioLink& link, WriterUi& ui) {
  const RadioImage& standard = s.run.images.standard;
  // A Standard radio that was not written leaves the record unsaved.
  const int result = link.writeRadio(standard, LINK_VARIANT_6);
  if (result == LINK_CANCELLED) return WT_NOT_ATTEMPTED;
  if (result == LINK_PORT_LOST) return lostLinkStatus(s, link, ui);
  if (result <= 0) return refusedWriteStatus(result);
  saveWriterPersonality(s, ui);  // restore flag to 1
  return verifyWrite(s, link, ui, standard, s.readback_standard, LINK_VARIANT_6);
}

int programRadio(WriterState& s, RadioModel model, const DispatchCase& c, RadioLink& link,
                 WriterUi& ui) {
  RadioTarget target;
  target.model = model;
  target.capacity = s.consolidated_capacity;
  target.tx_fix_mask = s.args.tx_fix_mask;
  s.run = runHandler(s.personality, c, target);
  dumpImage(s, ui);
  if (s.on_image_built) s.on_image_built();
  switch (s.run.handler->write) {
    case WriteSequence::FULL_15: return writeFullImage(s, link, ui, LINK_VARIANT_15);
    case WriteSequence::FULL_6: return writeFullImage(s, link, ui, LINK_VARIANT_6);
    case WriteSequence::STANDARD: return writeStandardImage(s, link, ui);
  }
  return WT_TRANSFER_FAILED;
}

int programIdentifiedRadio(WriterState& s, RadioModel model, RadioLink& link,
                           SerialPort& /*port*/, WriterUi& ui) {
  if (model == RadioModel::Consolidated) {
    s.consolidated = true;
    s.consolidated_capacity = consolidatedCapacity(s.identity[1]);
  }
  link.closeLink();
  link.pause(LINK_CLOSE_PAUSE);
  if (link.cancelled()) return WT_NOT_ATTEMPTED;
  DispatchDecision d = dispatchRadio(s.personality, model, s.consolidated_capacity, ui);
  // A record whose radio type fits no handler is not programmed at all.
  if (d.status > 0 && d.handler() != 0) return programRadio(s, model, *d.dispatch_case, link, ui);
  return WT_NOT_ATTEMPTED;
}

int runWriter(WriterState& s, RadioLink& link, SerialPort& port, WriterUi& ui) {
  s.run = HandlerRun{};
  s.model = RadioModel::NoRadio;
  s.link_lost = false;
  s.link_address.reset();
  s.cancelled = false;
  int status = WT_NOT_ATTEMPTED;
  if (s.args.id_query) {
    queryRadioVersion(s, link, port, ui);
  } else {
    s.consolidated_capacity = 0;
    int loaded = loadWriterPersonality(s, ui);
    if (loaded == WT_FILE_MISSING) return WT_FILE_MISSING;
    if (loaded == WT_PROGRAMMED) {
      s.today = todayText();
      setLastProgrammed(s.personality, s.today);
      bool go = s.personality.alt_ref_osc == 0 || ui.askStandbyYesNo(MSG_ALT_REF_QUESTION);
      if (go) {
        s.consolidated = false;
        // The stand-by box from the start: the handshakes of an unanswering radio take a while.
        ui.standby(MSG_HANDSHAKE);
        RadioModel model = identifyRadioModel(s, link, port, ui);
        s.model = model;
        if (model != RadioModel::NoRadio) status = programIdentifiedRadio(s, model, link, port, ui);
      }
    }
  }
  link.closeLink();
  link.pause(LINK_CLOSE_PAUSE);  // none after a stop: the run ends at once
  s.cancelled = link.cancelled();
  return status;
}

}  // namespace mrqp
