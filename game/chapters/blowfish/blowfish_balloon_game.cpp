/*
 * Runs the balloon game through events. The generators report each object created, which gets its
 * motion here, while Update moves the dragged blowfish and has PopTouched kill what lies in its
 * body. The death handlers then change the score through AddScore, and the full gauge calls
 * OnFullChargedScoreUI, which clears the scene and leads to the finish animation. The balloon
 * generator's IsPlaying serves as the sign that the game is still on: presses, pops and the
 * quickening of balloons all depend on it.
 */
#include "game/chapters/blowfish/blowfish_balloon_game.h"

#include "eng/core/log.h"
#include "eng/core/random.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/transform.h"
#include "eng/ui/slider.h"
#include "game/audio/audio_controller.h"
#include "game/core/velmo_extension_method.h"
#include "game/input/pointer_extension_method.h"
#include "game/input/position_getter.h"
#include "game/presentation/sign.h"
#include "game/presentation/timer.h"
#include "game/presentation/velmo_effect.h"

namespace nautilo {

namespace {

// Finish: the effect rises to this y, fades take these seconds.
constexpr float FINISH_EFFECT_Y = 10.0f;
constexpr float FINISH_EFFECT_TIME = 1.5f;
constexpr float FINISH_OBJECTS_FADE_TIME = 0.5f;
constexpr float FINISH_CHARACTER_FADE_TIME = 1.0f;
constexpr float POP_EFFECT_LIFE_TIME = 1.0f;

// Lets the handlers run without gameData. The fallback is static because a reference to it is
// returned and must stay valid after the call.
const BlowfishData& DataOrDefault(const std::shared_ptr<const BlowfishData>& data) {
  static const BlowfishData fallback;
  return data ? *data : fallback;
}

}  // namespace

std::vector<InteractableObjectController*> BlowfishBalloonGame::Generators() const {
  std::vector<InteractableObjectController*> all;
  for (const eng::Handle<InteractableObjectController>* h :
       {&balloonGenerator, &leftblackfishGenerator, &rightblackfishGenerator})
    if (InteractableObjectController* g = h->get()) all.push_back(g);
  return all;
}

void BlowfishBalloonGame::Start() {
  if (SmoothSlider* gauge = scoreUI.get()) {
    gauge->SetValue(0);
    // The gauge counts in score points, so it is full at MaxScore and AddScore can pass scores on
    // unscaled.
    if (eng::Slider* slider = gauge->Slider())
      slider->set_maxValue(static_cast<float>(DataOrDefault(gameData).MaxScore()));
  }
  const std::pair<InteractableObjectController*, eng::Collider2D*> areas[] = {
      {balloonGenerator.get(), balloonGenArea.get()},
      {leftblackfishGenerator.get(), leftGenArea.get()},
      {rightblackfishGenerator.get(), rightGenArea.get()}};
  // A generator without an area is still started, only without a position source from here. The
  // creation handlers from OnEnable must be attached before objects appear, since they are what
  // sets a balloon or fish moving.
  for (const auto& [generator, area] : areas) {
    if (!generator) continue;
    if (area) generator->Initialize(std::make_shared<PositionGetter_RandomPointInBounds>(area->bounds()));
    generator->Play();
  }
  PlayKey("blow_mipo_popit");
}

void BlowfishBalloonGame::OnEnable() {
  currentDragPointer.reset();
  if (InteractableObjectController* g = balloonGenerator.get()) {
    g->onObjCreated.Add(this, &BlowfishBalloonGame::OnBallonCreated);
    g->onObjDie.Add(this, &BlowfishBalloonGame::OnBalloonCollision);
  }
  // Both sides share the same handlers; OnFishCreated tells the side from the fish's starting x.
  for (const eng::Handle<InteractableObjectController>* h : {&leftblackfishGenerator, &rightblackfishGenerator}) {
    if (InteractableObjectController* g = h->get()) {
      g->onObjCreated.Add(this, &BlowfishBalloonGame::OnFishCreated);
      g->onObjDie.Add(this, &BlowfishBalloonGame::OnFishDie);
    }
  }
  if (Blowfish* fish = blowfish.get()) {
    if (UserInput* grip = fish->input.get()) {
      grip->onPressed.Add(this, &BlowfishBalloonGame::OnBlowFishPressed);
      grip->onReleased.Add(this, &BlowfishBalloonGame::OnBlowFishReleased);
    }
  }
  if (SmoothSlider* gauge = scoreUI.get()) gauge->onFullCharged.Add(this, &BlowfishBalloonGame::OnFullChargedScoreUI);
}

// Mirrors OnEnable: each handler added there needs its Remove here, or it would be called on a
// disabled step and be added twice at the next enable.
void BlowfishBalloonGame::OnDisable() {
  if (InteractableObjectController* g = balloonGenerator.get()) {
    g->onObjCreated.Remove(this, &BlowfishBalloonGame::OnBallonCreated);
    g->onObjDie.Remove(this, &BlowfishBalloonGame::OnBalloonCollision);
  }
  for (const eng::Handle<InteractableObjectController>* h : {&leftblackfishGenerator, &rightblackfishGenerator}) {
    if (InteractableObjectController* g = h->get()) {
      g->onObjCreated.Remove(this, &BlowfishBalloonGame::OnFishCreated);
      g->onObjDie.Remove(this, &BlowfishBalloonGame::OnFishDie);
    }
  }
  if (Blowfish* fish = blowfish.get()) {
    if (UserInput* grip = fish->input.get()) {
      grip->onPressed.Remove(this, &BlowfishBalloonGame::OnBlowFishPressed);
      grip->onReleased.Remove(this, &BlowfishBalloonGame::OnBlowFishReleased);
    }
  }
  if (SmoothSlider* gauge = scoreUI.get())
    gauge->onFullCharged.Remove(this, &BlowfishBalloonGame::OnFullChargedScoreUI);
  // Its callback would show the finish animation of a step that is gone.
  _finishTween.Kill();
  currentDragPointer.reset();
}

void BlowfishBalloonGame::OnBlowFishPressed(const UserInputEventData& data) {
  InteractableObjectController* balloons = balloonGenerator.get();
  Blowfish* fish = blowfish.get();
  // Once the balloon generator has stopped, no new drag can begin, so the blowfish is not gripped
  // while it fades out.
  if (!balloons || !balloons->IsPlaying() || !fish || !data.pointer) return;
  if (SwfSimpleAnimator* animator = fish->animator.get()) animator->Play("angry");
  const UIPointer pointer = PointerExtensionMethod::WrapPointer(*data.pointer);
  // Keeps the grip point under the finger: a fish at (1, 0) pressed at (0.6, 0.2) gives (0.4,
  // -0.2), which Update adds to the pointer's position in each frame.
  blowFishOffset = fish->transform().position().xy() - pointer.worldPosition;
  currentDragPointer = data.pointer;
  // Starts the comparison in Update from this press; a value left from an earlier drag could turn
  // the fish at once.
  _lastPointerX = data.pointer->currentPosition.x;
  PlayKey("sizeup02");
}

void BlowfishBalloonGame::OnBlowFishReleased(const UserInputEventData&) {
  if (Blowfish* fish = blowfish.get())
    if (SwfSimpleAnimator* animator = fish->animator.get()) animator->Play("idle");
  if (RandomMoveInRange* move = randomMove.get()) move->moveTime = 0;
  currentDragPointer.reset();
}

void BlowfishBalloonGame::Update() {
  RandomMoveInRange* move = randomMove.get();
  if (!currentDragPointer) {
    if (move) move->stopRandomMove = false;
    return;
  }
  // While held, the fish takes its position from the finger, so the random wandering has to pause.
  if (move) move->stopRandomMove = true;
  Blowfish* fish = blowfish.get();
  if (!fish) return;
  const UIPointer pointer = PointerExtensionMethod::WrapPointer(*currentDragPointer);
  fish->transform().set_position(eng::Vec3(pointer.worldPosition + blowFishOffset, 0));
  const float x = currentDragPointer->currentPosition.x;
  // The fish turns only when the pointer moved by more than 1 since the last frame, which keeps a
  // trembling finger from flipping it. From 300 to 302 it gets angle 0, from 302 to 299 angle 180,
  // and from 300 to 300.5 it keeps its facing. Slow movement does not add up, because the last x
  // is renewed in each frame.
  if (std::abs(x - _lastPointerX) > 1) {
    if (eng::Transform* root = move ? move->rotateRoot.get() : nullptr)
      root->set_eulerAngles(x > _lastPointerX ? eng::Vec3{0, 0, 0} : eng::Vec3{0, 180, 0});
  }
  _lastPointerX = x;

  // Nothing pops once the balloons stop coming: the last ones are fading out.
  InteractableObjectController* balloons = balloonGenerator.get();
  const eng::CircleCollider2D* body = fish->hitCollision.get();
  if (!balloons || !balloons->IsPlaying() || !body) return;
  // Read after the fish has moved, so that all three tests use this frame's position.
  const eng::Bounds bounds = body->bounds();
  PopTouched(balloons, bounds);
  PopTouched(leftblackfishGenerator.get(), bounds);
  PopTouched(rightblackfishGenerator.get(), bounds);
}

void BlowfishBalloonGame::PopTouched(InteractableObjectController* generator, const eng::Bounds& body) const {
  if (!generator) return;
  // A copy: the die handlers destroy, and the list follows destructions.
  const std::vector<eng::Handle<InteractableObject>> live = generator->activeObjects;
  for (const eng::Handle<InteractableObject>& h : live) {
    InteractableObject* obj = h.get();
    // The handle may have gone empty since the copy was made, and an object that is already dying
    // must not score twice.
    if (!obj || obj->IsDie()) continue;
    // The test uses the circle's box, so its corners count too. For a circle of radius 1 at the
    // origin, an object at (0.9, 0.9) pops although it is about 1.27 from the centre.
    if (body.Contains2D(obj->transform().position().xy())) obj->Die();
  }
}

void BlowfishBalloonGame::OnBallonCreated(InteractableObject& balloon) {
  const BlowfishData& data = DataOrDefault(gameData);
  if (!balloonSprites.empty()) {
    // The index is valid only if Range leaves out its upper bound: with 3 sprites it must give 0,
    // 1 or 2. The balloon's name records the chosen index.
    const int i = eng::Random::Current().Range(0, static_cast<int>(balloonSprites.size()));
    if (auto* drawer = balloon.GetComponentInChildren<eng::SpriteRenderer>(true))
      drawer->set_sprite(balloonSprites[static_cast<size_t>(i)]);
    balloon.gameObject().set_name(std::to_string(i));
  }
  const float speed = eng::Random::Current().Range(data.BalloonSpeedMin(), data.BalloonSpeedMax());
  // A speed of 2 makes the rise last 2 seconds, whatever height the balloon starts from. At zero
  // or below no tween is made, which also avoids dividing by zero.
  if (speed > 0) eng::Tween::LocalMoveY(balloon.transform(), BALLOON_TARGET_Y, BALLOON_DEFAULT_DURATION / speed);
}

void BlowfishBalloonGame::OnBalloonCollision(InteractableObject& balloon) {
  const BlowfishData& data = DataOrDefault(gameData);
  if (!bubblePopEffects.empty() && bubblePopEffects.front()) {
    // The effect is made a child of this step, not of the balloon, which is destroyed at the end
    // of this handler while the effect plays on.
    eng::GameObject* effect = eng::Instantiate(*bubblePopEffects.front(), balloon.transform().position() + popOffset,
                                               eng::Quat::Identity(), &transform());
    eng::Destroy(effect, POP_EFFECT_LIFE_TIME);
  }
  AddScore(data.BalloonScore());
  InteractableObjectController* balloons = balloonGenerator.get();
  // The limit is compared before the change, so the last step may pass it. With a generation time
  // of 1.0, a change of -0.1 and a limit of 0.85, the time goes to 0.9, then 0.8, and stays there.
  // It takes a negative change to make balloons come sooner.
  if (balloons && balloons->IsPlaying() && balloons->genTime > data.BalloonGenerateLimit()) {
    if (balloons->genTime > 0) balloons->genTime += data.BalloonGenerateAccel();
    if (balloons->deviation > 0) balloons->deviation += data.BalloonGenerateAccel();
  }
  PlayKey("popballoon");
  eng::Destroy(&balloon.gameObject());
}

void BlowfishBalloonGame::OnFishCreated(InteractableObject& fish) {
  const BlowfishData& data = DataOrDefault(gameData);
  eng::Random& random = eng::Random::Current();
  const float speed = random.Range(data.BlackfishSpeedMin(), data.BlackfishSpeedMax());
  const eng::Vec3 from = fish.transform().position();
  float toX = -FISH_TARGET_X;
  // A fish that starts left of x = 0 has its first child turned round and swims to +FISH_TARGET_X.
  // One that starts at 0 or to the right keeps its facing and swims to the negative side.
  if (from.x < 0) {
    if (eng::Transform* look = fish.transform().childCount() > 0 ? fish.transform().GetChild(0) : nullptr)
      look->set_localEulerAngles({0, 180, 0});
    toX = FISH_TARGET_X;
  }
  // The path slants by up to 2 units either way: a fish starting at y = 1 ends between -1 and 3.
  const eng::Vec3 to{toX, from.y + random.Range(-2.0f, 2.0f), 0};
  if (speed > 0) eng::Tween::Move(fish.transform(), to, FISH_DEFAULT_DURATION / speed);
}

void BlowfishBalloonGame::OnFishDie(InteractableObject& fish) {
  if (Sign* sign = Sign::CreateSignObject(SIGN_TYPE::Wrong, false, true))
    sign->transform().set_position(fish.transform().position() + popOffset);
  // The score is added as it stands, so its sign in the data decides whether a touched fish fills
  // or drains the gauge.
  AddScore(DataOrDefault(gameData).BlackfishScore());
  PlayKey("sad");
  eng::Destroy(&fish.gameObject());
}

void BlowfishBalloonGame::AddScore(int score) const {
  // The gauge takes SCORE_CHARGE_TIME seconds to move. The end of the game follows from its
  // onFullCharged event, not from a comparison here.
  if (SmoothSlider* gauge = scoreUI.get()) gauge->AddProgress(static_cast<float>(score), SCORE_CHARGE_TIME);
}

void BlowfishBalloonGame::OnFullChargedScoreUI() {
  const std::vector<InteractableObjectController*> generators = Generators();
  // Stopping comes first: it closes the game to further pops and presses, and keeps new objects
  // from appearing after the existing ones have been told to fade.
  for (InteractableObjectController* g : generators) g->Stop();
  VelmoEffect::Instance()->ShowTwinkleOnScreen();
  PlayKey("success");
  PlayKey("blow_mipo_goodjob2");
  for (InteractableObjectController* g : generators) g->DestroyAllWithFade(FINISH_OBJECTS_FADE_TIME);
  if (SmoothSlider* gauge = scoreUI.get())
    VelmoExtensionMethod::FadeChildren(gauge->gameObject(), 0, FINISH_CHARACTER_FADE_TIME);
  if (Blowfish* fish = blowfish.get())
    VelmoExtensionMethod::FadeChildren(fish->gameObject(), 0, FINISH_CHARACTER_FADE_TIME);
  eng::GameObject* effect = finishEffect.get();
  // Without an effect there is no tween whose end could show the finish animation, so it is shown
  // at once; otherwise the step could not complete.
  if (!effect) {
    if (eng::GameObject* animation = finishAnimation.get()) animation->SetActive(true);
    return;
  }
  // The tween moves the effect, not this step, and might outlast it. The callback therefore holds
  // a handle and checks it, and the tween is kept so that OnDisable can kill it.
  _finishTween = eng::Tween::MoveY(effect->transform(), FINISH_EFFECT_Y, FINISH_EFFECT_TIME)
                     .OnComplete([self = eng::Handle<BlowfishBalloonGame>(this)] {
                       if (!self) return;
                       if (eng::GameObject* animation = self->finishAnimation.get()) animation->SetActive(true);
                     });
}

void BlowfishBalloonGame::OnFinishAnimationEnded() { Complete(); }

void BlowfishBalloonGame::CollectMissingBindings(std::vector<std::string>& missing) const {
  const Blowfish* fish = blowfish.get();
  Require(missing, fish != nullptr, "blowfish");
  // The blowfish's own parts are checked only if it exists, so an unset blowfish is reported once.
  // finishEffect is not required, because the ending works without it.
  if (fish) {
    Require(missing, fish->animator.get() != nullptr, "blowfish.animator");
    Require(missing, fish->input.get() != nullptr, "blowfish.input");
    Require(missing, fish->hitCollision.get() != nullptr, "blowfish.hitCollision");
  }
  Require(missing, randomMove.get() != nullptr, "randomMove");
  Require(missing, balloonGenerator.get() != nullptr, "balloonGenerator");
  Require(missing, balloonGenArea.get() != nullptr, "balloonGenArea");
  Require(missing, leftblackfishGenerator.get() != nullptr, "leftblackfishGenerator");
  Require(missing, leftGenArea.get() != nullptr, "leftGenArea");
  Require(missing, rightblackfishGenerator.get() != nullptr, "rightblackfishGenerator");
  Require(missing, rightGenArea.get() != nullptr, "rightGenArea");
  // The full gauge starts the end, and the finish animation's end completes.
  Require(missing, scoreUI.get() != nullptr, "scoreUI");
  Require(missing, finishAnimation.get() != nullptr, "finishAnimation");
  Require(missing, gameData != nullptr, "gameData");
}

void BlowfishBalloonGame::PlayKey(const char* key) const {
  AudioController::PlayClipByKeyFor(*this, "BlowfishBalloonGame", key);
}

}  // namespace nautilo
