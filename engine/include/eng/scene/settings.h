#pragma once
// Template settings: what an instance of a template inherits from the
// template's component (see eng/scene/templates.h).
//
// A component declares its settings in one struct and derives from
// WithSettings<Base, ThatStruct> instead of Base. Instantiate copies that
// struct whole, and the settings structs of every class the component derives
// from, so a setting added to the struct is copied without another line
// anywhere; there is no field-by-field copy to forget. Whatever the component
// keeps outside its settings struct is run-time state and is never copied:
// references into its own tree (the builder wires them again for each
// instance), tasks, subscriptions, playback positions, caches. A component
// whose run-time state follows from its settings rebuilds it in
// OnSettingsCopied.
//
//   struct SignSettings { float fadeTime = 0.1f; bool playClip = true; };
//   class Sign : public eng::WithSettings<eng::Component, SignSettings> { ... };
//
// Settings keep their names: `sign->playClip` reads the struct's member.
// Fields private to the component go in the struct's protected part.
#include <type_traits>

#include "eng/scene/component.h"

namespace eng {

template <class Base, class Settings> class WithSettings : public Base, public Settings {
  static_assert(std::is_base_of_v<Component, Base>, "WithSettings<Base, S>: Base must be a component");
  static_assert(std::is_copy_assignable_v<Settings>,
                "WithSettings<Base, S>: S is copied whole, so every member must be copyable; keep "
                "what cannot be copied (events, owned objects) in the component, outside S");

public:
  using Base::Base;

private:
  template <class, class> friend class WithSettings;

  void CopySettingParts(const Component& source) override {
    Base::CopySettingParts(source);
    if (auto* s = dynamic_cast<const WithSettings*>(&source))
      static_cast<Settings&>(*this) = static_cast<const Settings&>(*s);
  }
};

}  // namespace eng
