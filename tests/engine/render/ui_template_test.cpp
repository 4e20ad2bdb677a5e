// Template instances of the real render and UI components: what game code
// changes on a loaded template's components reaches every later instance,
// through every level of each component's settings (Graphic under Image,
// Renderer2D under Canvas and SpriteRenderer, Selectable under Slider), and
// a RectTransform's layout too.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "eng/render/sprite_renderer.h"
#include "eng/scene/resources.h"
#include "eng/scene/templates.h"
#include "eng/ui/canvas_scaler.h"
#include "eng/ui/image.h"
#include "eng/ui/slider.h"
#include "eng/ui/text.h"
#include "ui_fixture.h"

using namespace eng;

namespace {

class UiTemplateTest : public ui_test::UiTest {
protected:
  // The object names given here form the paths the cases look up, such as "Canvas/Bar", so
  // renaming a part means changing its case too.
  UiTemplateTest() {
    Templates::Register("Tests/Panel", [](GameObject& root) {
      auto* canvas = GameObject::Create("Canvas", &root.transform(), std::make_unique<RectTransform>());
      canvas->AddComponent<Canvas>();
      canvas->AddComponent<CanvasScaler>();
      auto* bar = GameObject::Create("Bar", &canvas->transform(), std::make_unique<RectTransform>());
      bar->AddComponent<Image>();
      auto* label = GameObject::Create("Label", &canvas->transform(), std::make_unique<RectTransform>());
      label->AddComponent<Text>()->set_text("built");
      auto* slider = GameObject::Create("Slider", &canvas->transform(), std::make_unique<RectTransform>());
      slider->AddComponent<Slider>();
      GameObject::Create("Fish", &root.transform())->AddComponent<SpriteRenderer>();
    });
  }
  // The registration is made through static calls and does not belong to the fixture, so it has to
  // be removed here or it would outlast the test.
  ~UiTemplateTest() override { Templates::Unregister("Tests/Panel"); }

