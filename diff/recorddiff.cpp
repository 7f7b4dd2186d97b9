/*
 * Flattens both records into report fields, pairs them by section, channel and label, and turns
 * each pair whose printed text differs into a change. Since only text is compared, two stored
 * values that print alike count as equal. Fields that one side lacks are found in two passes, one
 * over each record, and a sort then brings the changes into display order. The command line parser
 * stands apart from this: it stops at the first bad word and leaves the rules between options
 * until all words are read.
 */
#include "recorddiff.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <tuple>

namespace mrqp {

namespace {

constexpr const char* NONE = "(none)";
constexpr const char* BLANK = "(blank)";

// RADIO_ALL is not wider than FILES: it adds the programming fields but drops the radio text.
bool inScope(ReportSection s, DiffScope scope) {
  switch (scope) {
    case DiffScope::ALL: return true;
    case DiffScope::FILES: return s != ReportSection::PROGRAMMING;
    case DiffScope::RADIO: return s != ReportSection::PROGRAMMING && s != ReportSection::RADIO_TEXT;
    case DiffScope::RADIO_ALL: return s != ReportSection::RADIO_TEXT;
  }
  return true;
}

using FieldKey = std::tuple<ReportSection, int, std::string>;

// The channel is part of the key because a label such as Rx Frequency recurs on other channels.
FieldKey keyOf(const ReportField& f) { return {f.section, f.channel, f.label}; }

// Channels first, then the sections in the order of ReportSection after CHANNEL.
int groupOrder(ReportSection s) {
  switch (s) {
    case ReportSection::CHANNEL: return 0;
    case ReportSection::RADIO: return 1;
    case ReportSection::RADIO_OPTIONS: return 2;
    case ReportSection::TONE_TABLE: return 3;
    case ReportSection::DIALING: return 4;
    case ReportSection::RADIO_TEXT: return 5;
    case ReportSection::PROGRAMMING: return 6;
  }
  return 7;
}

std::string sectionName(const FieldChange& c) {
  switch (c.section) {
    case ReportSection::CHANNEL: return "channel " + std::to_string(c.channel);
    case ReportSection::RADIO: return "radio";
    case ReportSection::RADIO_OPTIONS: return "radio options";
    case ReportSection::TONE_TABLE: return "tone table";
    case ReportSection::DIALING: return "dialing table";
    case ReportSection::RADIO_TEXT: return "radio text";
    case ReportSection::PROGRAMMING: return "programming";
  }
  return {};
}

// An empty value still belongs to a field that exists, so it reads differently from NONE.
std::string shown(const std::string& v) { return v.empty() ? BLANK : v; }

// A channel that only the larger radio has is worth telling only when it is in use.
bool unusedChannel(const Personality& p, const ReportField& f) {
  // The range test comes before the lookup, where channels 1 to 16 become indexes 0 to 15.
  if (f.section != ReportSection::CHANNEL || f.channel < 1 || f.channel > CHANNEL_COUNT) return false;
  const ChannelEntry& c = p.channels[static_cast<std::size_t>(f.channel - 1)];
  // One frequency is enough to put a channel in use: a receive-only channel has its zero transmit
  // frequency told too.
  return c.tx_mhz == 0.0 && c.rx_mhz == 0.0;
}

}  // namespace

std::vector<FieldChange> diffRecords(const Personality& a, const Personality& b, DiffScope scope) {
  const std::vector<ReportField> fa = reportFields(a);
  const std::vector<ReportField> fb = reportFields(b);
  std::map<FieldKey, const ReportField*> inB;
  // The map points into fb, which must stay unchanged while inB is used.
  for (const ReportField& f : fb) inB[keyOf(f)] = &f;
  std::map<FieldKey, bool> inA;
  std::vector<FieldChange> changes;
  for (const ReportField& f : fa) {
    inA[keyOf(f)] = true;
    if (!inScope(f.section, scope)) continue;
    auto other = inB.find(keyOf(f));
    if (other == inB.end()) {
      if (unusedChannel(a, f)) continue;
      changes.push_back({f.section, f.channel, f.label, shown(f.value), NONE});
    } else if (other->second->value != f.value) {
      changes.push_back({f.section, f.channel, f.label, shown(f.value), shown(other->second->value)});
    }
  }
  // Fields both records have were settled in the first pass, so only those b alone has are left.
  for (const ReportField& f : fb) {
    if (!inScope(f.section, scope) || inA.count(keyOf(f)) != 0 || unusedChannel(b, f)) continue;
    changes.push_back({f.section, f.channel, f.label, NONE, shown(f.value)});
  }
  // The sort must be stable: changes of one section and channel keep the order in which the passes
  // found them. Channel 2 sorts as (0, 2) and so comes before a radio option at rank 2.
  std::stable_sort(changes.begin(), changes.end(), [](const FieldChange& x, const FieldChange& y) {
    return std::make_pair(groupOrder(x.section), x.channel) <
           std::make_pair(groupOrder(y.section), y.channel);
  });
  return changes;
}

std::string changeLine(const FieldChange& c) {
  return sectionName(c) + "  " + c.label + "  " + c.before + " -> " + c.after;
}

std::optional<DiffArgs> parseDiffArgs(const std::vector<std::string>& args, std::string& error) {
  DiffArgs d;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--radio") {
      d.radio = true;
    } else if (a == "--all") {
      d.all = true;
    } else if (a == "--port" || a.rfind("--port=", 0) == 0) {
      std::string value;
      if (a == "--port") {
        if (i + 1 >= args.size()) {
          error = "--port needs 1 or 2";
          return std::nullopt;
        }
        // Stepping i over the value keeps the loop from taking it for a file name.
        value = args[++i];
      } else {
        value = a.substr(7);
      }
      if (value != "1" && value != "2") {
        error = "--port needs 1 or 2, not " + value;
        return std::nullopt;
      }
      d.port = value[0] - '0';
    } else if (a == "--ani") {
      if (i + 1 >= args.size()) {
        error = "--ani needs a unit number";
        return std::nullopt;
      }
      const std::string& value = args[++i];
      int n = 0;
      const char* end = value.data() + value.size();
      auto [p, ec] = std::from_chars(value.data(), end, n);
      // The number must fill the whole word: 10x stops at the x, -3 is negative, and a number too
      // large for int sets ec. Zero passes.
      if (value.empty() || ec != std::errc() || p != end || n < 0) {
        error = "--ani needs a unit number, not " + value;
        return std::nullopt;
      }
      d.ani = n;
    } else if (a.size() > 1 && a[0] == '-') {  // a file named so is given as ./-x
      error = "unknown option " + a;
      return std::nullopt;
    } else {
      files.push_back(a);
    }
  }
  // Checked after the loop so that --port may stand before --radio.
  if (d.port != 0 && !d.radio) {
    error = "--port goes with --radio";
    return std::nullopt;
  }
  if (d.ani && !d.radio) {
    error = "--ani goes with --radio";
    return std::nullopt;
  }
  const std::size_t wanted = d.radio ? 1 : 2;
  if (files.size() != wanted) {
    error = d.radio ? "--radio takes one personality file" : "two personality files are needed";
    return std::nullopt;
  }
  d.first = files[0];
  if (!d.radio) d.second = files[1];
  return d;
}

}  // namespace mrqp
