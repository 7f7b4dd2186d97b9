#include "fleetpage.h"

#include <gtest/gtest.h>

namespace mrqp {
namespace {

TEST(FleetPage, LoggedTextIsEscapedAndValidUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"<script>alert(1)</script>.MQP", "&lt;script&gt;alert(1)&lt;/script&gt;.MQP"},
      {"A&B \"q\" 'x'", "A&amp;B &quot;q&quot; &#39;x&#39;"},
      {"two\nlines\tand\x01", "two\\nlines\\tand\\x01"},
      {"caf\xC3\xA9.MQP", "caf\xC3\xA9.MQP"},  // UTF-8 kept as it is
      {"caf\xE9.MQP", "caf\\xE9.MQP"},         // a Latin-1 byte
      {"a\\xE9", "a\\\\xE9"},                 // a backslash, told from an escape
      {"\xC0\xAF", "\\xC0\\xAF"},              // an overlong form of '/'
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},     // a surrogate
      {"end\xE2\x82", "end\\xE2\\x82"},        // cut short
  };
  for (const auto& [text, html] : cases) EXPECT_EQ(htmlText(text), html) << text;
}

RunRecord dayRun(std::int64_t id, const std::string& started, RunOutcome outcome) {
  RunRecord r;
  r.id = id;
  r.started = started;
  r.outcome = outcome;
  return r;
}

// Thirty days up to today, oldest first; a run two units share counted once; a failed run
// counted as such, a Skip or a unit left by a Quit not; runs before the window left out.
TEST(FleetPage, RunsPerDayOverTheWindow) {
  const std::vector<std::vector<RunRecord>> histories = {
      {dayRun(5, "2027-01-04T09:00:00Z", RunOutcome::VERIFIED),
       dayRun(4, "2027-01-04T08:00:00Z", RunOutcome::VERIFY_FAILED),
       dayRun(3, "2027-01-02T08:00:00Z", RunOutcome::SKIPPED),
       dayRun(1, "2026-12-05T08:00:00Z", RunOutcome::VERIFIED)},
      {dayRun(5, "2027-01-04T09:00:00Z", RunOutcome::VERIFIED),
       dayRun(2, "2026-12-06T08:00:00Z", RunOutcome::LINK_LOST),
       dayRun(6, "2027-01-02T08:30:00Z", RunOutcome::NOT_REACHED)},
  };
  std::vector<DayCount> days = runsPerDay(histories, "2027-01-04", 30);
  ASSERT_EQ(days.size(), 30u);
  EXPECT_EQ(days.front().day, "2026-12-06");
  EXPECT_EQ(days.back().day, "2027-01-04");
  const auto at = [&](const std::string& day) {
    for (const DayCount& d : days)
      if (d.day == day) return std::make_pair(d.runs, d.failed);
    return std::make_pair(-1, -1);
  };
  EXPECT_EQ(at("2027-01-04"), std::make_pair(2, 1));
  EXPECT_EQ(at("2027-01-02"), std::make_pair(2, 0));
  EXPECT_EQ(at("2026-12-06"), std::make_pair(1, 1));
  EXPECT_EQ(at("2027-01-03"), std::make_pair(0, 0));
  int total = 0;
  for (const DayCount& d : days) total += d.runs;
  EXPECT_EQ(total, 5);
}

// The page fetches nothing from elsewhere, runs no script, prints with a style of its own and
// shows a hostile master name as text.
TEST(FleetPage, SelfContainedWithAPrintStyle) {
  FleetPageData data;
  data.master = "<b onmouseover=alert(1)>.MQP";
  data.master_sha = std::string(64, 'a');
  data.generated = "2027-01-04T09:30:00Z";
  UnitVerdict v;
  v.unit = 1001;
  data.verdicts = {v};
  data.histories = {{}};
  data.days = runsPerDay(data.histories, "2027-01-04", 30);
  const std::string page = fleetPage(data);
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find("@media print"), std::string::npos);
  EXPECT_NE(page.find("<svg"), std::string::npos);
  for (const char* outside : {"<script", "src=", "href=", "url(", "@import", "<img", "<link"})
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  EXPECT_NE(page.find("&lt;b onmouseover=alert(1)&gt;.MQP"), std::string::npos);
  EXPECT_EQ(page.find("<b "), std::string::npos);
}

}  // namespace
}  // namespace mrqp
