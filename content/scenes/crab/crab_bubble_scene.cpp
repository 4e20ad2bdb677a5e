// The crab's bubble game on the still beach: soap bubbles drift down from
// ten spots above the crab; a press on either half of the screen snaps the
// claw of that side up into its reach.
#include <memory>
#include <string>

#include "content/scenes/common/scene_art.h"
#include "content/scenes/crab/crab_scene_parts.h"
#include "content/scenes/crab/crab_scenes.h"
#include "content/templates/widgets/ui_kit.h"
#include "eng/anim/keyframe_animation.h"
#include "eng/anim/keyframe_asset.h"
#include "eng/physics/physics.h"
#include "eng/render/sorting_group.h"
#include "eng/scene/game_object.h"
#include "eng/scene/templates.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/text.h"
#include "game/chapters/crab/crab_animations.h"
#include "game/chapters/crab/crab_bubble.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/input/user_input.h"
#include "game/presentation/mover_set_rigidbody_velocity.h"
#include "game/presentation/score_text_ui.h"
#include "game/presentation/swf_clip_event.h"
#include "game/presentation/swf_simple_animation.h"
#include "game/presentation/swf_simple_animator.h"
#include "game/presentation/timer.h"
#include "game/presentation/timer_ui.h"

namespace nautilo::content {

namespace {

constexpr const char* kBubbleTemplate = "Crab/Bubble";
constexpr eng::Vec3 kCrabAt{0, -2.9f, 0};
constexpr float kCrabScale = 0.8f;
// Each claw's reach: from the middle out past where the snap takes it, and
// from the crab's eyes up to the middle of the screen. A bubble swaying
// over the middle is in both; x = 0 presses go left.
constexpr eng::Vec2 kReachSize{3.6f, 3.8f};
constexpr eng::Vec3 kLeftReach{-1.9f, -0.6f, 0};
constexpr eng::Vec3 kRightReach{1.9f, -0.6f, 0};
// Spots above the top edge, across the crab's reach.
constexpr float kSpotY = 6.2f;
constexpr float kSpotXs[10] = {-3.3f, -2.6f, -1.9f, -1.2f, -0.5f, 0.5f, 1.2f, 1.9f, 2.6f, 3.3f};
constexpr float kFallSpeed = 0.9f;
constexpr float kFallSpread = 0.2f;
// Long enough to fall past the crab and off the bottom.
constexpr float kBubbleLife = 14;
constexpr float kBubbleBox = 1.7f;

// The pop: the look swells and fades (the fever bubble bigger and slower,
// as its destruction waits 0.5 s).
std::shared_ptr<eng::KeyframeAsset> PopAnimation(bool fever) {
  auto pop = std::make_shared<eng::KeyframeAsset>();
  const float t = fever ? Crab_Bubble::FEVER_POP_DESTROY_TIME : Crab_Bubble::POP_DESTROY_TIME;
  const float swell = fever ? 1.7f : 1.35f;
  pop->name = fever ? "fever_pop" : "bubble_pop";
  pop->duration = t;
  for (eng::KeyframeProperty p : {eng::KeyframeProperty::ScaleX, eng::KeyframeProperty::ScaleY})
    pop->curves.push_back({"", p, {{0, 1}, {t * 0.6f, swell}, {t, swell * 1.1f}}});
  pop->curves.push_back({"", eng::KeyframeProperty::Alpha, {{0, 1}, {t * 0.4f, 0.9f}, {t, 0}}});
  return pop;
}

void BuildBubble(eng::GameObject& root) {
  root.AddComponent<eng::BoxCollider2D>(eng::Vec2{kBubbleBox, kBubbleBox})->set_isTrigger(true);
  auto* body = root.AddComponent<eng::Rigidbody2D>();
  body->set_bodyType(eng::RigidbodyType2D::Kinematic);
  body->set_gravityScale(0);
  auto* drift = root.AddComponent<Mover_SetRigidbodyVelocity>();
  drift->direction = {0, -1, 0};
  drift->moveSpeed = kFallSpeed;
  drift->speedDeviation = kFallSpread;
  root.AddComponent<InteractableObject>();
  root.AddComponent<CrabBubble>();
  // The game puts the group at order -2: behind the crab on its layer.
  root.AddComponent<eng::SortingGroup>()->set_sortingLayerName("Character");
  static const std::shared_ptr<eng::KeyframeAsset> kPop = PopAnimation(false);
  static const std::shared_ptr<eng::KeyframeAsset> kFeverPop = PopAnimation(true);
  for (int i = 0; i <= Crab_Bubble::FEVER_LOOK; ++i) {
    const bool fever = i == Crab_Bubble::FEVER_LOOK;
    const std::string art = fever ? "bubble_fever" : "bubble_" + std::to_string(i);
    eng::SpriteRenderer* look = Place("Look" + std::to_string(i),
                                      SpriteOr(std::string(kCrabArt) + art, eng::Color(0.85f, 0.95f, 1, 0.7f),
                                               fever ? eng::Vec2{2.5f, 2.5f} : eng::Vec2{2, 2}),
                                      {}, "Character", 0, &root.transform());
    auto* pop = look->gameObject().AddComponent<eng::KeyframeAnimation>();
    pop->set_animation(fever ? kFeverPop : kPop);
    pop->set_enabled(false);
    look->gameObject().SetActive(false);
  }
}

// The score (top right) and the time left (top middle), transparent until
// a run fades them in.
void BuildBoard(Crab_Bubble& game) {
  eng::RectTransform& canvas = *CreateOverlayCanvas(&game.transform(), "UI");
  LabelStyle style;
  style.fontSize = 72;
  style.color = kInk;

  eng::RectTransform* score = CreateRect("Score", canvas, {1, 1}, {-220, -110}, {320, 150});
  eng::RectTransform* scorePlate = CreateStretched("Plate", *score);
  AddImage(*scorePlate, "UI/Lobby/plate", kCream)->raycastTarget = false;
  eng::RectTransform* scoreIcon = CreateRect("Icon", *score, {0, 0.5f}, {70, 0}, {110, 110});
  AddImage(*scoreIcon, std::string(kCrabArt) + "bubble_0", kWhite)->raycastTarget = false;
  eng::RectTransform* scoreLabel = CreateStretched("Label", *score, 120, 0, 20, 0);
  auto* scoreUI = score->gameObject().AddComponent<ScoreTextUI>();
  scoreUI->scoreText = AddLabel(*scoreLabel, "0", style);
  game.scoreUI = scoreUI;

  eng::RectTransform* timer = CreateRect("Timer", canvas, {0.5f, 1}, {0, -110}, {300, 150});
  eng::RectTransform* timerPlate = CreateStretched("Plate", *timer);
  AddImage(*timerPlate, "UI/Lobby/plate", kCream)->raycastTarget = false;
  eng::RectTransform* timerLabel = CreateStretched("Label", *timer);
  auto* timerUI = timer->gameObject().AddComponent<TimerUI>();
  timerUI->timerText = AddLabel(*timerLabel, "01:00", style);
  game.timerUI = timerUI;

  for (eng::RectTransform* board : {score, timer})
    for (eng::Graphic* g : board->gameObject().GetComponentsInChildren<eng::Graphic>(true)) {
      eng::Color c = g->color();
      c.a = 0;
      g->set_color(c);
    }
}

}  // namespace

void BuildCrabBubbleStep(Crab_Bubble& game) {
  if (!eng::Templates::IsRegistered(kBubbleTemplate)) eng::Templates::Register(kBubbleTemplate, BuildBubble);
  eng::Transform& step = game.transform();

  SwfSimpleAnimator* crab = AddCrabCharacter("Crab", kCrabAt, kCrabScale,
                                             {{"Idle", "Clips/Animals/Crab/idle"},
                                              {"Left", "Clips/Animals/Crab/snap_left", eng::ClipLoopMode::Once},
                                              {"Right", "Clips/Animals/Crab/snap_right", eng::ClipLoopMode::Once}},
                                             "Character", 0, &step);
  game.crab = crab;
  for (const char* side : {"Left", "Right"})
    if (SwfSimpleAnimation* anim = FindCrabAnimation(&crab->gameObject(), side))
      anim->gameObject().AddComponent<SwfClipEndEvent>()->onFrameReached.Add([g = eng::Handle<Crab_Bubble>(&game)] {
        if (Crab_Bubble* b = g.get()) b->OnLeftAndRightAnimEnd();
      });

  auto reach = [&](const char* name, eng::Vec3 at) {
    eng::GameObject* go = eng::GameObject::Create(name, &step);
    go->transform().set_localPosition(at);
    auto* box = go->AddComponent<eng::BoxCollider2D>(kReachSize);
    box->set_isTrigger(true);
    return box;
  };
  game.leftRange = reach("LeftReach", kLeftReach);
  game.rightRange = reach("RightReach", kRightReach);

  // The whole screen takes presses; its box sits behind everything else.
  eng::GameObject* field = eng::GameObject::Create("PlayField", &step);
  field->AddComponent<eng::BoxCollider2D>(eng::Vec2{40, 12})->set_isTrigger(true);
  game.input = field->AddComponent<UserInput>();

  eng::GameObject* bubbles = eng::GameObject::Create("Bubbles", &step);
  auto* controller = bubbles->AddComponent<InteractableObjectController>();
  controller->prefab = eng::Templates::Prototype(kBubbleTemplate)->GetComponent<InteractableObject>();
  controller->genTime = Crab_Bubble::DEFUALT_MODE_GEN_TIME;
  controller->lifeTime = kBubbleLife;
  game.interactableController = controller;

  for (int i = 0; i < 10; ++i) {
    eng::GameObject* spot = eng::GameObject::Create("Spot" + std::to_string(i), &step);
    spot->transform().set_localPosition({kSpotXs[i], kSpotY, 0});
    game.BubbleGenerateSpots.push_back(&spot->transform());
  }
  BuildBoard(game);
}

}  // namespace nautilo::content
