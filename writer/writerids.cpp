/*
 * Decodes a radio's identity bytes without keeping any state: the high half of the version byte
 * gives the kind or the channel capacity, the low half the version number put into the text.
 */
#include "writerids.h"

#include <cstdio>

namespace mrqp {

RadioModel modelFromVariant15(std::uint8_t model_code) {
  return model_code == MODEL_CODE_CONSOLIDATED ? RadioModel::Consolidated : RadioModel::Scan16;
}

RadioModel modelFromVariant6(std::uint8_t version) {
  int kind = version >> 4;
  // Checked before the cast, which counts on Standard2 to Plus8 being consecutive enumerators:
  // 0x23 gives kind 2 and so value 4, Plus2.
  if (kind >= 4) return RadioModel::NoRadio;
  return static_cast<RadioModel>(kind + 2);
}

int consolidatedCapacity(std::uint8_t version) {
  // Must come first, as 0xF2 also has bit 4 set and would otherwise give 2.
  if ((version & 0xF0) == 0xF0) return 16;
  if (version & 0x10) return 2;
  if (version & 0x20) return 8;
  return 16;
}

std::string versionText(RadioModel model, std::uint8_t version) {
  int v = version & 0x0F;
  const char* format = nullptr;
  switch (model) {
    case RadioModel::Scan16: format = "16 Channel Scan - SW Version %d"; break;
    case RadioModel::Standard2: format = "2 Channel MRQ Standard - SW Version %d"; break;
    case RadioModel::Standard8: format = "8 Channel MRQ Standard - SW Version %d"; break;
    case RadioModel::Plus2:
      format = "2 Channel MRQ Plus - SW Version %d";
      // Plus radios show one more than the low four bits, so 0x39 reads as version 10.
      ++v;
      break;
    case RadioModel::Plus8:
      format = "8 Channel MRQ Plus - SW Version %d";
      ++v;
      break;
    case RadioModel::Consolidated:
      // Bit 4 is tested before bit 5, so a radio with all four high bits set (programmed
      // as 16 channels) is named the 2 or 4 channel radio here.
      if (version & 0x10) {
        format = "2 or 4 Channel Consolidated - SW Version %d";
      } else if (version & 0x20) {
        format = "8 Channel Consolidated - SW Version %d";
      } else {
        format = "16 Channel Consolidated - SW Version %d";
      }
      break;
    // Leaves before snprintf, which would otherwise get a null format.
    case RadioModel::NoRadio: return std::string();
  }
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

int radioPlusValue(RadioModel model) {
  return (model == RadioModel::Standard2 || model == RadioModel::Standard8) ? 0 : 1;
}

}  // namespace mrqp
