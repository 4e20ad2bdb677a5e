#pragma once
// MoreAppUI: the older more-apps button. On its first frame it shows its
// back image; once ServerManager has loaded (at once when it already has),
// the icon goes into iconImage and the front and the icon are shown instead.
// With nothing starting the load, the button keeps its placeholder.
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/ui/image.h"

namespace Velmo::Module::Server {

class MoreAppUI : public eng::Component {
public:
  eng::Handle<eng::Image> frontImage;
  eng::Handle<eng::Image> iconImage;
  eng::Handle<eng::Image> backImage;

protected:
  void Start() override;

private:
  void ShowIcon();
};

}  // namespace Velmo::Module::Server
