#pragma once
// Shared set-up of the UI tests: a headless app (null renderer unless pixels
// are asked for), builders for canvases and rect objects, and the test font
// from the baked assets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "eng/render/sorting_layer.h"
#include "eng/scene/game_object.h"
#include "eng/ui/canvas.h"
#include "eng/ui/canvas_scaler.h"
#include "eng/ui/event_system.h"
#include "eng/ui/font.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "support/headless/headless_app.h"

namespace ui_test {

// The Hangul+Latin face baked by the build; empty when the assets are not there.
inline std::string FontPath(const char* face = "NanumSquareRoundR") {
  const char* dir = std::getenv("NAUTILO_ASSETS");
  if (!dir) return {};
  std::filesystem::path p = std::filesystem::path(dir) / "Fonts" / (std::string(face) + ".ttf");
  return std::filesystem::exists(p) ? p.string() : std::string{};
}

#define UI_REQUIRE_FONT(var)                                                \
  const std::string var = ::ui_test::FontPath();                            \
  if (var.empty())                                                          \
  GTEST_SKIP() << "baked font Fonts/NanumSquareRoundR.ttf not found under " \
                  "$NAUTILO_ASSETS (build the nautilo_assets_fonts target)"

class UiTest : public ::testing::Test {
protected:
  explicit UiTest(bool pixels = false, int width = 1280, int height = 720)
      : app_(testing_support::HeadlessOptions{width, height, pixels, {}}) {
    app_.RunFrames(1);  // publishes the screen size
  }

  testing_support::HeadlessApp& app() { return app_; }

  // An overlay canvas without a scaler: canvas units are screen pixels.
  eng::Canvas* MakeCanvas(const std::string& name = "Canvas", int order = 0, const char* layer = "Default") {
    auto* go = eng::GameObject::Create(name, nullptr, std::make_unique<eng::RectTransform>());
    auto* c = go->AddComponent<eng::Canvas>();
    c->set_sortingLayerName(layer);
    c->set_sortingOrder(order);
    return c;
  }

  // A rect anchored at the parent's bottom-left corner, so `x, y` are canvas
  // units from that corner (screen pixels on an unscaled full-screen canvas).
  eng::RectTransform* MakeRect(const std::string& name, eng::Transform& parent, float x, float y, float w, float h) {
    auto* go = eng::GameObject::Create(name, &parent, std::make_unique<eng::RectTransform>());
    auto* rt = static_cast<eng::RectTransform*>(&go->transform());
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({0, 0});
    rt->set_sizeDelta({w, h});
    rt->set_anchoredPosition({x + w / 2, y + h / 2});
    return rt;
  }

  eng::Image* MakeImage(const std::string& name, eng::Transform& parent, float x, float y, float w, float h,
                        eng::Color color = eng::Color::White()) {
    eng::RectTransform* rt = MakeRect(name, parent, x, y, w, h);
    auto* img = rt->gameObject().AddComponent<eng::Image>();
    img->set_color(color);
    return img;
  }

  eng::EventSystem* MakeEventSystem() {
    return eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
  }

private:
  testing_support::HeadlessApp app_;
};

}  // namespace ui_test
