/*
 * Holds the pointer to the run's state and moves settings and loaded personalities into it. Both
 * ways in replace setup and then call refreshSetupDisplay, so the display texts follow the
 * choices.
 */
#include "menustate.h"

#include "editorstart.h"
#include "title.h"

namespace mrqp {

namespace {
MenuState* installed = nullptr;
}  // namespace

MenuState& menuState() {
  static MenuState fallback;  // used only by code run before the entry point installs one
  return installed ? *installed : fallback;
}

// Only the pointer is kept: the state must outlive its use, and null brings the fallback back.
void installMenuState(MenuState* s) { installed = s; }

void showTitle(std::string_view screenName, std::string_view level) {
  drawTitle(menuState().titleWindow, screenName, level);
}

bool takeStartupSettings(MenuState& s, const std::optional<Settings>& fromFile) {
  Settings in = fromFile ? *fromFile : Settings{};
  s.setup = choicesFromSettings(in);
  s.comPort = normalisedComPort(in.com_port);
  s.currentExt = std::string(fieldText(in.extension));
  refreshSetupDisplay(s);
  return !fromFile.has_value();
}

Settings currentSettings(const MenuState& s) {
  return settingsToWrite(s.setup, s.currentExt, s.comPort);
}

void refreshSetupDisplay(MenuState& s) {
  // Must come before setupDisplay, which reads this value; it also changes what currentSettings
  // later writes.
  if (s.setup.radio_type != RT_TWO_CHANNEL) s.setup.plus_installed = 1;
  s.display = setupDisplay(s.setup);
}

void takeLoadedPersonality(MenuState& s) {
  s.channelInUse = channelsInUse(s.personality);
  s.setup = choicesFromPersonality(s.personality);
  refreshSetupDisplay(s);
}

}  // namespace mrqp
