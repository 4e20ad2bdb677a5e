// The adventure chapter's two steps on the headless app: steering the
// submarine inside its limits, meeting and missing animals, the finale, and
// the window cut-scene's states, narration and skip.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/audio/audio_clip.h"
#include "eng/prefs/prefs.h"
#include "eng/render/camera.h"
#include "game/audio/audio_clip_activator.h"
#include "game/audio/audio_clip_picker.h"
#include "game/audio/audio_controller.h"
#include "game/chapters/adventure/adventure_parts.h"
#include "game/chapters/adventure/adventure_submarine_game.h"
#include "game/chapters/adventure/adventure_window_cut_scene.h"
#include "game/core/game_scene_controller.h"
#include "game/core/player_prefs_keys.h"
#include "game/presentation/swf_simple_animator.h"
#include "whale_fixture.h"

namespace {

using namespace nautilo;

std::string MetAnimal() {
  return eng::Preferences::Current().GetString(VelmoPlayerPrefsKeys::adverntureMetAnimal, "?");
}

class VoyageTest : public whale_test::WhaleTest {
protected:
  VoyageTest() {
    AddAudio({"lumora_wonder", "return", "move", "done", "haha", "lumora_Octopus1", "lumora_Starfish1"});
    eng::GameObject* root = eng::GameObject::Create("Voyage");
    root->SetActive(false);
    game = root->AddComponent<AdventureSubmarineGame>();

    eng::GameObject* subGo = eng::GameObject::Create("Submarine", &root->transform());
    sub = subGo->AddComponent<Submarine>();
    eng::GameObject* grip = eng::GameObject::Create("Grip", &subGo->transform());
    grip->AddComponent<eng::CircleCollider2D>(0.8f);
    sub->input = grip->AddComponent<UserInput>();
    eng::GameObject* meet = eng::GameObject::Create("Meet", &subGo->transform());
    sub->col = meet->AddComponent<eng::BoxCollider2D>(eng::Vec2{2, 1.5f});
    sub->boost = eng::GameObject::Create("Boost", &subGo->transform());
    game->submarine = sub;

    eng::GameObject* drift = eng::GameObject::Create("AnimalAppear", &root->transform());
    appear = drift->AddComponent<AnimalAppear>();
    appear->move = drift->AddComponent<MovePosition>();
    appear->move->speed = 3;
    appear->move->direction = {-1, 0, 0};
    appear->startX = 10;
    appear->minY = -2;
    appear->maxY = 2;
    for (const char* name : {"Octopus", "Starfish"})
      appear->animalList.push_back(eng::GameObject::Create(name, &drift->transform()));
    game->animalAppear = appear;
    game->meetDelayMin = game->meetDelayMax = 0.5f;

    eng::GameObject* fail = eng::GameObject::Create("Fail", &root->transform());
    fail->transform().set_position({-12, 0, 0});
    game->failCollider = fail->AddComponent<eng::BoxCollider2D>(eng::Vec2{4, 20});

    eng::GameObject* panel = eng::GameObject::Create("Panel", &root->transform());
    foundUI = panel->AddComponent<AdventurePanel>();
    for (const char* name : {"Octopus", "Starfish"}) {
      foundUI->onIcons.push_back({name, eng::GameObject::Create(std::string(name) + "On", &panel->transform())});
      foundUI->offIcons.push_back({name, eng::GameObject::Create(std::string(name) + "Off", &panel->transform())});
      foundUI->onIcons.back().obj->SetActive(false);
    }
    game->foundUI = foundUI;
    game->guideUI = eng::GameObject::Create("Guide", &root->transform());
    game->finishAnimation = eng::GameObject::Create("Finish", &root->transform());
    game->finishAnimation->SetActive(false);
    game->complete = [this] { ++completes; };
    root->SetActive(true);
    Frames(1);
  }

