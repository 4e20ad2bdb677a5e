#pragma once
// ScaleValue: the scales an object takes in the middle of a carousel and at
// its side, for the carousel that moves it to read. Data only.
#include "eng/core/math.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct ScaleValueSettings {
  eng::Vec3 centerScale{1, 1, 1};
  eng::Vec3 sideScale{1, 1, 1};
};

class ScaleValue : public eng::WithSettings<eng::Component, ScaleValueSettings> {
public:
  ScaleValue() { wantsUpdates_ = false; }
};

}  // namespace nautilo
