/*
 * Turns the command line of the simulator into a SimOptions. parseSimOptions() walks the arguments
 * once from left to right, with small lambdas that fetch and check the value of an option, and
 * stops at the first error. The version byte of the radio is worked out only after the loop,
 * because it depends on the model, the capacity and the software version together. The caller gets
 * either filled options or an error text.
 */
#include "simoptions.h"

#include <cerrno>
#include <cstdlib>

namespace mrqp::sim {

namespace {

// Base 0 lets strtol take decimal, 0x hex and octal with a leading 0, so "010" is 8 and "08" is
// refused at its second character. Text left after the number or a value outside min..max gives
// nullopt.
std::optional<long> parseNumber(const std::string& text, long min, long max) {
  if (text.empty()) return std::nullopt;
  // strtol sets errno on overflow but doesn't clear it on success, so an old error would otherwise
  // refuse a good number.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 0);
  if (errno != 0 || end == nullptr || *end != '\0' || value < min || value > max)
    return std::nullopt;
  return value;
}

}  // namespace

// The ranges and defaults named here are plain text; a change in parseSimOptions() has to be
// repeated by hand.
const char* simUsage() {
  return "Usage: mrqpsim [OPTION]...\n"
         "Plays a radio of the MRQ family on a pseudo-terminal. The device path is printed on\n"
         "standard output; put it in MRQP_COM1 (or use --link). Runs until SIGTERM or SIGINT\n"
         "(or --sessions), then saves the memory (--memory-out) and ends.\n"
         "\n"
         "Radio:\n"
         "  --model NAME           Scan16 (default), Consolidated, Standard2, Standard8,\n"
         "                         Plus2 or Plus8\n"
         "  --capacity N           Consolidated channel capacity: 2, 4, 8 or 16 (default 16)\n"
         "  --sw-version N         software version 0..15 (low nibble of the version byte)\n"
         "  --version-byte HH      the whole version byte of the identity reply\n"
         "  --memory FILE          start from this 512-byte memory (default all zero)\n"
         "  --own-bytes HEX        32 hex digits: the radio's own bytes at 0x120-0x12F\n"
         "  --memory-out FILE      save the memory here after each \"G9\" and at the end\n"
         "\n"
         "Device and session:\n"
         "  --link PATH            also create a symbolic link PATH to the device\n"
         "  --pace                 send replies at the real 1200 baud\n"
         "  --log FILE             log the traffic to FILE (\"-\" for standard error)\n"
         "  --sessions N           end after N sessions (a session ends when the program\n"
         "                         that talked to the radio closes the device)\n"
         "  --exit-on-close        the same as --sessions 1\n"
         "\n"
         "Faults:\n"
         "  --silent               answer nothing\n"
         "  --third-u              answer only the third \"U\" after each wake-up\n"
         "  --model-code HH        send this model code in the identity reply\n"
         "  --no-g2                give no reply to \"G2\"\n"
         "  --cut-g7 K             stop the \"G7\" reply after K bytes\n"
         "  --no-final             leave out the closing character of the \"G7\" reply\n"
         "  --garbage              replace every reply character by a random byte\n"
         "  --flood N              send N random bytes after each wake-up\n"
         "  --seed N               seed of the random bytes (default 1)\n"
         "  --vanish-after-sent N  the device vanishes after N characters sent\n"
         "  --vanish-after-received N  ... or after N characters received\n"
         "\n"
         "  --help                 show this text\n";
}

// When an option is repeated, the last one wins. --help only sets a flag, so a bad argument after
// it is still an error.
ParseResult parseSimOptions(const std::vector<std::string>& args) {
  ParseResult result;
  SimOptions options;
  int capacity = 16;
  std::optional<int> sw_version;
  std::optional<std::uint8_t> version_byte;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument whatever it looks like: "--model --pace" reads "--pace" as the model
    // name. Moving i on keeps the loop from seeing the value as an option. The lambdas set
    // result.error themselves, so on false the caller just returns result.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        result.error = "option " + arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // out is written only on success, so a default passed in directly, as for the vanish options,
    // survives a bad value.
    auto number = [&](long min, long max, long& out) {
      std::string text;
      if (!value(text)) return false;
      const auto parsed = parseNumber(text, min, max);
      if (!parsed) {
        result.error = "bad value for " + arg + ": " + text;
        return false;
      }
      out = *parsed;
      return true;
    };
    auto hexByteValue = [&](std::optional<std::uint8_t>& out) {
      std::string text;
      if (!value(text)) return false;
      // The prefix is added when it is absent, so the value is read as hex either way: "15" and
      // "0x15" both give 0x15, not decimal 15.
      const auto parsed = parseNumber(text.rfind("0x", 0) == 0 ? text : "0x" + text, 0, 255);
      if (!parsed) {
        result.error = "bad value for " + arg + ": " + text;
        return false;
      }
      out = static_cast<std::uint8_t>(*parsed);
      return true;
    };
    long n = 0;
    std::string text;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--model") {
      if (!value(text)) return result;
      const SimModel* model = findSimModel(text);
      if (model == nullptr) {
        result.error = "unknown model " + text;
        return result;
      }
      options.config.model = *model;
    } else if (arg == "--capacity") {
      if (!number(2, 16, n)) return result;
      // The range alone would let 3 or 5 through; consolidatedVersion() knows the allowed
      // capacities. The 0 is a dummy version, as only the presence of a result counts.
      if (!consolidatedVersion(static_cast<int>(n), 0)) {
        result.error = "capacity must be 2, 4, 8 or 16";
        return result;
      }
      capacity = static_cast<int>(n);
    } else if (arg == "--sw-version") {
      if (!number(0, 15, n)) return result;
      sw_version = static_cast<int>(n);
    } else if (arg == "--version-byte") {
      if (!hexByteValue(version_byte)) return result;
    } else if (arg == "--model-code") {
      if (!hexByteValue(options.config.faults.model_code)) return result;
    } else if (arg == "--memory") {
      if (!value(options.memory_in)) return result;
    } else if (arg == "--memory-out") {
      if (!value(options.memory_out)) return result;
    } else if (arg == "--own-bytes") {
      if (!value(text)) return result;
      // Both cases are accepted here and the text is stored as typed; 32 digits make the 16 bytes
      // of the kept range.
      if (text.size() != 32 || text.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) {
        result.error = "--own-bytes needs 32 hex digits";
        return result;
      }
      options.own_bytes = text;
    } else if (arg == "--link") {
      if (!value(options.link)) return result;
    } else if (arg == "--log") {
      if (!value(options.log)) return result;
    } else if (arg == "--pace") {
      options.pace = true;
    } else if (arg == "--sessions") {
      if (!number(1, 1000000, n)) return result;
      options.sessions = static_cast<int>(n);
    } else if (arg == "--exit-on-close") {
      // Shares its field with --sessions, so the later of the two counts.
      options.sessions = 1;
    } else if (arg == "--silent") {
      options.config.faults.silent = true;
    } else if (arg == "--third-u") {
      options.config.faults.third_u_only = true;
    } else if (arg == "--cut-g7") {
      // 0 and 512 are both real cuts: the first leaves no reply at all, the second only lacks the
      // closing character.
      if (!number(0, 512, n)) return result;
      options.config.faults.cut_g7 = static_cast<int>(n);
    } else if (arg == "--no-g2") {
      options.config.faults.no_identity = true;
    } else if (arg == "--no-final") {
      options.config.faults.no_final = true;
    } else if (arg == "--garbage") {
      options.config.faults.garbage = true;
    } else if (arg == "--flood") {
      if (!number(0, 10000000, n)) return result;
      options.config.faults.flood = n;
    } else if (arg == "--seed") {
      // 0 is accepted, but RadioSim replaces it with 1.
      if (!number(0, 0xFFFFFFFFL, n)) return result;
      options.config.seed = static_cast<std::uint32_t>(n);
    } else if (arg == "--vanish-after-sent") {
      if (!number(0, 100000000, options.vanish_after_sent)) return result;
    } else if (arg == "--vanish-after-received") {
      if (!number(0, 100000000, options.vanish_after_received)) return result;
    } else {
      result.error = "unknown option " + arg;
      return result;
    }
  }
  // Done after the loop so that the order of the options doesn't matter: --sw-version may stand
  // before --model.
  const SimModel& model = options.config.model;
  // Without --sw-version the low nibble of the model's default version stands.
  const int sw = sw_version.value_or(model.version & 0x0F);
  if (version_byte) {
    // A whole version byte overrides both --capacity and --sw-version.
    options.config.version = *version_byte;
  } else if (model.model_code == 0x53) {
    // The capacity was checked when it was read, or is the default 16, so there is a value to
    // dereference.
    options.config.version = *consolidatedVersion(capacity, sw);
  } else {
    // The other models keep their high nibble and ignore the capacity: Plus8 (0x32) with software
    // version 5 gives 0x35.
    options.config.version = static_cast<std::uint8_t>((model.version & 0xF0) | (sw & 0x0F));
  }
  // The options are set only here, so their presence means that the whole command line was
  // accepted.
  result.options = options;
  return result;
}

}  // namespace mrqp::sim
