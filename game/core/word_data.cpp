/*
 * Fills a word entry from the attributes of one XML record.
 */
#include "game/core/word_data.h"

namespace nautilo {

void WordData::Initialize(const eng::XmlRecord& attributes) {
  key = attributes.Get("key");
  kor = attributes.Get("korWord");
  eng = attributes.Get("engWord");
}

}  // namespace nautilo
