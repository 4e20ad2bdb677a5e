/*
 * Holds the one process-wide DeviceFacts, built on first use and handed out as a mutable
 * reference.
 */
#include "eng/core/device.h"

namespace eng {
DeviceFacts& DeviceFacts::Current() {
  static DeviceFacts facts;
  return facts;
}
}  // namespace eng
