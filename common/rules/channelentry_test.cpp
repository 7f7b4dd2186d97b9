// Typing into the channel screen without a screen: the page changes that move the rows into
// the record, the fields the cursor can reach, the transmit default window's preselected
// answer, how a channel is emptied, and the editor's start on an opened record.

#include "channelentry.h"

#include <gtest/gtest.h>

namespace mrqp {
namespace {

TEST(ChannelEntry, ChannelsOnBothPagesKeepWhatWasTypedIntoThem) {
  ChannelEntrySession s;
  startNewEntry(s, {RT_SCAN, 1, 1});
  EXPECT_TRUE(typeChannelField(s, 8, ChannelField::TX_FREQ, "151.805", false).accepted);
  EXPECT_TRUE(typeChannelField(s, 8, ChannelField::TX_TG, "023", false).accepted);
  EXPECT_EQ(s.e.currentPage, 1);
  EXPECT_EQ(s.e.rows[0].number, 9);
  EXPECT_TRUE(typeChannelField(s, 0, ChannelField::TX_FREQ, "154.43", false).accepted);
  EXPECT_EQ(s.e.currentPage, 0);
  EXPECT_TRUE(finishEntry(s).accepted);
  EXPECT_EQ(s.p.channels[8].tx_mhz, 151.805);
  EXPECT_EQ(s.p.channels[8].rx_mhz, 151.805);  // filled in from the transmit side
  EXPECT_EQ(fieldText(s.p.channels[8].rx_tg_text), "023");
  EXPECT_EQ(s.p.channels[0].tx_mhz, 154.43);
  EXPECT_EQ(shownChannel(s, 8).tx_tg, "023");
}

TEST(ChannelEntry, FieldsTheCursorCanReach) {
  ChannelEntrySession two;
  startNewEntry(two, {RT_TWO_CHANNEL, 1, 1});
  EXPECT_TRUE(fieldReachable(two, 1, ChannelField::TX_FREQ));
  EXPECT_FALSE(fieldReachable(two, 2, ChannelField::TX_FREQ));  // rows 3-8 are hidden
  EXPECT_FALSE(fieldReachable(two, 8, ChannelField::TX_FREQ));  // no second page

  // Spr for a table in KT format, Qck for one that is not.
  ChannelEntrySession scan;
  startNewEntry(scan, {RT_SCAN, 1, 1});
  scan.p.tq4_table2_not_kt = 1;
  EXPECT_TRUE(fieldReachable(scan, 0, ChannelField::SPR));
  EXPECT_FALSE(fieldReachable(scan, 0, ChannelField::QCK));
  setChannelToggle(scan, 0, ChannelField::TABLE, true);
  EXPECT_FALSE(fieldReachable(scan, 0, ChannelField::SPR));
  EXPECT_TRUE(fieldReachable(scan, 0, ChannelField::QCK));
}

TEST(ChannelEntry, TheTransmitDefaultWindowIsAnsweredNo) {
  ChannelEntrySession s;
  startNewEntry(s, {RT_TWO_CHANNEL, 1, 1});
  ASSERT_TRUE(typeChannelField(s, 0, ChannelField::TX_FREQ, "151.805", false).accepted);
  CheckResult r = typeChannelField(s, 0, ChannelField::TX_TG, "", false);
  EXPECT_TRUE(r.askTxDefault);
  EXPECT_EQ(s.txTgOverride, std::string(CHANNEL_COUNT, 'F'));
  EXPECT_TRUE(s.e.txDefaultAnswered[0]);
  EXPECT_FALSE(typeChannelField(s, 0, ChannelField::TX_TG, "", false).askTxDefault);  // once only
}

TEST(ChannelEntry, EmptyingAChannelClearsItsFieldsAndTheToggleBitsOnly) {
  Personality p = newPersonality(RT_SCAN, 1, 1);
  ChannelEntry& ch = p.channels[1];
  ch.tx_mhz = ch.rx_mhz = 151.175;  // needs the Xtal
  setFieldText(ch.tx_tg_text, "023");
  ch.tx_tg_kind = TG_CODE;
  ch.tx_tg_value = 0x7000 | 39;  // bits 12-15 are kept as found
  ch.power_bits = PWR_LOW | PWR_XTAL;
  ch.ste = 0x03;
  ChannelEntrySession s;
  startOpenedEntry(s, p);
  EXPECT_TRUE(s.channelInUse[1]);
  emptyChannel(s, 1);
  ASSERT_TRUE(finishEntry(s).accepted);
  const ChannelEntry& out = s.p.channels[1];
  EXPECT_EQ(out.tx_mhz, 0.0);
  EXPECT_EQ(out.rx_mhz, 0.0);
  EXPECT_EQ(fieldText(out.tx_tg_text), "");
  EXPECT_EQ(out.tx_tg_kind, TG_NONE);
  EXPECT_EQ(out.tx_tg_value, 0x7000);
  EXPECT_EQ(out.power_bits, 0);  // an empty receive frequency takes the Xtal away
  EXPECT_EQ(out.ste, 0x02);
}

}  // namespace
}  // namespace mrqp