  void Seconds(float s) { Frames(static_cast<int>(s * 30 + 0.5f)); }
  eng::GameObject* Shown() {
    for (const auto& a : appear->animalList)
      if (a.get() && a->activeSelf()) return a.get();
    return nullptr;
  }
  eng::Vec3 SubAt() const { return sub->transform().position(); }

  AdventureSubmarineGame* game = nullptr;
  Submarine* sub = nullptr;
  AnimalAppear* appear = nullptr;
  AdventurePanel* foundUI = nullptr;
  int completes = 0;
};

TEST_F(VoyageTest, TheSubmarineFollowsItsOwnFingerWithItsOffsetAndStaysInsideTheEdges) {
  EXPECT_EQ(played["lumora_wonder"], 1);
  EXPECT_EQ(played["return"], 0);  // nothing met yet in this visit
  EXPECT_EQ(MetAnimal(), "");
  const eng::Camera* cam = eng::Camera::main();
  EXPECT_FLOAT_EQ(game->limitYMax, cam->orthographicSize() - 1.1f);
  EXPECT_FLOAT_EQ(game->limitXMax, (cam->orthographicSize() - 1.1f) * cam->aspect());

  // A press beside the submarine steers nothing.
  app().DragWorld({3, 3}, {5, 3}, 4);
  EXPECT_EQ(SubAt(), eng::Vec3(0, 0, 0));
  // Held 0.5 right of its centre: the submarine keeps that offset.
  app().PressWorld({0.5f, 0});
  Frames(1);
  EXPECT_TRUE(sub->boost->activeSelf());
  EXPECT_EQ(played["move"], 1);
  // (A move reaches the pointer layer in the frame after it is made.)
  app().MoveWorld({2.5f, 1});
  Frames(2);
  EXPECT_NEAR(SubAt().x, 2, 1e-4);
  EXPECT_NEAR(SubAt().y, 1, 1e-4);
  // A second finger on it is ignored while the first holds it.
  app().PressWorld({2, 1}, 1);
  Frames(1);
  app().MoveWorld({-2, -1}, 1);
  Frames(2);
  EXPECT_NEAR(SubAt().x, 2, 1e-4);
  app().ReleaseWorld({-2, -1}, 1);
  // However far the finger goes, the submarine stays 1.1 inside the edges.
  app().MoveWorld({40, -40});
  Frames(2);
  EXPECT_FLOAT_EQ(SubAt().x, game->limitXMax);
  EXPECT_FLOAT_EQ(SubAt().y, game->limitYMin);
  app().ReleaseWorld({40, -40});
  Frames(1);
  EXPECT_FALSE(sub->boost->activeSelf());
}

TEST_F(VoyageTest, AMissedAnimalIsReplacedAndAMetOneLightsItsIconAndEndsTheStep) {
  Seconds(0.6f);
  eng::GameObject* first = Shown();
  ASSERT_NE(first, nullptr);
  // Drifting left at 3 units a second from x = 10 it reaches the fail zone
  // (x < -10) in about 7 s, unmet: hidden, back at the start, another pause.
  Seconds(6.9f);
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_FLOAT_EQ(appear->transform().position().x, 10);
  EXPECT_EQ(appear->animalList.size(), 2u);
  Seconds(0.6f);
  eng::GameObject* next = Shown();
  ASSERT_NE(next, nullptr);
  const std::string name = next->name();

  // It enters off-screen (x = 10); two seconds on it is well in view, and
  // the submarine goes to meet it.
  Seconds(2);
  const eng::Vec2 animal = next->transform().position().xy();
  ASSERT_LT(animal.x, game->limitXMax);
  app().PressWorld({0, 0});
  Frames(1);
  app().MoveWorld(animal + eng::Vec2{-0.6f, 0});
  Frames(3);
  EXPECT_TRUE(appear->Met());
  EXPECT_EQ(MetAnimal(), name);
  EXPECT_TRUE(foundUI->gameObject().transform().Find(name + "On")->gameObject().activeSelf());
  EXPECT_FALSE(foundUI->gameObject().transform().Find(name + "Off")->gameObject().activeSelf());
  EXPECT_EQ(played["lumora_" + name + "1"], 1);
  EXPECT_TRUE(game->guideUI->activeSelf());
  EXPECT_EQ(completes, 0);
  // The finger keeps moving: the submarine no longer follows.
  const eng::Vec3 at = SubAt();
  app().MoveWorld({-5, -3});
  Seconds(0.6f);
  EXPECT_EQ(SubAt(), at);
  EXPECT_EQ(completes, 1);
  Frames(1);
  ASSERT_EQ(appear->animalList.size(), 1u);
  EXPECT_NE(appear->GetCurrentAnimalName(), name);
}

TEST_F(VoyageTest, WithEveryAnimalMetTheNextVisitOfTheStepIsTheFinale) {
  game->gameObject().SetActive(false);
  for (auto& a : appear->animalList) eng::Destroy(a.get());
  appear->animalList.clear();
  eng::Preferences::Current().SetString(VelmoPlayerPrefsKeys::adverntureMetAnimal, "Octopus");
  game->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(played["return"], 1);
  EXPECT_TRUE(game->IsFinishing());
  EXPECT_TRUE(game->finishAnimation->activeSelf());
  EXPECT_EQ(played["done"], 1);
  EXPECT_EQ(played["haha"], 1);
  // Steering is over.
  app().DragWorld({0, 0}, {3, 0}, 3);
  EXPECT_EQ(SubAt(), eng::Vec3(0, 0, 0));
  EXPECT_EQ(completes, 0);  // the scene ends itself, not the chain
  // Three seconds on, the scene registry is asked once for the next chapter
  // (configured with none here, which it reports).
  GameSceneController::UseSceneConfigs({});
  const std::string asked = "LoadAndPlayGame: no scene is configured";
  Seconds(2.4f);  // (the drag above took a fifth of a second)
  EXPECT_EQ(logs().Count(eng::LogLevel::Error, asked), 0);
  Seconds(0.8f);
  EXPECT_EQ(logs().Count(eng::LogLevel::Error, asked), 1);
  Seconds(5);
  EXPECT_EQ(logs().Count(eng::LogLevel::Error, asked), 1);
}

TEST_F(VoyageTest, ANewVisitStartsCleanAndTheEngineHumStopsWithTheStep) {
  // A visit that ended mid-chapter left its last animal behind.
  eng::Preferences::Current().SetString(VelmoPlayerPrefsKeys::adverntureMetAnimal, "Octopus");
  eng::GameObject* again = eng::GameObject::Create("Voyage2");
  again->SetActive(false);
  again->AddComponent<AdventureSubmarineGame>();
  again->SetActive(true);
  EXPECT_EQ(MetAnimal(), "");

  app().PressWorld({0, 0});
  Frames(1);
  AudioClipActivator* hum = AudioController::Instance()->GetClipByKey("move");
  ASSERT_FALSE(hum->soundIndexes.empty());
  game->DeActivate();
  EXPECT_TRUE(hum->soundIndexes.empty());
}

// Three named states of `frames` frames each under one animator.
SwfSimpleAnimator* MakeAnimal(const std::string& name, eng::Transform& parent, int frames) {
  eng::GameObject* go = eng::GameObject::Create(name, &parent);
  for (const char* state : AdventureWindowCutScene::animationNames) {
    eng::GameObject* s = eng::GameObject::Create(state, &go->transform());
    auto clip = std::make_shared<eng::ClipAsset>();
    clip->path = clip->name = state;
    clip->frameRate = 30;
    clip->frameCount = frames;
    clip->frames.resize(static_cast<size_t>(frames));
    clip->frameBounds.resize(static_cast<size_t>(frames));
    eng::AddClipPlayer(*s, clip);
    s->AddComponent<SwfSimpleAnimation>()->animName = state;
    s->SetActive(false);
  }
  return go->AddComponent<SwfSimpleAnimator>();
}

// The starfish's line lasts three seconds.
class LongLine : public AudioClipPicker {
public:
  int plays = 0;
  AudioClipPtr GetAudioClip() override {
    ++plays;
    return clip_;
  }

private:
  AudioClipPtr clip_ =
      eng::AudioClip::FromSamples("line", 1, eng::kAudioSampleRate, std::vector<int16_t>(3 * eng::kAudioSampleRate, 0));
};

class WindowTest : public whale_test::WhaleTest {
protected:
  WindowTest() {
    AddAudio({"lumora_Octopus2"});
    eng::GameObject* lineGo = eng::GameObject::Create("lumora_Starfish2", &AudioController::Instance()->transform());
    line = lineGo->AddComponent<LongLine>();
    lineGo->AddComponent<AudioClipActivator>()->activatorKey = "lumora_Starfish2";
    eng::Preferences::Current().SetString(VelmoPlayerPrefsKeys::adverntureMetAnimal, "Starfish");
    root = eng::GameObject::Create("Window");
    root->SetActive(false);
    window = root->AddComponent<AdventureWindowCutScene>();
    for (const char* name : {"Octopus", "Starfish"})
      window->animals.push_back({name, MakeAnimal(name, root->transform(), 20)});
    window->skip = eng::GameObject::Create("Skip", &root->transform());
    eng::GameObject* glass = eng::GameObject::Create("Glass", &root->transform());
    glass->AddComponent<eng::BoxCollider2D>(eng::Vec2{10, 8});
    window->input = glass->AddComponent<UserInput>();
    window->complete = [this] { ++completes; };
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 30 + 0.5f)); }
  void Open() {
    window->Activate();
    Frames(2);
  }
  std::string Playing() const {
    const SwfSimpleAnimator* a = window->currentAnimator.get();
    return a && a->curAnim() && !a->IsStopped() ? a->curAnim()->animName : "";
  }

  eng::GameObject* root = nullptr;
  AdventureWindowCutScene* window = nullptr;
  LongLine* line = nullptr;
  int completes = 0;
};

