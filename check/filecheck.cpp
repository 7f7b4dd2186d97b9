/*
 * Runs the record check over a list of paths and gathers the text for both output streams and one
 * exit status, without printing. Each path is loaded into a fresh Personality; a failed load adds
 * a line to err and the loop goes on, otherwise the findings and the summary line go to out.
 */
#include "filecheck.h"

#include "personality.h"
#include "recordcheck.h"

namespace mrqp {

namespace {

std::string counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string fileSummaryLine(const std::string& path, int refusals, int advice) {
  if (refusals == 0 && advice == 0) return path + ": no problems found.\n";
  return path + ": " + counted(refusals, "refusal", "refusals") + ", " +
         counted(advice, "advice", "advice") + ".\n";
}

CheckRun checkFiles(const std::vector<std::string>& paths) {
  CheckRun run;
  for (const std::string& path : paths) {
    Personality p;
    LoadResult loaded = loadPersonality(path, p);
    if (loaded != LoadResult::LOADED) {
      run.err += "mrqpcheck: " + path +
                 (loaded == LoadResult::CANNOT_OPEN ? ": cannot be opened\n"
                                                    : ": not a personality (not 1278 bytes)\n");
      run.status = CHECK_TROUBLE;
      continue;
    }
    const std::vector<Finding> findings = checkRecord(p);
    int refusals = 0;
    for (const Finding& f : findings) {
      run.out += path + ": " + findingLine(f) + "\n";
      if (f.kind == FindingKind::REFUSAL) ++refusals;
    }
    run.out += fileSummaryLine(path, refusals, static_cast<int>(findings.size()) - refusals);
    // Trouble outranks refusal: the status moves to CHECK_REFUSED only from CHECK_ACCEPTED, so a
    // refusal found after an unreadable file leaves it at 2.
    if (refusals > 0 && run.status == CHECK_ACCEPTED) run.status = CHECK_REFUSED;
  }
  return run;
}

}  // namespace mrqp
