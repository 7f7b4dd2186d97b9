#pragma once
// The program-wide state of the menu: one instance for the whole run.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "directory.h"
#include "editorstate.h"
#include "personality.h"
#include "recordcheck.h"
#include "setup.h"

// The curses window type, without curses itself.
struct _win_st;
typedef struct _win_st WINDOW;

namespace mrqp {

struct MenuState {
  std::string homeDir;       // folder of the program; the radio programs are started from here
  std::string helpDir;       // help texts
  std::string currentDir;    // personality files are listed, opened and written here
  std::string dirEntryText;  // start text of the Change Directory field
  std::string currentExt = "MQP";
  std::int16_t comPort = 1;  // 1 or 2
  SetupChoices setup;        // radio size, PLUS and band for a New personality
  SetupDisplay display;      // texts and limits derived from setup
  Personality personality;
  std::string currentName;
  bool isNewPersonality = true;
  std::array<bool, CHANNEL_COUNT> channelInUse{};
  std::string txTgOverride = std::string(CHANNEL_COUNT, 'F');
  EditorState editor;        // the editor's screen rows and screen-side values
  // The refusal whose screen the editor opens next, with the cursor on its field (a save
  // refused for it); taken by the screen that shows the field.
  std::optional<Finding> openAt;
  bool utilityMode = false;
  DirectoryPage page;
  WINDOW* titleWindow = nullptr;   // 5 lines at row 0
  WINDOW* keyBarWindow = nullptr;  // 3 lines at row 22
};

// The one state of the run. Form callbacks are plain functions, so they reach it here; the
// program's entry point installs it before any form runs.
MenuState& menuState();
void installMenuState(MenuState* s);

// The title of the screen being entered or returned to.
void showTitle(std::string_view screenName, std::string_view level);

// Takes over a settings record read at start-up, or the defaults when there was none
// (extension "MQP", 2-channel radio, PLUS on, COM port 1, band 1). Returns true when the
// settings file must be written at once because it was missing.
bool takeStartupSettings(MenuState& s, const std::optional<Settings>& fromFile);

// The settings record the current choices make.
Settings currentSettings(const MenuState& s);

// Refreshes the derived set-up texts and limits.
void refreshSetupDisplay(MenuState& s);

// After loading a personality: its channels in use and its radio as the set-up choices.
void takeLoadedPersonality(MenuState& s);

}  // namespace mrqp