  // The result of Find is used unchecked, so the path must name an existing part, written relative
  // to the root without the root's own name.
  static GameObject& Part(GameObject& root, const char* path) { return root.transform().Find(path)->gameObject(); }
};

// All changes are made on the one loaded template before anything is instantiated. The checks then
// run on a copy of the template and on a copy of that copy, so a setting lost in either step shows
// up.
TEST_F(UiTemplateTest, ChangesToALoadedTemplateReachEveryLaterInstance) {
  // A case pairs a change with the check that reads the same settings back; a setting added to one
  // needs its counterpart in the other.
  struct Case {
    const char* what;
    const char* part;
    std::function<void(GameObject&)> change;
    std::function<void(GameObject&)> expect;
  };
  // Cases may share a part, as the first two share "Canvas/Bar", as long as they change different
  // components: later changes would otherwise overwrite earlier ones before the checks run.
  const Case cases[] =
      {
          {"rect layout", "Canvas/Bar",
           [](GameObject& go) {
    // The cast is valid because "Bar" is built with a RectTransform. The values describe a bar
    // along the bottom edge: the anchors span the parent's width, the size of -40 takes 40 off it
    // and the offset of 20 leaves 20 on either side.
    auto& rt = static_cast<RectTransform&>(go.transform());
    rt.set_anchorMin({0, 0});
    rt.set_anchorMax({1, 0});
    rt.set_pivot({0, 0});
    rt.set_sizeDelta({-40, 24});
    rt.set_anchoredPosition({20, 8});
           },
           [](GameObject& go) {
    auto& rt = static_cast<RectTransform&>(go.transform());
    EXPECT_EQ(rt.anchorMin(), Vec2(0, 0));
    EXPECT_EQ(rt.anchorMax(), Vec2(1, 0));
    EXPECT_EQ(rt.pivot(), Vec2(0, 0));
    EXPECT_EQ(rt.sizeDelta(), Vec2(-40, 24));
    EXPECT_EQ(rt.anchoredPosition(), Vec2(20, 8));
          }},
             {"image and its graphic", "Canvas/Bar",
              [](GameObject& go) {
    auto* i = go.GetComponent<Image>();
    i->set_color({0.2f, 0.4f, 0.6f, 0.8f});
    i->raycastTarget = false;
    i->type = Image::Type::Filled;
    i->set_fillAmount(0.25f);
              },
              [](GameObject& go) {
    auto* i = go.GetComponent<Image>();
    EXPECT_EQ(i->color(), Color(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_FALSE(i->raycastTarget);
    EXPECT_EQ(i->type, Image::Type::Filled);
    // Floats are compared exactly on purpose: a copied setting should be the same value, with no
    // arithmetic in between.
    EXPECT_EQ(i->fillAmount(), 0.25f);
             }},
             {"text", "Canvas/Label",
              [](GameObject& go) {
    auto* t = go.GetComponent<Text>();
    // The builder already set this text to "built", so the check also tells a copy of the changed
    // template from one built anew by the registered function.
    t->set_text("고래");
    t->set_fontSize(40);
    t->alignment = TextAnchor::MiddleCenter;
    t->set_color(Color::Black());
              },
              [](GameObject& go) {
    auto* t = go.GetComponent<Text>();
    EXPECT_EQ(t->text(), "고래");
    EXPECT_EQ(t->fontSize(), 40);
    EXPECT_EQ(t->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(t->color(), Color::Black());
             }},
             {"canvas, its renderer part and scaler", "Canvas",
              [](GameObject& go) {
    go.GetComponent<Canvas>()->set_sortingOrder(7);
    go.GetComponent<Canvas>()->overrideSorting = true;
    go.GetComponent<CanvasScaler>()->referenceResolution = {1280, 720};
              },
              [](GameObject& go) {
    EXPECT_EQ(go.GetComponent<Canvas>()->sortingOrder(), 7);
    EXPECT_TRUE(go.GetComponent<Canvas>()->overrideSorting);
    EXPECT_EQ(go.GetComponent<CanvasScaler>()->referenceResolution, Vec2(1280, 720));
             }},
             {"slider and its selectable", "Canvas/Slider",
              [](GameObject& go) {
    // The direction, range and value are the slider's own settings, while the transition and the
    // interactable flag also exist on a plain button.
    auto* s = go.GetComponent<Slider>();
    s->set_maxValue(10);
    s->set_value(4);
    s->set_direction(Slider::Direction::BottomToTop);
    s->transition = Selectable::Transition::Scale;
    s->set_interactable(false);
              },
              [](GameObject& go) {
    auto* s = go.GetComponent<Slider>();
    EXPECT_EQ(s->maxValue(), 10);
    EXPECT_EQ(s->value(), 4);
    EXPECT_EQ(s->direction(), Slider::Direction::BottomToTop);
    EXPECT_EQ(s->transition, Selectable::Transition::Scale);
    EXPECT_FALSE(s->interactable());
             }},
             {"sprite renderer", "Fish",
              [](GameObject& go) {
    auto* r = go.GetComponent<SpriteRenderer>();
    r->set_sortingOrder(-3);
    r->set_color({1, 0.5f, 0, 1});
    r->flipX = true;
              },
              [](GameObject& go) {
    auto* r = go.GetComponent<SpriteRenderer>();
    EXPECT_EQ(r->sortingOrder(), -3);
    EXPECT_EQ(r->color(), Color(1, 0.5f, 0, 1));
    EXPECT_TRUE(r->flipX);
             }},
             };
  // The handle is kept in a local for the whole test, so the changed template stays available
  // while it is being instantiated.
  auto t = Resources::Load<Template>("Tests/Panel");
  for (const Case& c : cases) c.change(Part(*t->root(), c.part));
  GameObject* fromTemplate = Instantiate(*t);
  // The source here is an ordinary instance, not the template, so this copy has to take its
  // settings from live components.
  GameObject* fromInstance = Instantiate(fromTemplate);
  for (const Case& c : cases) {
    // The lambdas do not know which case they belong to; the trace adds its name to a failure
    // message.
    SCOPED_TRACE(c.what);
    c.expect(Part(*fromTemplate, c.part));
    c.expect(Part(*fromInstance, c.part));
  }
}

}  // namespace
