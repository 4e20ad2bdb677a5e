/*
 * Builds popups from templates and keeps the open ones on a stack. CreatePopup makes sure the
 * canvas exists, instantiates the kind's template under the popup root, hides a same-track popup
 * below and pushes the new one; DestroyPopup pops it and decides what shows next. The stack holds
 * handles, which go empty when a popup is destroyed elsewhere, so dead ones are dropped before the
 * top is read. PopupExtension calls CreatePopup and fills in texts, picture and button afterwards.
 */
#include "game/server/popup_manager.h"

#include <utility>

#include "eng/core/log.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "eng/tween/tween.h"
#include "eng/ui/canvas.h"
#include "game/server/advertisement.h"
#include "game/server/affiliate.h"

namespace Velmo::Module::Popup {

namespace {
// Gives null for an unregistered or unloadable path; CreatePopup then returns null for that kind,
// and CreatePanel builds no canvas.
std::shared_ptr<eng::Template> LoadTemplate(const char* path) {
  std::shared_ptr<eng::Template> loaded;
  if (eng::Templates::IsRegistered(path)) loaded = eng::Resources::LoadOrNull<eng::Template>(path);
  if (!loaded) eng::Log::Warning(std::string("PopupManager: no template \"") + path + "\"; its popups cannot open");
  return loaded;
}
}  // namespace

void PopupManager::OnCreate() {
  _canvasTemplate = LoadTemplate(CANVAS_PATH);
  _advertisementTemplate = LoadTemplate(ADVERTISEMENT_PATH);
  _affiliateTemplate = LoadTemplate(AFFILIATE_PATH);
}

PopupExtension& PopupManager::Extension() {
  // Made on first use and owned here, so its reference to the manager stays good.
  if (!_extension) _extension = std::make_unique<PopupExtension>(*this);
  return *_extension;
}

void PopupManager::SetCanvasCamera(eng::Canvas* canvas) {
  if (!canvas) return;
  canvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
  canvas->set_worldCamera(eng::Camera::main());
  canvas->set_sortingLayerName("ScreenSpaceOverlay");
}

void PopupManager::CreatePanel() {
  // Built with the first popup, and again if the canvas has been destroyed since.
  if (!_popupCanvas.get() && _canvasTemplate) {
    eng::GameObject* go = eng::Instantiate(*_canvasTemplate, &gameObject().transform(), false);
    // The canvas is the template's root or below it (a template root has a
    // plain transform); its children are the three parts.
    auto* canvas = go->GetComponentInChildren<eng::Canvas>(true);
    if (!canvas || canvas->transform().childCount() < 3) {
      eng::Log::Error("PopupManager: \"" + std::string(CANVAS_PATH) +
                      "\" needs a canvas with three children (dim, popups, toasts)");
    } else {
      eng::Transform& t = canvas->transform();
      _darkBg = eng::Handle<eng::GameObject>(&t.GetChild(0)->gameObject());
      _popupRoot = eng::Handle<eng::GameObject>(&t.GetChild(1)->gameObject());
      _toastRoot = eng::Handle<eng::GameObject>(&t.GetChild(2)->gameObject());
    }
    // Kept even when the parts are missing: a canvas with too few children is not built again, and
    // CreatePopup gives null for want of a popup root.
    _popupCanvas = eng::Handle<eng::Canvas>(canvas);
  }
  // The old main camera goes with its scene: point the canvas at the new one.
  if (eng::Canvas* canvas = _popupCanvas.get(); canvas && !canvas->worldCamera()) SetCanvasCamera(canvas);
}

// Clears the top only; a dead handle further down stays until it surfaces or DestroyPopup's walk
// reaches it.
void PopupManager::DropDeadPopups() {
  while (!_popupStack.empty() && !_popupStack.back().get()) _popupStack.pop_back();
}

PopupBase* PopupManager::CreatePopup(EType type, const PopupBase::Callback& endCallback, int track, bool canRewind) {
  CreatePanel();
  std::shared_ptr<eng::Template> source;
  if (type == EType::Advertisement) source = _advertisementTemplate;
  if (type == EType::Affiliate) source = _affiliateTemplate;
  if (type != EType::Advertisement && type != EType::Affiliate) {
    eng::Log::Warning(INVALID_TYPE_WARNING);
    return nullptr;
  }
  eng::GameObject* root = _popupRoot.get();
  if (!source || !root) return nullptr;
  eng::GameObject* go = eng::Instantiate(*source, &root->transform(), false);
  auto* popup = go->GetComponent<PopupBase>();
  if (!popup) {
    eng::Log::Error("PopupManager: the popup template has no PopupBase");
    eng::Destroy(go);
    return nullptr;
  }
  if (eng::GameObject* dim = _darkBg.get(); dim && !dim->activeSelf()) dim->SetActive(true);
  popup->trackNumber = track;
  popup->canRewind = canRewind;
  DropDeadPopups();
  // Must follow DropDeadPopups, which leaves either a live popup on top or an empty stack. Track
  // -1 hides nothing, even when the popup below is on -1 too.
  if (track != -1 && !_popupStack.empty() && _popupStack.back()->trackNumber == track)
    _popupStack.back()->gameObject().SetActive(false);
  _popupStack.emplace_back(popup);
  go->transform().set_localScale({1, 1, 1});
  // The callback sees the popup at full scale; the zero scale that the opening tween starts from
  // is set only after it.
  if (endCallback) endCallback(popup);
  go->transform().set_localScale({0, 0, 0});
  eng::Tween::Scale(go->transform(), 1.0f, OPEN_DURATION).SetEase(eng::Ease::OutBack);
  return popup;
}

void PopupManager::DestroyPopup() {
  DropDeadPopups();
  if (_popupStack.empty()) return;
  PopupBase* top = _popupStack.back().get();
  _popupStack.pop_back();
  const int track = top->trackNumber;
  if (track != -1) {
    // Say three popups of track 0 are stacked and the bottom one can rewind, the middle one not.
    // Closing the top destroys the middle one, shows the bottom one and stops. A popup of another
    // track also ends the walk and is left as it is.
    while (!_popupStack.empty()) {
      PopupBase* below = _popupStack.back().get();
      if (!below) {
        _popupStack.pop_back();
        continue;
      }
      if (below->trackNumber != track) break;
      if (below->canRewind) {
        below->gameObject().SetActive(true);
        break;
      }
      _popupStack.pop_back();
      // Its onDestroyed is not run; only the popup being closed gets that call.
      eng::Destroy(&below->gameObject());
    }
  }
  if (_popupStack.empty())
    if (eng::GameObject* dim = _darkBg.get()) dim->SetActive(false);
  // The handler may open the next popup: the closed one is off the stack.
  eng::Handle<PopupBase> closed(top);
  // Moved out first, so the function outlives the popup if the handler destroys it; the handle
  // below then skips a second destroy.
  if (auto done = std::move(top->onDestroyed)) done();
  if (PopupBase* p = closed.get()) eng::Destroy(&p->gameObject());
}

void PopupManager::DestroyPopup(const std::string& name) {
  DropDeadPopups();
  if (_popupStack.empty() || _popupStack.back()->gameObject().name() != name) return;
  _popupStack.pop_back();
  if (_popupStack.empty())
    if (eng::GameObject* dim = _darkBg.get()) dim->SetActive(false);
}

PopupBase* PopupExtension::CreateAdvertisementOrNull(const std::shared_ptr<eng::Sprite>& advertisementSprite,
                                                     const std::string& popupTitle,
                                                     const std::string& buttonTextContents,
                                                     const PopupBase::Callback& buttonCallback, int track,
                                                     bool canRewind) {
  // The cast is for SetPopUpTitle, which PopupBase does not have; a null popup casts to null.
  auto* popup = dynamic_cast<Advertisement*>(manager_.CreatePopup(EType::Advertisement, nullptr, track, canRewind));
  if (!popup) return nullptr;
  popup->SetPopUpTitle(popupTitle);
  popup->SetSprite(advertisementSprite);
  popup->SetButton1Text(buttonTextContents);
  popup->AddListenerButton1(buttonCallback);
  return popup;
}

PopupBase* PopupExtension::CreateAffiliateOrNull(const std::shared_ptr<eng::Sprite>& affiliateSprite,
                                                 const std::string& buttonTextContents,
                                                 const PopupBase::Callback& buttonCallback, int track, bool canRewind) {
  PopupBase* popup = manager_.CreatePopup(EType::Affiliate, nullptr, track, canRewind);
  if (!popup) return nullptr;
  popup->SetSprite(affiliateSprite);
  popup->SetButton1Text(buttonTextContents);
  popup->AddListenerButton1(buttonCallback);
  return popup;
}

}  // namespace Velmo::Module::Popup
