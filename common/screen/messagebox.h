#pragma once
// The notice and question box of the screen programs: a framed box in the middle of the screen
// with one or two lines of text and a fixed prompt line.

#include <cstdint>
#include <optional>
#include <string_view>

namespace mrqp {

// Kinds of box. Any kind other than these four behaves as MB_STANDBY.
inline constexpr int MB_WAIT = 0;     // "Press enter to continue.", beeps, waits for any key
inline constexpr int MB_STANDBY = 1;  // "Please Stand By.", no beep, does not wait
inline constexpr int MB_CHOICE = 2;   // "Please enter choice.", beeps, does not wait
inline constexpr int MB_YES_NO = 3;   // "Press 'Y' to continue, 'N' to return.", beeps, does not wait

// Shows the box: text (and secondText and thirdText below it when not empty) in attr, the
// kind's prompt. The lines start where the first is centred, or where the longest is when a
// later line would otherwise run into the right frame.
// The screen image is put back afterwards without updating the terminal, so a box that does
// not wait stays visible until the caller's next update. Returns non-zero, or 0 when the box
// could not be made (nothing shown, nothing waited for).
int messageBox(std::uint8_t attr, std::string_view text, int kind,
               std::string_view secondText = {}, std::string_view thirdText = {});

// A Y/N question: the box of the given kind, then keys read until an answer (yesNoAnswer).
// The box stays in the screen image while the answer is awaited, so a resize of the terminal
// draws it again (and keys typed while the terminal is too small to show it are dropped); the
// image is put back once it is answered.
bool askYesNoBox(std::uint8_t attr, std::string_view text, int kind,
                 std::string_view secondText = {});

// The answer a PC key gives to a Y/N question: Y or y yes; N, n, Esc and F10 (Esc 0 too) no,
// the answer that changes nothing; nullopt for any other key, which is ignored.
std::optional<bool> yesNoAnswer(int pcKey);

// A stand-by box that also shows how far a long job has got: a bar and "done of total" under
// the prompt. Call it again as the work moves on; like MB_STANDBY it does not wait and leaves
// the screen image as it was.
int progressBox(std::uint8_t attr, std::string_view text, std::string_view secondText, int done,
                int total);

// The box's text and prompt positions (box columns), for the box at screen row 10, column 10.
// The attribute of every notice and question of the suite (yellow on black).
inline constexpr std::uint8_t MB_ATTR = 14;

inline constexpr int MB_TOP = 10;
inline constexpr int MB_LEFT = 10;
inline constexpr int MB_WIDTH = 61;
inline constexpr int MB_TEXT_WIDTH = 57;  // the widest text line that stays inside the frame
int messageTextColumn(std::string_view text);  // 30 - length / 2
int messagePromptColumn(int kind);
std::string_view messagePrompt(int kind);

}  // namespace mrqp
