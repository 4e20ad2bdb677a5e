#pragma once
// PositionByPlatform: lifts its object once, on creation, when `platform` is
// Android: a UI element under a canvas scaler that scales with the screen by
// (height / 10) of the scaler's reference height, anything else by `height`
// world units. With IOS it stays where it is. Our builds are Android and its
// desktop stand-in, and both lay out as Android.
// Main thread only.
#include <cstdint>

#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct PositionByPlatformSettings {
  enum class EPlatform : int32_t { IOS = 0, Android = 1 };
  // Serialized settings: the platform the lift is for, and the lift in world
  // units of a view 10 units tall.
  EPlatform platform = EPlatform::IOS;
  float height = 0;
};

class PositionByPlatform : public eng::WithSettings<eng::Component, PositionByPlatformSettings> {
public:
  PositionByPlatform() { wantsUpdates_ = false; }

protected:
  void Awake() override;
};

}  // namespace nautilo