TEST_F(WindowTest, TheMetAnimalPlaysItsStatesInTurnAndATouchMovesItOn) {
  Open();
  EXPECT_FALSE(window->animals[0].animator->gameObject().activeSelf());
  EXPECT_TRUE(window->animals[1].animator->gameObject().activeSelf());
  EXPECT_EQ(Playing(), "state0");
  Frames(21);  // a state plays to its end, then the next one
  EXPECT_EQ(Playing(), "state1");
  app().TapWorld({0, 0});
  Frames(1);
  EXPECT_EQ(Playing(), "state2");
  app().TapWorld({0, 0});
  Frames(1);
  EXPECT_EQ(Playing(), "state0");  // wraps
}

TEST_F(WindowTest, TheNarrationEndsTheStepAndSkipEndsItOnceBeforeIt) {
  Open();
  EXPECT_FALSE(window->skip->activeSelf());
  Seconds(1.0f);
  EXPECT_EQ(line->plays, 1);
  EXPECT_EQ(played["lumora_Octopus2"], 0);
  Seconds(3.3f);
  EXPECT_EQ(completes, 0);
  Seconds(0.3f);  // the line's three seconds and half a second more
  EXPECT_EQ(completes, 1);

  // Again, skipped once the button shows: one completion, and the
  // narration's wait does not complete the step a second time.
  window->DeActivate();
  Frames(1);
  Open();
  Seconds(1.8f);
  EXPECT_FALSE(window->skip->activeSelf());
  Seconds(0.3f);
  EXPECT_TRUE(window->skip->activeSelf());
  window->OnButtonSkip();
  EXPECT_EQ(completes, 2);
  EXPECT_FALSE(window->skip->activeSelf());
  Seconds(4);
  EXPECT_EQ(completes, 2);
}

}  // namespace
