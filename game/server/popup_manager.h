#pragma once
// PopupManager: opens and stacks the promotion popups (popup_base.h) over a
// canvas of their own, "PopupResources/Prefabs/PopupCanvas", whose children
// are, in order, a full-screen dimming layer (active exactly while a popup is
// open), the popup root and a reserved toast root. The canvas renders
// through the main camera on "ScreenSpaceOverlay"; it lives under the
// manager's object, survives scene changes, and is pointed at the new main
// camera with the next popup after one.
//
// Tracks: a popup on track t (not -1) hides the open popup below it when
// that one is on t too. Closing it walks down its track: the first popup
// that can rewind shows again; the ones that cannot are destroyed.
// Popups on track -1 stack independently.
//
// A persistent singleton, created on first use. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "eng/ui/canvas.h"
#include "game/core/singleton.h"
#include "game/server/popup_base.h"

namespace eng {
class Template;
}  // namespace eng

namespace Velmo::Module::Popup {

class PopupManager;

// Fills a new popup in one call.
class PopupExtension {
public:
  explicit PopupExtension(PopupManager& manager) : manager_(manager) {}
  // None when no popup could be made (nothing filled then).
  PopupBase* CreateAdvertisementOrNull(const std::shared_ptr<eng::Sprite>& advertisementSprite,
                                       const std::string& popupTitle, const std::string& buttonTextContents,
                                       const PopupBase::Callback& buttonCallback, int track, bool canRewind);
  PopupBase* CreateAffiliateOrNull(const std::shared_ptr<eng::Sprite>& affiliateSprite,
                                   const std::string& buttonTextContents, const PopupBase::Callback& buttonCallback,
                                   int track, bool canRewind);

private:
  PopupManager& manager_;
};

class PopupManager : public nautilo::PersistentSingleton<PopupManager> {
public:
  static constexpr const char* CANVAS_PATH = "PopupResources/Prefabs/PopupCanvas";
  static constexpr const char* ADVERTISEMENT_PATH = "PopupResources/Prefabs/Advertisement";
  static constexpr const char* AFFILIATE_PATH = "PopupResources/Prefabs/Affiliate";
  static constexpr const char* INVALID_TYPE_WARNING = "유효하지 않는 팝업 타입입니다. 팝업이 생성되지 않습니다.";
  static constexpr float OPEN_DURATION = 0.25f;

  // `endCallback` (may be empty) gets the popup once it is on the stack.
  PopupBase* CreatePopup(EType type, const PopupBase::Callback& endCallback, int track, bool canRewind);
  // Closes the topmost popup.
  void DestroyPopup();
  // Forgets the topmost popup (no destroy, no onDestroyed) when its object
  // has exactly that name; the back key's way of closing one.
  void DestroyPopup(const std::string& name);
  static void SetCanvasCamera(eng::Canvas* canvas);

  PopupExtension& Extension();
  int ActiveCount() const { return static_cast<int>(_popupStack.size()); }
  // The open popups, the topmost last.
  const std::vector<eng::Handle<PopupBase>>& popupStack() const { return _popupStack; }
  eng::GameObject* darkBg() const { return _darkBg.get(); }
  eng::Canvas* popupCanvas() const { return _popupCanvas.get(); }

protected:
  void OnCreate() override;

private:
  void CreatePanel();
  // Pops handles of popups destroyed behind the manager's back.
  void DropDeadPopups();

  std::shared_ptr<eng::Template> _canvasTemplate;
  std::shared_ptr<eng::Template> _advertisementTemplate;
  std::shared_ptr<eng::Template> _affiliateTemplate;
  eng::Handle<eng::Canvas> _popupCanvas;
  eng::Handle<eng::GameObject> _darkBg;
  eng::Handle<eng::GameObject> _popupRoot;
  eng::Handle<eng::GameObject> _toastRoot;
  std::vector<eng::Handle<PopupBase>> _popupStack;
  std::unique_ptr<PopupExtension> _extension;
};

}  // namespace Velmo::Module::Popup
