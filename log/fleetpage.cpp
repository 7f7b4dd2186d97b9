/*
 * Builds the fleet page as one string of HTML with its style and chart inside. fleetPage goes
 * through the verdicts twice, first for the table of states and then for a section per unit, and
 * takes each unit's runs from the history at the same index. The chart draws day counts that
 * runsPerDay has made beforehand from those histories. Names and logged text pass through
 * htmlText, which leans on utf8Length to tell characters from stray bytes; numbers and state words
 * go in directly.
 */
#include "fleetpage.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <set>

#include "logtext.h"

namespace mrqp {

namespace {

// The length of the valid UTF-8 sequence at text[i]; 0 when the byte there starts none.
std::size_t utf8Length(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  std::size_t n = 0;
  std::uint32_t cp = 0;
  // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms, so the check
  // at the end needs no case for n == 2. Lead bytes above 0xF4 would pass U+10FFFF.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  // Must come before the loop, which would otherwise read past the end of a sequence that is cut
  // short.
  if (i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits: C3 A9 starts as 0x03 and becomes (0x03 << 6) | 0x29 =
    // 0xE9.
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
  if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return n;
}

std::string hexByte(unsigned char c) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", c);
  return hex;
}

std::string optionalNumber(const std::optional<int>& v) { return v ? std::to_string(*v) : ""; }

// A day as YYYY-MM-DD, days after (or before, when negative) the given one.
std::string dayOffset(const std::string& day, int offset) {
  std::tm t{};
  if (std::sscanf(day.c_str(), "%4d-%2d-%2d", &t.tm_year, &t.tm_mon, &t.tm_mday) != 3) return {};
  t.tm_year -= 1900;
  t.tm_mon -= 1;
  t.tm_hour = 12;
  std::time_t at = timegm(&t) + static_cast<std::time_t>(offset) * 86400;
  std::tm out{};
  gmtime_r(&at, &out);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &out);
  return text;
}

// The state words from unitStateText serve as class names in the page, so a changed word needs its
// rule changed here too. Keep out url() and @import, since the page must load nothing from
// elsewhere.
constexpr const char* STYLE = R"(
body { font-family: sans-serif; margin: 1.5em; color: #111; background: #fff; }
h1 { font-size: 1.4em; margin-bottom: 0.2em; }
h2 { font-size: 1.15em; margin-top: 1.5em; }
h3 { font-size: 1em; margin: 1em 0 0.3em; }
table { border-collapse: collapse; margin: 0.3em 0 1em; }
th, td { border: 1px solid #888; padding: 2px 8px; text-align: left; font-size: 0.9em; }
th { background: #eee; }
code { font-size: 0.85em; }
.state { font-weight: bold; }
.current { background: #b9e6b9; }
.stale { background: #ffe08a; }
.failed { background: #f3a5a5; }
.never { background: #e2e2e2; }
.counts span { padding: 1px 6px; margin-right: 0.4em; border: 1px solid #888; }
.bar-ok { fill: #5a9c5a; }
.bar-failed { fill: #c43c3c; }
.legend { font-size: 0.85em; }
@media print {
  body { margin: 0; font-size: 10pt; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  section.unit { break-inside: avoid; }
  h2 { break-after: avoid; }
}
)";

// The word is both class and text and is not escaped, so it has to stay a single plain word.
std::string stateCell(UnitState state) {
  const std::string word(unitStateText(state));
  return "<td class=\"state " + word + "\">" + word + "</td>";
}

// Draws one bar per day, the failed part at the foot and the rest on top of it, scaled so that the
// busiest day is HEIGHT high. Thirty days give a width of 30 + 14 * 30 + 10 = 460.
std::string chart(const std::vector<DayCount>& days) {
  constexpr int BAR = 14;
  constexpr int HEIGHT = 100;
  constexpr int LEFT = 30;
  constexpr int BOTTOM = 20;
  // Starts at 1 so that a window without runs does not divide by zero below.
  int most = 1;
  for (const DayCount& d : days) most = std::max(most, d.runs);
  const int width = LEFT + BAR * static_cast<int>(days.size()) + 10;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                    "\" height=\"" + std::to_string(HEIGHT + BOTTOM + 10) +
                    "\" role=\"img\" aria-label=\"runs per day\">\n";
  svg += "<line x1=\"" + std::to_string(LEFT) + "\" y1=\"" + std::to_string(HEIGHT + 5) +
         "\" x2=\"" + std::to_string(width - 5) + "\" y2=\"" + std::to_string(HEIGHT + 5) +
         "\" stroke=\"#000\"/>\n";
  svg += "<text x=\"0\" y=\"15\" font-size=\"10\">" + std::to_string(most) + "</text>\n";
  for (std::size_t i = 0; i < days.size(); ++i) {
    const DayCount& d = days[i];
    const int x = LEFT + BAR * static_cast<int>(i) + 2;
    // With most at 8, a day of 4 runs and 1 failure gives total 50 and failed 12: the upper bar
    // runs from y 55 for 38, the failed one from y 93 for 12, and both end at the axis at y 105.
    // This needs failed to be no more than runs.
    const int total = d.runs * HEIGHT / most;
    const int failed = d.failed * HEIGHT / most;
    const std::string title = "<title>" + htmlText(d.day) + ": " + std::to_string(d.runs) +
                              " runs, " + std::to_string(d.failed) + " failed</title>";
    if (total > failed) {
      svg += "<rect class=\"bar-ok\" x=\"" + std::to_string(x) + "\" y=\"" +
             std::to_string(HEIGHT + 5 - total) + "\" width=\"" + std::to_string(BAR - 4) +
             "\" height=\"" + std::to_string(total - failed) + "\">" + title + "</rect>\n";
    }
    if (failed > 0) {
      // Failures hatched as well as coloured, so that they show in black and white.
      svg += "<rect class=\"bar-failed\" x=\"" + std::to_string(x) + "\" y=\"" +
             std::to_string(HEIGHT + 5 - failed) + "\" width=\"" + std::to_string(BAR - 4) +
             "\" height=\"" + std::to_string(failed) + "\" stroke=\"#000\" stroke-width=\"1\"" +
             " stroke-dasharray=\"2 2\">" + title + "</rect>\n";
    }
    // Labels every fifth day and the last, without the year: "2027-01-04" shows as "01-04".
    if (i % 5 == 0 || i + 1 == days.size()) {
      svg += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(HEIGHT + BOTTOM) +
             "\" font-size=\"9\">" + htmlText(d.day.size() >= 10 ? d.day.substr(5) : d.day) +
             "</text>\n";
    }
  }
  svg += "</svg>\n";
  return svg;
}

std::string roleName(const RunRecord& r) { return std::string(roleText(r.role)); }

}  // namespace

std::string htmlText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t n = utf8Length(text, i);
    // A bad byte is written as hex and only that one is skipped, so a good character right after
    // it is still found: in "caf\xE9.MQP" the dot and the rest stay as they are.
    if (n == 0) {
      out += hexByte(c);
      ++i;
      continue;
    }
    if (n == 1) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        // Doubled so that a name holding the four characters \xE9 reads differently from one
        // holding the byte E9.
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
          if (c < 0x20 || c == 0x7F) {
            out += hexByte(c);
          } else {
            out += static_cast<char>(c);
          }
      }
    } else {
      // utf8Length has checked the whole sequence, so it is copied unchanged.
      out.append(text.substr(i, n));
    }
    i += n;
  }
  return out;
}

std::vector<DayCount> runsPerDay(const std::vector<std::vector<RunRecord>>& histories,
                                 const std::string& today, int days) {
  std::vector<DayCount> out;
  if (days <= 0) return out;
  // Each day gets an entry even without runs, so that quiet days keep their place in the chart.
  // For 30 days the offsets go from -29 to 0.
  for (int i = days - 1; i >= 0; --i) {
    DayCount d;
    d.day = dayOffset(today, -i);
    out.push_back(d);
  }
  // All entries come from the same today, so when it does not parse they are all empty and looking
  // at the first is enough.
  if (out.front().day.empty()) return {};
  std::set<std::int64_t> counted;
  for (const auto& runs : histories) {
    for (const RunRecord& r : runs) {
      // insert both asks and records: a run id seen in an earlier history fails it and is passed
      // over.
      if (r.started.size() < 10 || !counted.insert(r.id).second) continue;
      const std::string day = r.started.substr(0, 10);
      auto it =
          std::find_if(out.begin(), out.end(), [&](const DayCount& d) { return d.day == day; });
      // Runs from outside the window match no entry and are left out.
      if (it == out.end()) continue;
      ++it->runs;
      // A Skip or a unit a Quit left is the technician's choice, not a failed run.
      const bool left = r.outcome == RunOutcome::SKIPPED || r.outcome == RunOutcome::NOT_REACHED;
      // A failed run has already been counted in runs, which keeps failed within runs as the chart
      // requires.
      if (!outcomeSucceeded(r.outcome) && !left) ++it->failed;
    }
  }
  return out;
}

// Puts the page together from top to bottom. It reads no log and no clock: the time, hash, days
// and histories must be filled in by the caller, with histories in the order of the verdicts.
std::string fleetPage(const FleetPageData& data) {
  const FleetCounts counts = countStates(data.verdicts);
  std::string h;
  h += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  h += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  h += "<title>Fleet state: " + htmlText(data.master) + "</title>\n";
  h += "<style>" + std::string(STYLE) + "</style>\n</head>\n<body>\n";
  h += "<h1>Fleet state: <span id=\"master\">" + htmlText(data.master) + "</span></h1>\n";
  h += "<p>SHA-256 of the master: <code id=\"master-sha\">" +
       htmlText(data.master_sha.empty() ? "(the file cannot be read)" : data.master_sha) +
       "</code><br>\nReport made <span id=\"generated\">" + htmlText(data.generated) +
       "</span> (UTC)</p>\n";
  h += "<p class=\"counts\" id=\"counts\">" + std::to_string(data.verdicts.size()) +
       (data.verdicts.size() == 1 ? " unit: " : " units: ");
  const std::pair<UnitState, int> parts[] = {{UnitState::CURRENT, counts.current},
                                             {UnitState::STALE, counts.stale},
                                             {UnitState::FAILED, counts.failed},
                                             {UnitState::NEVER, counts.never}};
  for (const auto& [state, n] : parts) {
    const std::string word(unitStateText(state));
    h += "<span class=\"" + word + "\" id=\"count-" + word + "\">" + std::to_string(n) + " " +
         word + "</span>";
  }
  h += "</p>\n";
  h += "<h2>Units</h2>\n<table id=\"units\">\n<thead><tr><th>Unit</th><th>State</th>"
       "<th>Time (UTC)</th><th>Run</th><th>Reason</th></tr></thead>\n<tbody>\n";
  for (const UnitVerdict& v : data.verdicts) {
    // A verdict without a run leaves the time and run cells empty, so each row still has its five
    // cells.
    h += "<tr data-unit=\"" + std::to_string(v.unit) + "\"><td>" + std::to_string(v.unit) +
         "</td>" + stateCell(v.state) + "<td>" + htmlText(v.run ? v.run->started : "") +
         "</td><td>" + (v.run ? std::to_string(v.run->id) : "") + "</td><td>" +
         htmlText(v.reason) + "</td></tr>\n";
  }
  h += "</tbody>\n</table>\n";
  h += "<h2>Runs per day, the last " + std::to_string(data.days.size()) + " days</h2>\n";
  h += chart(data.days);
  h += "<p class=\"legend\"><span class=\"current\">&#9632; runs that went through</span> "
       "<span class=\"failed\">&#9632; failed runs (dashed outline)</span></p>\n";
  h += "<h2>History of each unit, newest first</h2>\n";
  for (std::size_t i = 0; i < data.verdicts.size(); ++i) {
    const UnitVerdict& v = data.verdicts[i];
    h += "<section class=\"unit\" id=\"unit-" + std::to_string(v.unit) + "\">\n<h3>Unit " +
         std::to_string(v.unit) + ": " + std::string(unitStateText(v.state)) + "</h3>\n";
    const std::vector<RunRecord> none;
    // A missing history counts as an empty one. runs is a reference, so none must be declared
    // outside the expression to live as long as it.
    const std::vector<RunRecord>& runs = i < data.histories.size() ? data.histories[i] : none;
    if (runs.empty()) {
      // Closes the section itself, because continue skips the closing tags at the end of the loop.
      h += "<p>No run of this unit is in the log.</p>\n</section>\n";
      continue;
    }
    h += "<table>\n<thead><tr><th>Time (UTC)</th><th>Role</th><th>Outcome</th><th>File</th>"
         "<th>Run</th><th>User and host</th><th>A.N.I. before</th></tr></thead>\n<tbody>\n";
    for (const RunRecord& r : runs) {
      std::optional<int> before = r.ani_before;
      // For a backup without a code of its own in ani_before, the code logged with the backup
      // fills the column.
      if (!before && r.role == RunRole::BACKUP) before = r.ani;
      h += "<tr><td>" + htmlText(r.started) + "</td><td>" + htmlText(roleName(r)) +
           "</td><td>" + htmlText(outcomeLine(r)) + "</td><td>" + htmlText(r.file) +
           "</td><td>" + std::to_string(r.id) + "</td><td>" + htmlText(r.user + "@" + r.host) +
           "</td><td>" + optionalNumber(before) + "</td></tr>\n";
    }
    h += "</tbody>\n</table>\n</section>\n";
  }
  h += "</body>\n</html>\n";
  return h;
}

}  // namespace mrqp
