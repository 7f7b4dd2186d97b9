#pragma once
// What the fleet log keeps of a reader's run: the overwrite question and the failure
// notices (through a ReaderUi that passes everything on and takes note), and the run's
// record filled from the reader's state and its exit status.

#include <string>
#include <string_view>
#include <vector>

#include "reader.h"
#include "runrecord.h"

namespace mrqp {

class RecordingReaderUi final : public ReaderUi {
 public:
  explicit RecordingReaderUi(ReaderUi& inner) : inner_(inner) {}

  void standby(std::string_view text) override { inner_.standby(text); }
  void failure(std::string_view text) override;
  void progress(int done, int total) override { inner_.progress(done, total); }
  bool askOverwrite(std::string_view text) override;
  void waitNotice(std::string_view text, std::string_view second_text) override;
  bool stopRequested() override { return inner_.stopRequested(); }

  const std::vector<Question>& questions() const { return questions_; }
  bool shown(std::string_view text) const;

 private:
  ReaderUi& inner_;
  std::vector<Question> questions_;
  std::vector<std::string> notices_;
};

// The record's radio, file, image and question from the reader's state. The file's SHA-256
// before the run is taken the first time (before the file is written).
void fillReaderRecord(const ReaderState& s, const RecordingReaderUi& seen, RunRecord& r);

// How the run ended, from what it showed and its exit status.
RunOutcome readerRunOutcome(const ReaderState& s, const RecordingReaderUi& seen, int status);

}  // namespace mrqp
