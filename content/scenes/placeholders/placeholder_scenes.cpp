#include "content/scenes/placeholders/placeholder_scenes.h"

#include <memory>
#include <string_view>

#include "content/scenes/common/chapter_scene.h"
#include "content/scenes/common/scene_art.h"
#include "content/templates/widgets/ui_kit.h"
#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/physics/physics.h"
#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/scene/scene_manager.h"
#include "eng/ui/button.h"
#include "eng/ui/event_system.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "game/core/game_base.h"
#include "game/core/game_controller.h"
#include "game/core/text_by_language.h"
#include "game/input/user_input.h"
#include "game/ui/exit_game_button.h"

namespace nautilo::content {

namespace {

// Where the animal swims and how big a finger target it is (world units).
constexpr eng::Vec3 kAnimalAt{0, -1.3f, 0};
// A fixed size rather than one measured from the clip, so the target is the same for every animal
// and exists even when no clip was loaded.
constexpr eng::Vec2 kAnimalTouchSize{5.0f, 3.6f};
constexpr eng::Vec2 kSignSize{1100, 280};

// The sign over the sea: a cream board with the words, in the current language.
void AddSign(eng::RectTransform& canvas) {
  eng::RectTransform* sign = CreateRect("Sign", canvas, {0.5f, 1}, {0, -170}, kSignSize);
  // Built inactive: the labels take their words when it is switched on.
  sign->gameObject().SetActive(false);
  AddSlicedImage(*sign, "UI/Panels/popup", kPanelBorders, kCream, kCream);
  // The insets run left, bottom, right, top. The bottom one is the sign height less the band,
  // which keeps the title inside the panel's top band. The message below starts at kPanelBand + 6
  // from the top, leaving 12 units between the two.
  eng::RectTransform* title = CreateStretched("Title", *sign, 60, kSignSize.y - kPanelBand + 6, 60, 4);
  LabelStyle titleStyle;
  titleStyle.fontSize = 60;
  titleStyle.color = kWhite;
  titleStyle.wrap = false;
  AddLabel(*title, "", titleStyle);
  title->gameObject().AddComponent<TextByLanguage>()->key = "soon_title";
  eng::RectTransform* message = CreateStretched("Message", *sign, 60, 20, 60, kPanelBand + 6);
  LabelStyle messageStyle;
  messageStyle.fontSize = 46;
  AddLabel(*message, "", messageStyle);
  message->gameObject().AddComponent<TextByLanguage>()->key = "soon_msg";
  sign->gameObject().SetActive(true);
}

// The one step: the animal, which completes the step when tapped.
void AddTapStep(ChapterScene& scene, const PlaceholderChapter& chapter) {
  auto* step = AddStep<GameBase>(scene, "SoonStep");
  eng::GameObject* stepObject = &step->gameObject();

  eng::GameObject* animal = eng::GameObject::Create("Animal", &stepObject->transform());
  animal->transform().set_localPosition(kAnimalAt);
  std::shared_ptr<eng::ClipAsset> asset;
  eng::Contain("loading a placeholder clip", std::string_view(chapter.clipPath),
               [&] { asset = eng::Resources::LoadOrNull<eng::ClipAsset>(chapter.clipPath); });
  // With no clip the animal is simply not drawn. The collider and the input below are added either
  // way, so the step can still be completed by a tap.
  if (asset) {
    eng::VectorClipController* player = eng::AddClipPlayer(*animal, asset);
    player->set_loopMode(eng::ClipLoopMode::Loop);
    player->autoPlay = true;
    if (auto* clip = animal->GetComponent<eng::VectorClip>()) clip->set_sortingLayerName("Character");
  }
  animal->AddComponent<eng::BoxCollider2D>(kAnimalTouchSize);
  auto* input = animal->AddComponent<UserInput>();
  // The callback holds a handle, not a raw pointer, and gets null from it once the step is gone.
  // The IsComplete test makes a second tap do nothing, so the step is not completed twice.
  input->onPressed.Add([handle = eng::Handle<GameBase>(step)](const UserInputEventData&) {
    if (GameBase* s = handle.get(); s && !s->IsComplete()) s->Complete();
  });
}

void BuildPlaceholder(const PlaceholderChapter& chapter) {
  ChapterScene scene = BeginChapterScene();
  PlaceSeaBackdrop();
  PlaceSeaweed();
  AddTapStep(scene, chapter);
  AddSign(*scene.ui);
}

}  // namespace

const std::vector<PlaceholderChapter>& PlaceholderChapters() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. The scene name is the key for registration, so each row needs its own.
  static const std::vector<PlaceholderChapter> kChapters{
      {EGameType::Nautilo_Whale, "Whale_Soon", "Clips/Animals/Whale/idle"},
      {EGameType::Nautilo_Shark, "Shark_Soon", "Clips/Animals/Shark/idle"},
      {EGameType::Nautilo_Crab, "Crab_Soon", "Clips/Animals/Crab/idle"},
      {EGameType::Nautilo_Turtle, "Turtle_Soon", "Clips/Animals/Turtle/idle"},
      {EGameType::Nautilo_BlowFish, "BlowFish_Soon", "Clips/Animals/Blowfish/idle"},
      {EGameType::Nautilo_Seal, "Seal_Soon", "Clips/Animals/Seal/idle"},
      {EGameType::Nautilo_Penguin, "Penguin_Soon", "Clips/Animals/Penguin/idle"},
      {EGameType::Nautilo_Adventure, "Adventure_Soon", "Clips/Animals/Submarine/idle"},
  };
  return kChapters;
}

void RegisterPlaceholderScenes() {
  for (const PlaceholderChapter& chapter : PlaceholderChapters()) {
    // A name that is already registered keeps its scene, which is also what makes a repeated call
    // harmless.
    if (eng::SceneManager::IsRegistered(chapter.sceneName)) continue;
    // The row is captured by value because the builder runs later, long after this loop. The
    // preload names the same path that AddTapStep loads.
    eng::SceneManager::Register(chapter.sceneName, eng::SceneDefinition([chapter] {
                                                     BuildPlaceholder(chapter);
                                                   }).Preload<eng::ClipAsset>(chapter.clipPath));
  }
}

}  // namespace nautilo::content
