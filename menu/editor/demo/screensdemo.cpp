// A small program that opens one of the editor's radio-wide screens straight away, for their
// terminal tests. Usage: screensdemo DIR option|tone|text [TYPE PLUS]
// The record is DIR/in.MQP when that file exists, else a New record of radio type TYPE (0, 1
// or 2) and PLUS flag PLUS on band 1. The screen runs as the channel screen's F-key would run
// it; when it ends the record is written to DIR/out.MQP and the screen-side values to
// DIR/values.txt.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "menustate.h"  // before curses: see menustate.h
#include "files.h"
#include "forms.h"
#include "optionscreen.h"
#include "personality.h"
#include "screen.h"
#include "textwindow.h"
#include "tonetable.h"

using namespace mrqp;

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::string dir = argv[1];
  std::string screen = argv[2];
  auto type = static_cast<std::uint16_t>(argc > 3 ? std::atoi(argv[3]) : 2);
  auto plus = static_cast<std::uint8_t>(argc > 4 ? std::atoi(argv[4]) : 1);

  MenuState s;
  installMenuState(&s);
  s.homeDir = homeDir();
  s.helpDir = helpDir();
  if (loadPersonality(dir + "/in.MQP", s.personality) != LoadResult::LOADED)
    s.personality = newPersonality(type, plus, 1);

  if (!startScreen()) return 3;
  s.titleWindow = createWindow(5, SCREEN_COLS, 0, 0);
  s.keyBarWindow = createWindow(3, SCREEN_COLS, 22, 0);
  setKeyBarWindow(s.keyBarWindow);
  eraseScreen();
  showTitle("Change Radio", "L1-B");
  char buf[FIELD_MAX_WIDTH + 1] = {};
  if (screen == "option") radioOptionsKey(buf, KC_F7, nullptr, 0);
  else if (screen == "tone") toneTableKey(buf, KC_F6, nullptr, 0);
  else if (screen == "text") textWindowKey(buf, KC_F4, nullptr, 0);
  eraseScreen();
  updateScreen();
  setKeyBarWindow(nullptr);
  deleteWindow(s.titleWindow);
  deleteWindow(s.keyBarWindow);
  endScreen();

  if (!savePersonality(dir + "/out.MQP", s.personality)) return 4;
  std::FILE* out = std::fopen((dir + "/values.txt").c_str(), "w");
  if (!out) return 4;
  const EditorState& e = s.editor;
  std::fprintf(out, "cct=%d hang=%.2f delay=%d mode=%s priority=%d home=%d\n", e.cctSeconds,
               static_cast<double>(e.hangSeconds), e.aniDelayMs, e.scanModeText,
               e.priorityChannel, e.homeChannel);
  std::fclose(out);
  installMenuState(nullptr);
  return 0;
}
