#pragma once
// What the fleet log keeps of a writer's run: the questions and notices the run showed
// (through a WriterUi that passes everything on and takes note), and the run's record filled
// from the writer's state and its exit status.

#include <string>
#include <string_view>
#include <vector>

#include "runrecord.h"
#include "writer.h"

namespace mrqp {

// Passes everything to the screen's WriterUi and keeps the questions with their answers and
// the failure notices shown.
class RecordingWriterUi final : public WriterUi {
 public:
  explicit RecordingWriterUi(WriterUi& inner) : inner_(inner) {}

  void standby(std::string_view text) override { inner_.standby(text); }
  void failure(std::string_view text) override;
  void progress(int done, int total) override { inner_.progress(done, total); }
  bool askYesNo(std::string_view text, std::string_view second_text) override;
  void notice(std::string_view text) override;
  void waitNotice(std::string_view text, std::string_view second_text) override;
  bool askStandbyYesNo(std::string_view text) override;
  void consoleWait(std::string_view text) override { inner_.consoleWait(text); }
  bool stopRequested() override { return inner_.stopRequested(); }

  const std::vector<Question>& questions() const { return questions_; }
  bool shown(std::string_view text) const;
  // Forgets what was seen (a new run of the same program).
  void clear();

 private:
  WriterUi& inner_;
  std::vector<Question> questions_;
  std::vector<std::string> notices_;
};

// The record's radio, file, image and questions from the writer's state (as far as the run
// got). The file is logged under its name from the command line when one was given, its
// hashes taken of the file programmed. The file's SHA-256 before the run is taken the first time: the writer saves the
// record only after its image is built, which is when this is first called.
void fillWriterRecord(const WriterState& s, const RecordingWriterUi& seen, RunRecord& r);

// How the run ended, from what it showed and its exit status.
RunOutcome writerRunOutcome(const WriterState& s, const RecordingWriterUi& seen, int status);

}  // namespace mrqp
