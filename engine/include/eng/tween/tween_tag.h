#pragma once
// How game code finds its tweens again: a tag (whose tween is it) and an id
// (which tween is it).
//   TweenTag  an object's instance number. Made from an Object (a GameObject,
//             a component, a transform) it also links the tween to that
//             object's life: the tween ends silently once the object is
//             destroyed. Made from a bare number it is only a label.
//             Tags compare by number, so a tween tagged with a GameObject is
//             found by TweenTag(go->GetInstanceID()) and the other way round.
//   TweenId   a string or an integer chosen by the caller.
// Plain values; main thread only (they resolve handles).
#include <cstdint>
#include <string>
#include <string_view>

#include "eng/scene/object.h"

namespace eng {

class TweenTag {
public:
  TweenTag() = default;  // no tag
  // A label only; the tween is not linked to any object's life.
  explicit TweenTag(int64_t instanceNumber) : value_(instanceNumber) {}
  // The object's instance number, linked to its life. Null gives no tag.
  TweenTag(const Object* object)  // NOLINT: implicit so Kill(transform) reads naturally
      : value_(object ? object->GetInstanceID() : 0), object_(object), linked_(object != nullptr) {}
  TweenTag(const Object& object) : TweenTag(&object) {}  // NOLINT: implicit, as above

  int64_t value() const { return value_; }
  bool empty() const { return value_ == 0; }
  // The linked object (none for a bare number, or once it is destroyed).
  Object* object() const { return object_.get(); }
  // Made from an object (which may since have been destroyed).
  bool linked() const { return linked_; }
  // The handle to that object: the tween keeps it as a lifetime link,
  // separately from the number it is found by.
  const Handle<Object>& link() const { return object_; }
  bool operator==(const TweenTag& o) const { return value_ == o.value_; }

private:
  int64_t value_ = 0;
  Handle<Object> object_;
  bool linked_ = false;
};

class TweenId {
public:
  TweenId() = default;  // no id
  explicit TweenId(int64_t number) : number_(number), kind_(Kind::Number) {}
  TweenId(const char* text) : TweenId(std::string_view(text ? text : "")) {}                      // NOLINT: implicit
  TweenId(std::string_view text) : text_(text), kind_(text.empty() ? Kind::None : Kind::Text) {}  // NOLINT
  TweenId(const std::string& text) : TweenId(std::string_view(text)) {}                           // NOLINT: implicit

  bool empty() const { return kind_ == Kind::None; }
  bool isText() const { return kind_ == Kind::Text; }
  const std::string& text() const { return text_; }
  int64_t number() const { return number_; }
  // Text ids and number ids never match each other ("7" is not 7).
  bool operator==(const TweenId& o) const {
    if (kind_ != o.kind_) return false;
    if (kind_ == Kind::Text) return text_ == o.text_;
    return kind_ == Kind::None || number_ == o.number_;
  }
  std::string ToString() const { return kind_ == Kind::Text ? text_ : std::to_string(number_); }

private:
  enum class Kind : uint8_t { None, Number, Text };
  std::string text_;
  int64_t number_ = 0;
  Kind kind_ = Kind::None;
};

}  // namespace eng
