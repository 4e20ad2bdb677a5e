/*
 * Runs a tapping game around a patrolling shark: taps on the blowfish are counted per fish and
 * turned into animation changes. Awake sizes the counts, and Start sets the patrol and the growl
 * task going. Taps raise angryCount, which ends the growl loop and, once it equals the number of
 * blowfish, sends the shark away. The scene drives the rest: it calls SharkRunawayEnded, a delayed
 * task then shows the screen bubble, and ScreenBubbleEnded completes the step. OnDisable stops the
 * patrol, both tasks and the lasting sounds.
 */
#include "game/chapters/blowfish/blowfish_shark_game.h"

#include <string>

#include "eng/core/log.h"
#include "eng/core/random.h"
#include "eng/scene/transform.h"
#include "game/audio/audio_controller.h"
#include "game/core/velmo_extension_method.h"
#include "game/input/pointer_extension_method.h"
#include "game/presentation/velmo_effect.h"

namespace nautilo {

namespace {

constexpr float HIDE_FIRST_FADE_TIME = 0.25f;
constexpr float HIDE_SECOND_FADE_TIME = 0.5f;
// Seconds of silence after a growl, added to its clip's length, so a growl starts only after the
// one before has played out.
constexpr float GROWL_PAUSE_MIN = 1.0f;
constexpr float GROWL_PAUSE_MAX = 2.0f;
// The keys a growl is chosen from: "narr_shark_0", "narr_shark_1".
constexpr const char* GROWL_KEY_FORMAT = "narr_shark_";
// A further growl key needs a higher count here and its own entry in STEP_LONG_SOUNDS, or its clip
// would play on after the step is disabled.
constexpr int GROWL_KEY_COUNT = 2;
// Sounds of this step that would play on after it.
constexpr const char* STEP_LONG_SOUNDS[] = {"bubble_loop", "narr_shark_0", "narr_shark_1"};

// Null when the object, its animator or a current animation is lacking, so callers need to test
// only one result.
SwfSimpleAnimation* Current(const FlashObject* object) {
  const SwfSimpleAnimator* animator = object ? object->animator.get() : nullptr;
  return animator ? animator->curAnim() : nullptr;
}

void PlayAnimation(FlashObject* object, const char* name) {
  if (SwfSimpleAnimator* animator = object ? object->animator.get() : nullptr) animator->Play(name);
}

// Plays the key's clip through its activator; the clip's length, 0 when the
// scene lacks the key (logged).
float PlayKeyClip(const eng::Component& caller, const std::string& key) {
  const AudioClipPtr clip = AudioController::PlayClipByKeyFor(caller, "BlowfishSharkGame", key);
  return clip ? static_cast<float>(clip->length()) : 0.0f;
}

}  // namespace

// One count per blowfish, at the same index as in blowFishes.
void BlowfishSharkGame::Awake() { touchCounts.assign(blowFishes.size(), 0); }

void BlowfishSharkGame::Start() {
  PlayTutorial();
  // Must come before StartPatrol, which moves whichever animation is current at that moment.
  PlayAnimation(shark.get(), "idle");
  StartPatrol();
  PlayKey("bubble_loop");
  // The first growl waits until this clip has played; without the clip the delay is 0.
  const float delay = PlayKeyClip(*this, "blow_mipo_touch");
  _growlTask = StartTask(SharkSoundRandomLoop(delay));
}

void BlowfishSharkGame::OnEnable() {
  for (const eng::Handle<FlashObject>& h : blowFishes)
    if (FlashObject* fish = h.get(); fish && fish->input)
      fish->input->onPressed.Add(this, &BlowfishSharkGame::OnClickBlowFish);
}

void BlowfishSharkGame::OnDisable() {
  for (const eng::Handle<FlashObject>& h : blowFishes)
    if (FlashObject* fish = h.get(); fish && fish->input)
      fish->input->onPressed.Remove(this, &BlowfishSharkGame::OnClickBlowFish);
  // Deactivation ends the tasks, but not the endless patrol nor the sounds.
  _patrol.Kill();
  // Stopping both handles also covers a step disabled during the wait before the screen bubble.
  StopTask(_growlTask);
  StopTask(_nextGameTask);
  if (AudioController* audio = AudioController::Instance())
    for (const char* key : STEP_LONG_SOUNDS)
      if (AudioClipActivator* activator = audio->GetClipByKey(key)) activator->StopClip();
}

void BlowfishSharkGame::PlayTutorial() {
  if (eng::GameObject* t = tutorial.get()) t->SetActive(true);
  isFinishTutorial = false;
}

void BlowfishSharkGame::EndTutorial() {
  if (eng::GameObject* t = tutorial.get()) t->SetActive(false);
  isFinishTutorial = true;
}

// Moves the current animation's own transform, not the shark object's, so SharkRunaway must carry
// the x over to the next animation. One round lasts 1 + 0.25 + 1 + 0.25 = 2.5 s.
void BlowfishSharkGame::StartPatrol() {
  SwfSimpleAnimation* idle = Current(shark.get());
  if (!idle) return;
  eng::Transform& body = idle->transform();
  _patrol = eng::Tween::Sequence()
                .Append(eng::Tween::MoveX(body, PATROL_NEAR_X, PATROL_LEG_TIME))
                .Append(eng::Tween::Rotate(body, eng::Vec3{0, 180, 0}, PATROL_TURN_TIME))
                .Append(eng::Tween::MoveX(body, PATROL_FAR_X, PATROL_LEG_TIME))
                .Append(eng::Tween::Rotate(body, eng::Vec3{0, 0, 0}, PATROL_TURN_TIME))
                .SetLoops(-1)
                .SetTarget(eng::TweenTag(&idle->gameObject()));
}

// The condition is tested only between growls, so a wait already begun runs to its end after the
// last fish turns angry. With a clip of 1.5 s the next growl starts 2.5 to 3.5 s after this one.
eng::Task BlowfishSharkGame::SharkSoundRandomLoop(float delay) {
  co_await eng::WaitSeconds{delay};
  while (angryCount < static_cast<int>(touchCounts.size())) {
    const std::string key = GROWL_KEY_FORMAT + std::to_string(eng::Random::Current().Range(0, GROWL_KEY_COUNT));
    const float length = PlayKeyClip(*this, key);
    co_await eng::WaitSeconds{length + eng::Random::Current().Range(GROWL_PAUSE_MIN, GROWL_PAUSE_MAX)};
  }
}

void BlowfishSharkGame::OnClickBlowFish(const UserInputEventData& data) {
  // Any tap reported here ends the tutorial, even one that changes no fish.
  if (!isFinishTutorial) EndTutorial();
  const UserInput* pressed = data.userInput.get();
  if (!pressed) return;
  // By name: two blowfish whose tap objects share a name count as the first.
  int index = -1;
  for (size_t i = 0; i < blowFishes.size(); ++i) {
    const FlashObject* fish = blowFishes[i].get();
    if (fish && fish->input && fish->input->gameObject().name() == pressed->gameObject().name()) {
      index = static_cast<int>(i);
      break;
    }
  }
  // Covers a tap on an unlisted object and a fish added after Awake sized the counts.
  if (index < 0 || static_cast<size_t>(index) >= touchCounts.size()) return;
  FlashObject* fish = blowFishes[static_cast<size_t>(index)].get();
  const SwfSimpleAnimation* anim = Current(fish);
  if (!anim) return;
  int& count = touchCounts[static_cast<size_t>(index)];
  // Read before the animation changes below, so one tap can move a fish on by one stage only.
  const bool idle = anim->animName == "idle";
  if (!idle && anim->animName != "middle") return;  // angry: nothing more

  // The count runs on through both stages: taps 1 to 4 leave the fish idle, the 5th makes it
  // "middle", 6 to 9 change nothing visible, and the 10th makes it "angry". A tap without a
  // pointer still counts but shows no bling.
  ++count;
  if (data.pointer)
    VelmoEffect::Instance()->ShowBling(PointerExtensionMethod::WrapPointer(*data.pointer).worldPosition, 1.2f, 1.7f, 0,
                                       1, true);
  if (idle && count == MIDDLE_ANIMATION_COUNT) {
    PlayAnimation(fish, "middle");
    PlayKey("sizeup01");
  } else if (!idle && count == ANGRY_ANIMATION_COUNT) {
    PlayAnimation(fish, "angry");
    PlayKey("sizeup02");
    ++angryCount;
  }
  // Taps on angry fish have returned above, so once the last fish is angry no later tap gets here
  // to start the escape again.
  if (angryCount == static_cast<int>(blowFishes.size())) SharkRunaway();
}

void BlowfishSharkGame::SharkRunaway() {
  FlashObject* s = shark.get();
  if (!s) return;
  // The shark escapes from where its patrol left it, not from its authored place.
  const SwfSimpleAnimation* idle = Current(s);
  // Stops the endless sequence before the x is read below. The idle animation was fetched earlier
  // because Play makes another one current.
  _patrol.Kill();
  PlayAnimation(s, "runaway");
  const SwfSimpleAnimation* runaway = Current(s);
  if (idle && runaway && idle != runaway) {
    // Only x is carried over; the runaway animation keeps its own y and z. If the patrol stopped
    // at x = 3, the escape starts at x = 3.
    eng::Vec3 at = runaway->transform().position();
    at.x = idle->transform().position().x;
    runaway->transform().set_position(at);
  }
  PlayKey("runshark");
}

void BlowfishSharkGame::SharkRunawayEnded() {
  // Once: a runaway clip that ends twice must not run the ending twice.
  if (_runawayEnded) return;
  _runawayEnded = true;
  PlayKey("laughing");
  tamloMove.Move();
  mipaMove.Move();
  blowFishMove.Move();
  blowFishScale.Scale();
  for (const eng::Handle<eng::GameObject>& h : hideFirst)
    if (eng::GameObject* go = h.get()) VelmoExtensionMethod::FadeChildren(*go, 0, HIDE_FIRST_FADE_TIME);
  _nextGameTask = StartTask(NextGameCoroutine());
}

// Started by SharkRunawayEnded, so the 3 s count from the end of the escape. The bubble's object
// is activated before its clip is started from frame 0.
eng::Task BlowfishSharkGame::NextGameCoroutine() {
  co_await eng::WaitSeconds{NEXT_GAME_DELAY_TIME};
  VelmoEffect::Instance()->ShowTwinkleOnScreen();
  for (const eng::Handle<eng::GameObject>& h : hideSecond)
    if (eng::GameObject* go = h.get()) VelmoExtensionMethod::FadeChildren(*go, 0, HIDE_SECOND_FADE_TIME);
  if (eng::VectorClipController* bubble = screenBubble.get()) {
    bubble->gameObject().SetActive(true);
    bubble->GotoAndPlay(0);
  }
}

void BlowfishSharkGame::ScreenBubbleEnded() { Complete(); }

void BlowfishSharkGame::CollectMissingBindings(std::vector<std::string>& missing) const {
  // Without blowfish nobody can ever make the shark run away.
  Require(missing, !blowFishes.empty(), "blowFishes");
  // Stays true for an empty list, which is why emptiness is reported separately above; one badly
  // wired fish turns it false for good.
  bool everyFishWired = true;
  for (const eng::Handle<FlashObject>& h : blowFishes) {
    const FlashObject* fish = h.get();
    everyFishWired = everyFishWired && fish && fish->animator.get() && fish->input.get();
  }
  Require(missing, everyFishWired, "blowFishes (each with animator and input)");
  const FlashObject* s = shark.get();
  Require(missing, s != nullptr && s->animator.get() != nullptr, "shark.animator");
  // Its end completes the step.
  Require(missing, screenBubble.get() != nullptr, "screenBubble");
}

void BlowfishSharkGame::PlayKey(const char* key) const {
  AudioController::PlayClipByKeyFor(*this, "BlowfishSharkGame", key);
}

}  // namespace nautilo
