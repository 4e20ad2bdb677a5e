/*
 * Hides a fixed number of fish, each with its own look, and counts them as they are found. Start()
 * sets up the round; each fish then reports through onMove, which raises the score, and onFinish,
 * which checks whether the round is over. Once it is, timers bring the end effect and then the
 * scene-change effect. GameEnd() completes the step and does nothing before that ending has begun.
 */
#include "game/chapters/fish/fish_find1.h"

#include "eng/core/error.h"
#include "eng/core/random.h"
#include "eng/scene/contain.h"
#include "eng/scene/templates.h"
#include "eng/tween/tween.h"
#include "game/audio/audio_controller.h"
#include "game/core/velmo_extension_method.h"

namespace nautilo {

namespace {

template <class F> void After(Fish_Find1& game, float seconds, F fn) {
  eng::Tween::DelayedCall(
      seconds,
      [self = eng::Handle<Fish_Find1>(&game), fn]() mutable {
    if (Fish_Find1* g = self.get()) fn(*g);
      },
      &game);
}

}  // namespace

void Fish_Find1::Start() {
  InitFishFind1();
  PlayKey("swimming");
  PlayKey("fish_zuri_find");
}

void Fish_Find1::CollectMissingBindings(std::vector<std::string>& missing) const {
  if (static_cast<int>(fishGenTransforms.size()) < IFISH_COUNT) missing.emplace_back("fishGenTransforms");
  for (const auto& spot : fishGenTransforms)
    if (!spot) missing.emplace_back("fishGenTransforms (an entry)");
  if (!fishFishDestTransform) missing.emplace_back("fishFishDestTransform");
  if (!fishPrefab) missing.emplace_back("fishPrefab");
  if (static_cast<int>(fishClipAssets.size()) < IFISH_COUNT) missing.emplace_back("fishClipAssets");
  if (!sceneChangeEffect) missing.emplace_back("sceneChangeEffect");
}

// The bindings are checked before anything is changed, so a throw leaves the former round as it
// was; the code below can then use them untested.
void Fish_Find1::InitFishFind1() {
  std::vector<std::string> missing;
  CollectMissingBindings(missing);
  if (!missing.empty())
    throw eng::ArgumentError("Fish_Find1 on " + eng::DescribeObject(&gameObject()) + ": the scene left " + missing[0] +
                             " unset; wire every hiding place, the gathering point, the fish template and " +
                             std::to_string(IFISH_COUNT) + " fish looks");
  if (eng::GameObject* end = endCharaterEffect.get()) end->SetActive(false);
  if (eng::GameObject* change = sceneChangeEffect.get()) change->SetActive(false);
  iCurScore = 0;
  _finishing = false;
  if (ScoreTextUI* score = scoreTextUI.get()) {
    // The builder may keep the counter hidden through the opening film.
    score->gameObject().SetActive(true);
    score->SetScore(0);
  }
  for (const auto& old : fishs)
    if (HiddenFish* fish = old.get()) eng::Destroy(&fish->gameObject());
  fishs.clear();

  // The whole list is shuffled and its first IFISH_COUNT entries are used, so no entry serves two
  // fish and spare looks get their turn in other rounds. The places keep their order: fish i goes
  // to spot i.
  VelmoExtensionMethod::Shuffle(fishClipAssets);
  const eng::Vec3 dest = fishFishDestTransform->position();
  for (int i = 0; i < IFISH_COUNT; ++i) {
    eng::Transform* spot = fishGenTransforms[static_cast<size_t>(i)].get();
    HiddenFish* fish = eng::Instantiate(fishPrefab.get(), spot, false);
    fish->gameObject().SetActive(true);
    fish->Init(fishClipAssets[static_cast<size_t>(i)], dest, IFISH_MAX_TOUCH_COUNT);
    fish->onFinish.Add(this, &Fish_Find1::OnFishFinish);
    fish->onMove.Add(this, &Fish_Find1::OnFishMove);
    fish->transform().set_localPosition({0, 0, 0});
    fish->transform().set_rotation(eng::Quat::EulerZ(eng::Random::Current().Range(-90.0f, 90.0f)));
    fishs.emplace_back(fish);
  }
}

void Fish_Find1::OnFishMove() {
  ++iCurScore;
  if (ScoreTextUI* score = scoreTextUI.get()) score->SetScore(iCurScore);
}

void Fish_Find1::OnFishFinish() {
  // Several fish can finish after the count is full: if the last two have both moved, the first
  // finish starts the ending and _finishing stops the second from starting it again.
  if (iCurScore != IFISH_COUNT || _finishing) return;
  _finishing = true;
  After(*this, FINISH_DELAY, [](Fish_Find1& g) {
    if (ScoreTextUI* score = g.scoreTextUI.get()) VelmoExtensionMethod::FadeChildren(score->gameObject(), 0, 1);
    if (eng::GameObject* end = g.endCharaterEffect.get()) end->SetActive(true);
    g.PlayKey("finish01");
    g.PlayKey("fish_zuri_finish");
    // Set from inside the first timer, so this delay is added to FINISH_DELAY.
    After(g, CHANGE_EFFECT_DELAY, [](Fish_Find1& game) { game.GameChangeEffect(); });
  });
}

void Fish_Find1::GameChangeEffect() {
  if (eng::GameObject* change = sceneChangeEffect.get()) change->SetActive(true);
  PlayKey("bubble");
}

void Fish_Find1::GameEnd() {
  if (!_finishing) return;
  if (eng::GameObject* end = endCharaterEffect.get()) end->SetActive(false);
  Complete();
}

void Fish_Find1::PlayKey(const char* key) const { AudioController::PlayClipByKeyFor(*this, "Fish_Find1", key); }

}  // namespace nautilo
