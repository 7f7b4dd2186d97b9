#include "dispatch.h"

namespace mrqp {

bool homeCheck(const Personality& p, int limit, WriterPrompts& ui) {
  if (p.home_enabled != 0 && p.home_channel > limit) {
    ui.notice(TEXT_HOME_INVALID);
    return false;
  }
  return true;
}

bool priorityCheck(const Personality& p, int limit, WriterPrompts& ui) {
  if (p.scan_prog_mode == 1 && p.priority1_channel > limit) {
    ui.notice(TEXT_PRIORITY_INVALID);
    return false;
  }
  return true;
}

bool confirmScanWarning(const Personality&, WriterPrompts& ui) {
  return ui.askYesNo(TEXT_SCAN_WARNING, "");
}

bool confirmTwoActiveNoScan(const Personality& p, WriterPrompts& ui) {
  return ui.askYesNo(TEXT_TWO_ACTIVE, TEXT_NO_SCAN) && homeCheck(p, 1, ui);
}

bool confirmTwoActive(const Personality& p, WriterPrompts& ui) {
  return ui.askYesNo(TEXT_TWO_ACTIVE, "") && homeCheck(p, 1, ui);
}

bool confirmEightActive(const Personality& p, WriterPrompts& ui) {
  return ui.askYesNo(TEXT_EIGHT_ACTIVE, "") && homeCheck(p, 7, ui) && priorityCheck(p, 7, ui);
}

bool confirmTwoAvailable(const Personality&, WriterPrompts& ui) {
  return ui.askYesNo(TEXT_TWO_AVAILABLE, "");
}

bool confirmPlusDisabled(const Personality& p, WriterPrompts& ui) {
  return ui.askYesNo(TEXT_PLUS_DISABLED, "") && homeCheck(p, 1, ui);
}

namespace {

constexpr DispatchDecision STOP{0, 0, 0, false};

DispatchDecision run(int handler, int n) { return DispatchDecision{1, handler, n, false}; }

// Every question was answered, but no handler fits the record's radio type.
constexpr DispatchDecision NO_HANDLER{1, 0, 0, false};

DispatchDecision dispatchScan16(const Personality& p, WriterPrompts& ui) {
  bool plus = p.plus_installed != 0;
  if (p.radio_type == RT_SCAN && plus) return run(1, 16);
  if (!confirmScanWarning(p, ui)) return STOP;
  if (p.radio_type == RT_TWO_CHANNEL) return plus ? run(3, 2) : run(2, 2);
  if (p.radio_type == RT_EIGHT_CHANNEL) return plus ? run(5, 8) : run(4, 8);
  return NO_HANDLER;
}

DispatchDecision dispatchStandard2(const Personality& p, WriterPrompts& ui) {
  bool plus = p.plus_installed != 0;
  switch (p.radio_type) {
    case RT_TWO_CHANNEL:
      if (!plus) return run(6, 2);
      if (!confirmPlusDisabled(p, ui)) return STOP;
      return run(7, 2);
    case RT_SCAN:
      if (!confirmTwoActiveNoScan(p, ui) || !confirmPlusDisabled(p, ui)) return STOP;
      return run(10, 2);
    case RT_EIGHT_CHANNEL:
      if (!confirmTwoActive(p, ui)) return STOP;
      if (plus && !confirmPlusDisabled(p, ui)) return STOP;
      return plus ? run(9, 2) : run(8, 2);
    default:
      if (!confirmTwoActive(p, ui)) return STOP;
      if (plus && !confirmPlusDisabled(p, ui)) return STOP;
      return NO_HANDLER;
  }
}

DispatchDecision dispatchStandard8(const Personality& p, WriterPrompts& ui) {
  bool plus = p.plus_installed != 0;
  switch (p.radio_type) {
    case RT_EIGHT_CHANNEL:
      if (!plus) return run(13, 8);
      if (!confirmPlusDisabled(p, ui)) return STOP;
      return run(14, 8);
    case RT_SCAN:
      if (!confirmEightActive(p, ui) || !confirmPlusDisabled(p, ui)) return STOP;
      return run(15, 8);
    case RT_TWO_CHANNEL:
      if (!confirmTwoAvailable(p, ui)) return STOP;
      if (plus && !confirmPlusDisabled(p, ui)) return STOP;
      return plus ? run(12, 2) : run(11, 2);
    default:
      if (plus && !confirmPlusDisabled(p, ui)) return STOP;
      return NO_HANDLER;
  }
}

DispatchDecision dispatchPlus2(const Personality& p, WriterPrompts& ui) {
  bool plus = p.plus_installed != 0;
  switch (p.radio_type) {
    case RT_TWO_CHANNEL: return plus ? run(17, 2) : run(16, 2);
    case RT_SCAN:
      if (!confirmTwoActiveNoScan(p, ui)) return STOP;
      return run(20, 2);
    case RT_EIGHT_CHANNEL:
      if (!confirmTwoActive(p, ui)) return STOP;
      return plus ? run(19, 2) : run(18, 2);
    default: return NO_HANDLER;
  }
}

DispatchDecision dispatchPlus8(const Personality& p, WriterPrompts& ui) {
  bool plus = p.plus_installed != 0;
  switch (p.radio_type) {
    case RT_EIGHT_CHANNEL: return plus ? run(24, 8) : run(23, 8);
    case RT_SCAN:
      if (!confirmEightActive(p, ui)) return STOP;
      return run(25, 8);
    case RT_TWO_CHANNEL:
      if (!confirmTwoAvailable(p, ui)) return STOP;
      return plus ? run(22, 2) : run(21, 2);
    default: return NO_HANDLER;
  }
}

DispatchDecision dispatchConsolidated(const Personality& p, int c, WriterPrompts& ui) {
  bool plus = p.plus_installed != 0;
  switch (p.radio_type) {
    case RT_TWO_CHANNEL:
      if (!plus && !confirmPlusDisabled(p, ui)) return STOP;
      break;
    case RT_EIGHT_CHANNEL:
      if (!plus && !confirmPlusDisabled(p, ui)) return STOP;
      if (c == 2 && !confirmTwoActive(p, ui)) return STOP;
      break;
    case RT_SCAN:
      if (c == 2 && !confirmTwoActiveNoScan(p, ui)) return STOP;
      if (c == 8 && !confirmEightActive(p, ui)) return STOP;
      break;
    default: break;
  }
  return DispatchDecision{1, 1, c, !plus};
}

}  // namespace

DispatchDecision dispatchRadio(const Personality& p, RadioModel model, int capacity,
                               WriterPrompts& ui) {
  switch (model) {
    case RadioModel::Scan16: return dispatchScan16(p, ui);
    case RadioModel::Standard2: return dispatchStandard2(p, ui);
    case RadioModel::Standard8: return dispatchStandard8(p, ui);
    case RadioModel::Plus2: return dispatchPlus2(p, ui);
    case RadioModel::Plus8: return dispatchPlus8(p, ui);
    case RadioModel::Consolidated: return dispatchConsolidated(p, capacity, ui);
    case RadioModel::NoRadio: break;
  }
  return STOP;
}

}  // namespace mrqp
