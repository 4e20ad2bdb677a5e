#pragma once
// PopupData: one popup configuration, an element of the XML text resource
// "popups" (read through XmlManager::ReadXmlToDic by its "key").
//
//   <popup key="game_quit" popupModel="TwoButton" popupSize="1040/700"
//          mainWordKey="popup_quit_msg" mainFontSize="52"
//          btn1WordKey="btn_yes" btn2WordKey="btn_no"/>
//
// "key" and "popupModel" are required (an element without them fails the
// load with MissingKeyError). Everything else is optional and a bad value
// spoils only that field, never the other popups: an unknown model gives
// OneButton, a size without "/" is logged and read as (0, 0) (keep the
// template's size), a number that does not parse reads as 0, all with a
// warning naming the source and line. Plain values; main thread (logs).
#include <string>

#include "eng/core/math.h"
#include "game/core/ixml_readable_data.h"
#include "game/ui/popup_model.h"

namespace nautilo {

class PopupData : public IXmlReadableData {
public:
  std::string key;
  EPopupModel popupModel = EPopupModel::OneButton;
  // Width and height of the panel; (0, 0) keeps the template's.
  eng::Vec2 popupSize{0, 0};
  // Word key of the message; empty keeps the template's text.
  std::string mainWordKey;
  // Font size of the message; 0 keeps the template's.
  int mainFontSize = 0;
  // Word keys of the first and second buttons' labels; empty keeps the template's.
  std::string btn1WordKey;
  std::string btn2WordKey;

  void Initialize(const eng::XmlRecord& attributes) override;

  // "800/500" -> (800, 500). A missing "/" is logged and gives (0, 0); a
  // side that is no number gives 0 for that side (logged). `where` names the
  // source in the messages.
  static eng::Vec2 ParseSize(const std::string& text, const std::string& where);
};

}  // namespace nautilo
