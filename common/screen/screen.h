#pragma once
// The screen of the suite's full-screen programs: an 80 x 25 PC text screen drawn at the top
// left of the terminal through ncursesw.
//
// Every window is kept off screen and placed on a screen image of 80 x 25 cells, as the PC's
// video memory was: copyToScreen puts a window into the image without touching the terminal,
// updateScreen shows the image, refreshWindow does both. The image survives any resize of the
// terminal. A terminal of 24 rows shows all of it but the bottom row (the hint line); a smaller
// one gets a short notice instead, on which F10, Esc, q and Ctrl-C end the program (with
// status 0, "nothing done" for every screen program of the suite; with changes not saved they
// ask first, see setQuitGuard), and once it is large enough again the whole screen is drawn
// back.
//
// Colours are PC text attributes (foreground in the low nibble, background in the high
// nibble, bit 3 bright). Text is code page 437.

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "keys.h"

namespace mrqp {

// PC text attributes: foreground colour in the low nibble, background in the high nibble,
// PC_BRIGHT added for the bright foreground.
inline constexpr std::uint8_t PC_BLACK = 0;
inline constexpr std::uint8_t PC_BLUE = 1;
inline constexpr std::uint8_t PC_GREEN = 2;
inline constexpr std::uint8_t PC_CYAN = 3;
inline constexpr std::uint8_t PC_RED = 4;
inline constexpr std::uint8_t PC_MAGENTA = 5;
inline constexpr std::uint8_t PC_BROWN = 6;
inline constexpr std::uint8_t PC_GREY = 7;
inline constexpr std::uint8_t PC_BRIGHT = 8;
inline constexpr std::uint8_t PC_YELLOW = PC_BROWN | PC_BRIGHT;

inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_COLS = 80;
// The fewest rows a terminal may have: the bottom row of the screen is then left out.
inline constexpr int SCREEN_MIN_ROWS = 24;

// Starts curses on the terminal (locale, no echo, raw keys, colours when the terminal has
// them). False when the terminal cannot be used; nothing is then drawn. A SIGINT, SIGTERM or SIGHUP
// while the screen is up gives the terminal back before the program dies of it.
bool startScreen();
// Why the last startScreen failed ("TERM is not set", ...); empty after a success.
const std::string& screenStartError();
// Tells on standard error that the program cannot start its screen, and why.
void reportScreenStartError(std::string_view program);
// Ends curses and gives the terminal back as it was. Safe to call twice.
void endScreen();
bool screenActive();

// Hands the terminal to a child program and takes it back afterwards, redrawing the screen.
void leaveScreenForChild();
void returnFromChild();

// True when the terminal shows colours; otherwise the monochrome rule holds.
bool colourMode();
// The attribute that is used for pc: without colours, any background bit gives 0x70
// (reverse video).
std::uint8_t effectiveAttr(std::uint8_t pc, bool colour);

// A window of lines x cols with its top-left corner at screen (top, left); the window must lie
// within the 80 x 25 screen. nullptr when it does not or cannot be made.
WINDOW* createWindow(int lines, int cols, int top, int left);
void deleteWindow(WINDOW* win);
int windowTop(WINDOW* win);
int windowLeft(WINDOW* win);

// Puts the window into the screen image (the terminal shows it at the next updateScreen);
// the terminal cursor will follow the window's cursor.
void copyToScreen(WINDOW* win);
// copyToScreen, then updateScreen.
void refreshWindow(WINDOW* win);
// Shows the screen image on the terminal.
void updateScreen();
// Blanks the whole screen image.
void eraseScreen();

// A copy of the screen image, put back by restore() or at the end of its life. Putting it back
// changes the image only; the terminal follows at the next update.
class SavedScreen {
 public:
  SavedScreen();
  ~SavedScreen();
  SavedScreen(const SavedScreen&) = delete;
  SavedScreen& operator=(const SavedScreen&) = delete;
  bool valid() const { return copy_ != nullptr; }
  void restore();

 private:
  WINDOW* copy_ = nullptr;
};

// The window's current attribute (used by addText and the curses output calls).
void setAttr(WINDOW* win, std::uint8_t pc);
std::uint8_t windowAttr(WINDOW* win);

// Writes CP437 text at (row, col) of the window in attr, cut at the window's right edge.
void putText(WINDOW* win, int row, int col, std::string_view text, std::uint8_t attr);
// Writes CP437 text at the window's cursor in its current attribute, as a terminal would:
// newline, carriage return, tab to the next multiple of 8 and backspace act, the text wraps at
// the right edge and stops at the bottom. False when the text did not fit.
bool addText(WINDOW* win, std::string_view text);
// Writes UTF-8 text (a Linux name in the user's locale) at (row, col) in attr, one cell per
// character, cut at the window's right edge: as the terminal shows it, not through the CP437
// table. A character the terminal cannot show in one cell (a control, a broken byte, a wide
// character, anything beyond ASCII on a terminal without UTF-8) shows as "?".
void putUtf8Text(WINDOW* win, int row, int col, std::string_view text, std::uint8_t attr);
// Writes count blanks at (row, col) in attr.
void putBlanks(WINDOW* win, int row, int col, int count, std::uint8_t attr);
// Writes one CP437 character at (row, col) in attr.
void putChar(WINDOW* win, int row, int col, std::uint8_t ch, std::uint8_t attr);

enum class FrameStyle { Single, Double };
// A frame of height x width cells with its corner at (top, left) of the window.
void drawFrame(WINDOW* win, int top, int left, int height, int width, std::uint8_t attr,
               FrameStyle style);

// The error beep: the terminal bell.
void errorBeep();

enum class CursorShape { Hidden, Underline, Block };
void setCursorShape(CursorShape shape);

// Asked when a quit key is typed at the too-small notice: true while ending the program would
// lose changes its user has not saved. The notice then asks "Changes not saved. Y quits, N
// waits." and only Y ends the program; without a guard, or while it says false, the key ends
// it at once. Returns the guard it replaces.
using QuitGuard = bool (*)();
QuitGuard setQuitGuard(QuitGuard guard);

// Called after the screen has been drawn back following a resize.
using ResizeHook = void (*)();
void setResizeHook(ResizeHook hook);

// Reads one key: a PC key (keys.h), a character beyond ASCII as pkText, or PK_NONE for a key
// the suite does not know. Waits while the terminal is too small. Esc followed within the Esc
// wait (MRQP_ESC_MS, a second by default) by 1..9 or 0 gives F1..F9 or F10, by "!" Shift-F9;
// an escape sequence no table knows is dropped with the bell (keyreader.h). A terminal that
// has gone (end of input, a read error) ends the program as a hang-up does.
int readPcKey();
// As readPcKey, waiting at most hundredths of a second; PK_NONE when no key came.
int readPcKeyTimed(int hundredths);

// A key already typed, without waiting for one: PK_NONE when none. A lone Esc is given as
// soon as no sequence follows it (a tenth of a second), not after the Esc wait: for the waits
// of a program that is busy, where Esc followed by a digit means no more than Esc.
int pollPcKey();

// Sleeps for the given hundredths of a second.
void pauseHundredths(int hundredths);

}  // namespace mrqp
