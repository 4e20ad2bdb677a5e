/*
 * Runs a game of pressing the right animals as they jump up at fixed spots, until a gauge is full.
 * Pressing the tutorial starts the spawner; OnAnimalCreated then dresses each new animal, takes
 * its spot off the free list and starts its jump, whose end gives the spot back through FreeSpot.
 * Correct presses charge the gauge and may shorten the spawn times. A full gauge stops the spawner
 * and leads to the finale. The free list and the spawner must stay in step, so each change to the
 * list is followed by UpdatePositionGetter.
 */
#include "game/chapters/penguin/penguin_find_game.h"

#include <algorithm>

#include "eng/anim/vector_clip.h"
#include "eng/core/log.h"
#include "eng/core/random.h"
#include "eng/physics/physics.h"
#include "eng/scene/contain.h"
#include "eng/scene/transform.h"
#include "eng/tween/tween.h"
#include "eng/ui/slider.h"
#include "game/audio/audio_controller.h"
#include "game/core/velmo_extension_method.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/input/pointer_extension_method.h"
#include "game/input/position_getter.h"
#include "game/input/user_input.h"
#include "game/presentation/sign.h"
#include "game/presentation/smooth_slider.h"
#include "game/presentation/velmo_effect.h"

namespace nautilo {

void PenguinFindGame::Start() {
  // The two lists are matched by index. A mismatch is logged and play goes on, with
  // OnAnimalCreated using default properties for clips beyond the shorter list.
  if (swfClips.size() != animalProperties.size())
    eng::Log::Error("PenguinFindGame on '" + gameObject().name() + "': " + std::to_string(swfClips.size()) +
                    " clips but " + std::to_string(animalProperties.size()) +
                    " animal properties; give both lists one entry per animal kind");
  if (SmoothSlider* gauge = scoreUI.get()) {
    // The range is set before the value, so that the gauge's first value is placed on the right
    // scale.
    if (eng::Slider* slider = gauge->Slider()) slider->set_maxValue(maxScore);
    gauge->SetValue(0);
  }
  // genPositionList is the working copy of free spots; genPositions itself is not changed by play.
  genPositionList = genPositions;
  if (InteractableObjectController* spawner = genController.get())
    spawner->Initialize(std::make_shared<PositionGetter_RandomPoints>(genPositions));
  if (eng::GameObject* hint = tutorial.get()) hint->SetActive(true);
  PlayKey("penguin_kavi_find");
}

void PenguinFindGame::CollectMissingBindings(std::vector<std::string>& missing) const {
  Require(missing, tutorialInput.get() != nullptr, "tutorialInput");
  Require(missing, tutorial.get() != nullptr, "tutorial");
  Require(missing, genController.get() != nullptr, "genController");
  Require(missing, scoreUI.get() != nullptr, "scoreUI");
  Require(missing, endingAnimation.get() != nullptr, "endingAnimation");
  Require(missing, !genPositions.empty(), "genPositions");
  // Unequal lists count as missing here, although Start merely logs them.
  Require(missing, !swfClips.empty() && swfClips.size() == animalProperties.size(), "swfClips/animalProperties");
}

void PenguinFindGame::OnEnable() {
  if (InteractableObjectController* spawner = genController.get())
    spawner->onObjCreated.Add(this, &PenguinFindGame::OnAnimalCreated);
  if (UserInput* input = tutorialInput.get()) input->onPressed.Add(this, &PenguinFindGame::OnTutorialPressed);
  if (SmoothSlider* gauge = scoreUI.get()) gauge->onFullCharged.Add(this, &PenguinFindGame::OnFullCharged);
}

void PenguinFindGame::OnDisable() {
  if (InteractableObjectController* spawner = genController.get())
    spawner->onObjCreated.Remove(this, &PenguinFindGame::OnAnimalCreated);
  if (UserInput* input = tutorialInput.get()) input->onPressed.Remove(this, &PenguinFindGame::OnTutorialPressed);
  if (SmoothSlider* gauge = scoreUI.get()) gauge->onFullCharged.Remove(this, &PenguinFindGame::OnFullCharged);
}

void PenguinFindGame::OnTutorialPressed(const UserInputEventData&) {
  eng::GameObject* hint = tutorial.get();
  // One start: a second press on a tutorial left showing must not restart the spawner.
  if (hint && !hint->activeSelf()) return;
  if (hint) hint->SetActive(false);
  if (InteractableObjectController* spawner = genController.get()) spawner->Play();
}

// Hands the spawner a new position source built from the spots free right now. Without it, a new
// animal could appear on a spot where another is still jumping.
void PenguinFindGame::UpdatePositionGetter() {
  if (InteractableObjectController* spawner = genController.get())
    spawner->Initialize(std::make_shared<PositionGetter_RandomPoints>(genPositionList));
}

void PenguinFindGame::OnAnimalCreated(InteractableObject& obj) {
  eng::GameObject& animal = obj.gameObject();
  eng::Transform& t = animal.transform();
  // Saved before the jump moves the animal. The same value is the key in the free list, the
  // landing point and what FreeSpot gives back.
  const eng::Vec3 spot = t.position();

  AnimalProperty kind;
  if (!swfClips.empty()) {
    // The upper bound must be exclusive, since k indexes swfClips directly.
    const size_t k = static_cast<size_t>(eng::Random::Current().Range(0, static_cast<int>(swfClips.size())));
    if (auto* clip = animal.GetComponentInChildren<eng::VectorClip>(true)) clip->set_clip(swfClips[k]);
    // One index picks both look and rules, so a clip always goes with its own correct flag, size
    // and angle. Past the end of the properties, kind keeps its defaults.
    if (k < animalProperties.size()) kind = animalProperties[k];
  }
  t.set_eulerAngles(kind.euler);
  obj.isCorrect = kind.correct;
  if (auto* box = animal.GetComponentInChildren<eng::BoxCollider2D>(true)) box->set_size(kind.colliderSize);
  if (auto* input = animal.GetComponentInChildren<UserInput>(true))
    input->onPressed.Add(this, &PenguinFindGame::OnAnimalPressed);

  // Take the spot; with none left the spawner rests until a jump ends.
  auto taken = std::find(genPositionList.begin(), genPositionList.end(), spot);
  // The search is by equality, so it finds the spot when the spawner has placed the animal exactly
  // on a listed point. Erasing end() would be undefined, hence the test.
  if (taken != genPositionList.end()) genPositionList.erase(taken);
  UpdatePositionGetter();
  if (genPositionList.empty())
    if (InteractableObjectController* spawner = genController.get()) spawner->Stop();

  // The animal starts at zero size, grows while it rises and shrinks back to zero as it lands.
  t.set_localScale({0, 0, 0});
  // Tagged with the animal: the jump ends with it. Its last step frees the spot.
  eng::Tween::Sequence()
      .Append(eng::Tween::Move(t, spot + eng::Vec3{0, JUMP_DISTANCE, 0}, jumpUpTime).SetEase(eng::Ease::OutCirc))
      .Join(eng::Tween::Scale(t, kind.scale, jumpUpTime).SetEase(eng::Ease::OutCirc))
      .Append(eng::Tween::Move(t, spot, jumpDownTime).SetEase(eng::Ease::InCirc))
      .Join(eng::Tween::Scale(t, eng::Vec3{0, 0, 0}, jumpDownTime).SetEase(eng::Ease::InCirc))
      .AppendCallback([self = eng::Handle<PenguinFindGame>(this), spot] {
        // The sequence is tied to the animal, not to this game, so it may finish after the game is
        // gone; the handle covers that case.
        if (PenguinFindGame* game = self.get()) game->FreeSpot(spot);
      })
      .SetTarget(&animal);
  PlayKey("jump");
}

void PenguinFindGame::FreeSpot(eng::Vec3 spot) {
  genPositionList.push_back(spot);
  UpdatePositionGetter();
  InteractableObjectController* spawner = genController.get();
  const SmoothSlider* gauge = scoreUI.get();
  // Restarts a spawner that rested for want of spots. One already playing is not restarted, and a
  // full gauge keeps it stopped, because jumps still under way at the end also land here.
  if (spawner && !spawner->IsPlaying() && !(gauge && gauge->IsFullCharged())) spawner->Play();
}

void PenguinFindGame::OnAnimalPressed(const UserInputEventData& data) {
  UserInput* input = data.userInput.get();
  // The input may sit on a child of the animal, so the search goes up through the parents.
  const InteractableObject* animal = input ? input->GetComponentInParent<InteractableObject>(true) : nullptr;
  if (!input || !animal) return;
  const bool correct = animal->isCorrect;

  eng::Contain("showing the sign", this, [&] {
    Sign* sign = Sign::CreateSignObject(correct ? SIGN_TYPE::Correct : SIGN_TYPE::Wrong, true, !correct);
    if (sign && data.pointer)
      sign->transform().set_position(eng::Vec3(PointerExtensionMethod::WrapPointer(*data.pointer).worldPosition, 0));
  });

  if (correct) {
    SmoothSlider* gauge = scoreUI.get();
    // Read before this touch's charge runs: the touch that carries the gauge
    // past a mark does not itself speed things up.
    const float ratio = gauge ? gauge->GetChargedRatio() : 0;
    // The charge is spread over ADD_SCORE_TIME, so the gauge fills, and OnFullCharged follows, on
    // its own schedule.
    if (gauge) gauge->AddProgress(addScore, ADD_SCORE_TIME);
    PlayKey("O");
    const bool speedUp =
        (feverStep == 0 && ratio >= FEVER_1_SCORE_UI_RATIO) || (feverStep == 1 && ratio >= FEVER_2_SCORE_UI_RATIO);
    // feverStep goes 0, 1, 2 and each step is used once; at 2 neither condition holds. A single
    // press moves one step at most, even with the gauge past both marks. The factors build up: a
    // multiple of 0.5 would leave genTime at a half, then a quarter.
    if (speedUp) {
      if (InteractableObjectController* spawner = genController.get()) {
        spawner->genTime *= feverAppearMultiple;
        spawner->deviation *= feverAppearMultiple;
      }
      ++feverStep;
    }
  }
  // Each animal counts once; it finishes its jump untouched.
  input->onPressed.Remove(this, &PenguinFindGame::OnAnimalPressed);
}

// Ends play but not the jumps in progress. Their FreeSpot calls still come, and the full-gauge
// test there keeps them from undoing this Stop.
void PenguinFindGame::OnFullCharged() {
  if (SmoothSlider* gauge = scoreUI.get()) VelmoExtensionMethod::FadeChildren(gauge->gameObject(), 0, GAUGE_FADE_TIME);
  if (InteractableObjectController* spawner = genController.get()) spawner->Stop();
  StartTask(CFinale());
}

eng::Task PenguinFindGame::CFinale() {
  co_await eng::WaitSeconds{ENDING_DELAY};
  if (eng::GameObject* ending = endingAnimation.get()) ending->SetActive(true);
  PlayKey("ending2");
  eng::Contain("showing the twinkle", this, [] { VelmoEffect::Instance()->ShowTwinkleOnScreen(); });
  const AudioClipPtr line = AudioController::PlayClipByKeyFor(*this, "PenguinFindGame", "penguin_kavi_goodjob");
  // The closing line is heard in full before COMPLETE_DELAY begins: a 3 s clip gives a wait of 3 s
  // plus that delay, and no clip gives the delay alone.
  const float spoken = line ? static_cast<float>(line->length()) : 0.0f;
  co_await eng::WaitSeconds{spoken + COMPLETE_DELAY};
  Complete();
}

void PenguinFindGame::PlayKey(const char* key) const {
  AudioController::PlayClipByKeyFor(*this, "PenguinFindGame", key);
}

}  // namespace nautilo
