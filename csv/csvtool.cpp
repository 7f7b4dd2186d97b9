/*
 * Command line front end that turns a personality file into a CSV channel table and back.
 * runCsvTool picks the command from the first argument, and runExport or runImport parses the
 * rest, does the work and returns the exit status. An import fills a ChannelEntrySession, either
 * from an existing personality or from a new setup, applies the CSV rows to it and encodes the
 * result only if the import was accepted. Output files go through saveFileAtomic. Findings and the
 * summary go to out, failures of usage or files to err.
 */
#include "csvtool.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "atomicfile.h"
#include "channeltable.h"
#include "files.h"
#include "personality.h"
#include "setup.h"

namespace mrqp {

// The band ranges are spelled out here and again in runImport's message, while bandOf compares
// with bandRangeText; a change to the bands has to reach all three.
const char* const CSV_USAGE =
    "usage: mrqpcsv export FILE.MQP [-o OUT.csv]\n"
    "       mrqpcsv import IN.csv --into FILE.MQP [--extended]\n"
    "       mrqpcsv import IN.csv --new OUT.MQP [--size 2|16] [--plus yes|no]\n"
    "               [--band 136-153|150-174|403-440|440-470|470-512] [--extended] [--force]\n";

namespace {

// A channel table is a few kilobytes; anything far larger is not one.
constexpr std::size_t CSV_SIZE_LIMIT = 4u << 20;

// Returns the exit status, so a caller can report and leave in one statement.
int usageError(std::ostream& err, const std::string& message) {
  err << "mrqpcsv: " << message << "\n" << CSV_USAGE << "Try 'mrqpcsv --help' for more.\n";
  return CSV_EXIT_USAGE;
}

// Apart from a wrong length, the reason is taken from errno, which is why callers clear it before
// loadPersonality: an older failure would be named otherwise.
std::string loadFailure(LoadResult r, const std::string& path) {
  if (r == LoadResult::WRONG_LENGTH) return path + ": not a personality (a personality file is 1278 bytes)";
  return path + ": cannot be read: " + fileFailureText(errno, path);
}

std::optional<std::string> readText(const std::string& path, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in || dirExists(path)) {
    why = fileFailureText(errno ? errno : EISDIR, path);
    return std::nullopt;
  }
  std::string text;
  char buf[65536];
  // The last, partly filled read sets the fail state but still has bytes in gcount, so the second
  // condition keeps them. The size is checked after each block, so an oversized file is given up
  // at most one buffer past the limit; exactly 4 MiB still passes.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    text.append(buf, static_cast<std::size_t>(in.gcount()));
    if (text.size() > CSV_SIZE_LIMIT) {
      why = "larger than a channel table can be (4 MiB)";
      return std::nullopt;
    }
  }
  if (in.bad()) {
    why = "read error";
    return std::nullopt;
  }
  return text;
}

// Parsing starts at 1 because args[0] is the command itself. A lone "-" is taken as a file name,
// and a repeated -o replaces the earlier one.
int runExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> input, output;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-o" || a == "--output") {
      if (i + 1 >= args.size()) return usageError(err, a + " needs a file name");
      output = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return usageError(err, "unknown option " + a);
    } else if (input) {
      return usageError(err, "one personality file only: " + a);
    } else {
      input = a;
    }
  }
  if (!input) return usageError(err, "export needs a personality file");
  Personality p;
  errno = 0;
  LoadResult r = loadPersonality(*input, p);
  if (r != LoadResult::LOADED) {
    err << "mrqpcsv: " << loadFailure(r, *input) << "\n";
    return CSV_EXIT_REFUSED;
  }
  std::string csv = exportChannelTable(p);
  if (!output) {
    out << csv;
    // Flushed before the stream is tested, so that a write failure still held back by buffering
    // reaches the exit status.
    out.flush();
    return out ? CSV_EXIT_DONE : CSV_EXIT_REFUSED;
  }
  errno = 0;
  if (!saveFileAtomic(*output, csv)) {
    err << "mrqpcsv: " << *output << ": cannot be written: " << fileFailureText(errno) << "\n";
    return CSV_EXIT_REFUSED;
  }
  return CSV_EXIT_DONE;
}

// Gives the index of the band whose range, with its blanks removed, equals text: "150 - 174"
// becomes "150-174". The match is exact, so blanks in the argument make it fail.
std::optional<std::uint16_t> bandOf(const std::string& text) {
  for (std::uint16_t b = 0; b < BAND_COUNT; ++b) {
    std::string range(bandRangeText(b));  // "150 - 174"
    std::string compact;
    for (char c : range)
      if (c != ' ') compact += c;
    if (compact == text) return b;
  }
  return std::nullopt;
}

int runImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> input, into, fresh, size, plus, band;
  bool extended = false, force = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and steps i past it. When there is none, i
    // stays put.
    auto value = [&](std::optional<std::string>& slot) -> bool {
      if (i + 1 >= args.size()) return false;
      slot = args[++i];
      return true;
    };
    if (a == "--into" || a == "--new" || a == "--size" || a == "--plus" || a == "--band") {
      std::optional<std::string>& slot =
          a == "--into" ? into : a == "--new" ? fresh : a == "--size" ? size : a == "--plus" ? plus : band;
      if (!value(slot)) return usageError(err, a + " needs a value");
    } else if (a == "--extended") {
      extended = true;
    } else if (a == "--force") {
      force = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return usageError(err, "unknown option " + a);
    } else if (input) {
      return usageError(err, "one CSV file only: " + a);
    } else {
      input = a;
    }
  }
  if (!input) return usageError(err, "import needs a CSV file");
  // Equal means both or neither were given; exactly one target is required.
  if (into.has_value() == fresh.has_value()) return usageError(err, "import needs either --into FILE or --new FILE");
  if (into && (size || plus || band || force))
    return usageError(err, "--size, --plus, --band and --force go with --new only");

  ChannelEntrySession session;
  const std::string target = into ? *into : *fresh;
  if (into) {
    Personality p;
    errno = 0;
    LoadResult r = loadPersonality(*into, p);
    if (r != LoadResult::LOADED) {
      err << "mrqpcsv: " << loadFailure(r, *into) << "\n";
      return CSV_EXIT_REFUSED;
    }
    startOpenedEntry(session, p);
  } else {
    // Choices not made on the command line come from the stored settings, or from default Settings
    // when there is no file or it does not load.
    std::optional<Settings> stored = fileExists(SETTINGS_FILE) ? loadSettings() : std::nullopt;
    SetupChoices setup = choicesFromSettings(stored ? *stored : Settings{});
    if (size) {
      // Size 2 keeps the stored plus choice, while 16 sets it to 1.
      if (*size == "2") setup = {RT_TWO_CHANNEL, setup.plus_installed, setup.band};
      else if (*size == "16") setup = {RT_SCAN, 1, setup.band};
      else return usageError(err, "--size is 2 or 16, not " + *size);
    }
    // Applied after --size so that an explicit answer wins: "--size 16 --plus no" ends with
    // plus_installed 0. plusRefused therefore judges the final combination, below.
    if (plus) {
      if (*plus == "yes") setup.plus_installed = 1;
      else if (*plus == "no") setup.plus_installed = 0;
      else return usageError(err, "--plus is yes or no, not " + *plus);
    }
    if (band) {
      std::optional<std::uint16_t> b = bandOf(*band);
      if (!b) return usageError(err, "--band is 136-153, 150-174, 403-440, 440-470 or 470-512, not " + *band);
      setup.band = *b;
    }
    if (plusRefused(setup)) {
      err << "mrqpcsv: " << PLUS_REFUSED_MESSAGE << "\n";
      return CSV_EXIT_USAGE;
    }
    // Checked before the CSV is read, so an existing target stops the run at once.
    if (!force && (fileExists(*fresh) || dirExists(*fresh))) {
      err << "mrqpcsv: " << *fresh << " exists; --force replaces it\n";
      return CSV_EXIT_REFUSED;
    }
    startNewEntry(session, setup);
  }

  std::string why;
  std::optional<std::string> text = readText(*input, why);
  if (!text) {
    err << "mrqpcsv: " << *input << ": cannot be read: " << why << "\n";
    return CSV_EXIT_REFUSED;
  }

  ImportResult result = importChannelTable(*text, session, extended);
  for (const ImportFinding& f : result.findings) {
    out << *input << ":";
    if (f.line > 0) out << f.line << ":";
    out << (f.error ? " error: " : " warning: ");
    if (!f.column.empty()) out << f.column << ": ";
    out << f.message << "\n";
  }
  // A rejected import counts as zero channels, whatever its rows held, because nothing of it is
  // written.
  const int imported = result.accepted ? result.rows - result.refused : 0;
  // The summary line is left open here; its ending depends on whether the target gets written.
  out << *input << ": " << imported << (imported == 1 ? " channel" : " channels") << " imported, "
      << result.warned << " warned, " << result.refused << " refused";
  if (!result.accepted) {
    out << "; " << target << " not written\n";
    return CSV_EXIT_REFUSED;
  }
  // Reached only by an accepted import, so a refused one leaves the target file as it was.
  PersonalityBytes bytes = encodePersonality(session.p);
  errno = 0;
  if (!saveFileAtomic(target, bytes.data(), bytes.size())) {
    out << "; " << target << " not written\n";
    err << "mrqpcsv: " << target << ": cannot be written: " << fileFailureText(errno) << "\n";
    return CSV_EXIT_REFUSED;
  }
  out << "\n";
  return CSV_EXIT_DONE;
}

}  // namespace

int runCsvTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return usageError(err, "export or import?");
  if (args[0] == "export") return runExport(args, out, err);
  if (args[0] == "import") return runImport(args, out, err);
  return usageError(err, "unknown command " + args[0]);
}

}  // namespace mrqp
