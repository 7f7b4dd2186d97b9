/*
 * Turns the values of a run record into the words they are written as and back, and settles a
 * run's final outcome. Each enumeration has one table that serves both directions, so a word is
 * changed in a single place. An unknown value gives an empty text and an unknown word gives
 * nullopt. The outcome functions weigh a program's exit status against the outcome noted during
 * the run.
 */
#include "runrecord.h"

#include <array>
#include <utility>

namespace mrqp {

namespace {

constexpr std::array<std::pair<RunOperation, std::string_view>, 3> OPERATIONS = {{
    {RunOperation::PROGRAM, "program"},
    {RunOperation::READ, "read"},
    {RunOperation::IDENTIFY, "identify"},
}};

constexpr std::array<std::pair<RunRole, std::string_view>, 5> ROLES = {{
    {RunRole::PROGRAM, "program"},
    {RunRole::READ, "read"},
    {RunRole::IDENTIFY, "identify"},
    {RunRole::BACKUP, "backup"},
    {RunRole::COMPARE, "compare"},
}};

// The size must equal the number of rows. A larger one compiles, but the spare entries have an
// empty text, and outcomeFromText would then accept an empty string.
constexpr std::array<std::pair<RunOutcome, std::string_view>, 17> OUTCOMES = {{
    {RunOutcome::INTERRUPTED, "interrupted"},
    {RunOutcome::VERIFIED, "verified"},
    {RunOutcome::READ, "read"},
    {RunOutcome::IDENTIFIED, "identified"},
    {RunOutcome::VERIFY_FAILED, "verify failed"},
    {RunOutcome::TRANSFER_FAILED, "transfer failed"},
    {RunOutcome::NO_RADIO, "no radio"},
    {RunOutcome::WRONG_MODEL, "wrong model"},
    {RunOutcome::CANCELLED, "cancelled"},
    {RunOutcome::FILE_MISSING, "file missing"},
    {RunOutcome::NOT_PERSONALITY, "not a personality"},
    {RunOutcome::NOT_SAVED, "not saved"},
    {RunOutcome::LINK_LOST, "link lost"},
    {RunOutcome::SKIPPED, "skipped"},
    {RunOutcome::NOT_REACHED, "not reached"},
    {RunOutcome::SAME, "same"},
    {RunOutcome::DIFFERENT, "different"},
}};

constexpr std::array<std::pair<RadioModel, std::string_view>, 6> MODELS = {{
    {RadioModel::Scan16, "Scan16"},
    {RadioModel::Standard2, "Standard2"},
    {RadioModel::Standard8, "Standard8"},
    {RadioModel::Plus2, "Plus2"},
    {RadioModel::Plus8, "Plus8"},
    {RadioModel::Consolidated, "Consolidated"},
}};

constexpr std::string_view QUESTION_YES = " = Y";
constexpr std::string_view QUESTION_NO = " = N";

}  // namespace

// The view points at a string literal and stays valid for the whole program.
std::string_view operationText(RunOperation op) {
  for (const auto& [o, text] : OPERATIONS)
    if (o == op) return text;
  return {};
}

std::optional<RunOperation> operationFromText(std::string_view text) {
  for (const auto& [o, t] : OPERATIONS)
    if (t == text) return o;
  return std::nullopt;
}

std::string_view outcomeText(RunOutcome outcome) {
  for (const auto& [o, text] : OUTCOMES)
    if (o == outcome) return text;
  return {};
}

std::optional<RunOutcome> outcomeFromText(std::string_view text) {
  for (const auto& [o, t] : OUTCOMES)
    if (t == text) return o;
  return std::nullopt;
}

std::string_view roleText(RunRole role) {
  for (const auto& [r, text] : ROLES)
    if (r == role) return text;
  return {};
}

std::optional<RunRole> roleFromText(std::string_view text) {
  for (const auto& [r, t] : ROLES)
    if (t == text) return r;
  return std::nullopt;
}

// A value outside the enumeration also ends as PROGRAM.
RunRole defaultRole(RunOperation op) {
  switch (op) {
    case RunOperation::READ: return RunRole::READ;
    case RunOperation::IDENTIFY: return RunRole::IDENTIFY;
    case RunOperation::PROGRAM: break;
  }
  return RunRole::PROGRAM;
}

// A comparison succeeds when it was completed, so DIFFERENT counts as well as SAME.
bool outcomeSucceeded(RunOutcome outcome) {
  return outcome == RunOutcome::VERIFIED || outcome == RunOutcome::READ ||
         outcome == RunOutcome::IDENTIFIED || outcome == RunOutcome::SAME ||
         outcome == RunOutcome::DIFFERENT;
}

std::string_view modelName(RadioModel model) {
  for (const auto& [m, text] : MODELS)
    if (m == model) return text;
  return {};
}

// Yes to A and no to B gives "A = Y", a newline, "B = N". The texts themselves must hold no
// newline, as questionsFromText splits there.
std::string questionsText(const std::vector<Question>& questions) {
  std::string text;
  for (const Question& q : questions) {
    if (!text.empty()) text += '\n';
    text += q.text;
    text += q.answer ? QUESTION_YES : QUESTION_NO;
  }
  return text;
}

std::vector<Question> questionsFromText(std::string_view text) {
  std::vector<Question> out;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The test for npos is needed: npos + 1 wraps to 0, so the last line would be read again
    // without end.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    Question q;
    if (line.ends_with(QUESTION_YES)) {
      q.answer = true;
      line.remove_suffix(QUESTION_YES.size());
    } else if (line.ends_with(QUESTION_NO)) {
      line.remove_suffix(QUESTION_NO.size());
    }
    // A line with neither ending is kept whole, with the answer at its default.
    q.text = line;
    out.push_back(std::move(q));
  }
  return out;
}

// Only the common length is compared: {1, 2} and {1, 2, 3} give nullopt.
std::optional<int> firstDifference(const std::vector<std::uint8_t>& a,
                                   const std::vector<std::uint8_t>& b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<int>(i);
  return std::nullopt;
}

// Code 0 means none.
std::optional<int> aniOf(std::uint16_t ani_code) {
  if (ani_code == 0) return std::nullopt;
  return static_cast<int>(ani_code);
}

// Status 1 and 2 decide alone. Otherwise told stands unless the status contradicts it:
// VERIFY_FAILED stays with status 3 but becomes CANCELLED with status 0.
RunOutcome writerOutcome(int status, RunOutcome told) {
  switch (status) {
    case 1: return RunOutcome::VERIFIED;
    case 2: return RunOutcome::FILE_MISSING;
    case 3:
      // A run that stopped before the transfer and still ended with 3 keeps its reason.
      if (told == RunOutcome::VERIFIED || told == RunOutcome::INTERRUPTED)
        return RunOutcome::TRANSFER_FAILED;
      return told;
    default:
      if (told == RunOutcome::VERIFIED || told == RunOutcome::VERIFY_FAILED ||
          told == RunOutcome::TRANSFER_FAILED || told == RunOutcome::INTERRUPTED)
        return RunOutcome::CANCELLED;
      return told;
  }
}

RunOutcome readerOutcome(int status, RunOutcome told) {
  if (status == 1) return RunOutcome::READ;
  // Without status 1, a read that was noted as done, or never got past INTERRUPTED, has left no
  // saved file.
  if (told == RunOutcome::READ || told == RunOutcome::INTERRUPTED) return RunOutcome::NOT_SAVED;
  return told;
}

}  // namespace mrqp
