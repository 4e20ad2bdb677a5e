#pragma once
// Whale_Song: the whale chapter's timed game. The child drags the mother
// whale (by the grip `input`), the baby follows her softly, the sea scrolls
// in five layers and bubbles float by on the bubble layer. A bubble touching
// a whale's body pops: a good one scores, a bad one (dark, with a bad item)
// shows a wrong sign and takes a point back, never below 0. A run lasts
// GAME_TIME seconds, the sea speeds up at 40 and 20 seconds left, and the
// score popup "score_again" offers to go on or to play again.
//
// One "ocean" repetition per run: it is stopped at the end of the run and
// when the step is disabled, so playing again never stacks a second one.
// A bubble pops once: one that died this frame (it is destroyed at the end
// of the frame) is not tested against the other whale's body.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "eng/anim/clip_asset.h"
#include "eng/core/math.h"
#include "eng/physics/physics.h"
#include "eng/render/sprite.h"
#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/task/task.h"
#include "game/core/game_base.h"
#include "game/input/interactable_object_controller.h"
#include "game/input/user_input.h"
#include "game/presentation/background_mover.h"
#include "game/presentation/score_text_ui.h"
#include "game/presentation/timer.h"
#include "game/presentation/timer_ui.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct Whale_SongSettings {
  // The good items (clips) and the bad ones (pictures) a bubble can carry.
  std::vector<std::shared_ptr<eng::ClipAsset>> correctItems;
  std::vector<std::shared_ptr<eng::Sprite>> wrongItems;
};

class Whale_Song : public eng::WithSettings<GameBase, Whale_SongSettings> {
public:
  static constexpr float CORRECT_ITEM_RATE = 0.8f;
  static constexpr float GAME_TIME = 60.0f;
  static constexpr float GAME_END_BEFORE_TIME = 10.0f;
  static constexpr float BABY_INTERPOLATE_SPEED = 0.08f;
  // Seconds between two "ocean" sounds of a run.
  static constexpr float LOOP_SOUND_INTERVAL = 5.0f;
  // The sea speeds up by this at each of the two speed-up marks.
  static constexpr float SPEED_UP_RATE = 1.2f;

  // Wired by the scene's builder.
  // The tutorial display, shown until the first press on the mother.
  eng::Handle<eng::GameObject> tutorial;
  // The five scrolling layers; the bubbles ride on bg_bubbles.
  eng::Handle<BackGroundMover> bg_wave;
  eng::Handle<BackGroundMover> bg_rock;
  eng::Handle<BackGroundMover> bg_ground;
  eng::Handle<BackGroundMover> bg_seaweeds;
  eng::Handle<BackGroundMover> bg_bubbles;
  // Spawns the bubbles (a template with an InteractableObject and a
  // BubbleWithItem, its item places hidden).
  eng::Handle<InteractableObjectController> interactableController;
  // Bubbles are created inside this box.
  eng::Handle<eng::BoxCollider2D> objCreateBound;
  // The whales' bodies: a bubble whose box meets one of these pops.
  std::vector<eng::Handle<eng::Collider2D>> characterHitRanges;
  // The grip on the mother (with a circle collider).
  eng::Handle<UserInput> input;
  eng::Handle<eng::GameObject> momWhale;
  eng::Handle<eng::GameObject> babyWhale;
  eng::Handle<TimerUI> timerUI;
  eng::Handle<ScoreTextUI> scoreUI;

  eng::Handle<Timer> gameTimer;
  eng::Vec2 momToBabyOffset;
  eng::Vec3 originMomWhalePosition;
  eng::Vec2 pointerToMomOffset;
  std::shared_ptr<PointerActionInfo> currentDragPointer;
  eng::Rect safetyRect;
  float fbgWaveInitSpeed = 0, fbgRockInitSpeed = 0, fbgGroundInitSpeed = 0, fbgSeaweedInitSpeed = 0,
        fbgBubbleInitSpeed = 0;
  int currentPopBubbleCount = 0;
  bool isTutorial = false;
  bool isPlayTimerSound = false;

  // Stars of a final score: 3 from 130, 2 from 70, else 1.
  static int StarsFor(int score);
  // Whether the rectangle holds the point's x and y.
  static bool IsSafeScreenArea(const eng::Rect& rect, eng::Vec3 point);

  void StartTutorial();
  void EndTutorial();
  void PlayGame();
  void PlayLoopSound();
  void MoveBackgrounds();
  void StopBackgrounds(float time);
  void InitBackgroundMover();
  static void ChangeBackgroundSpeed(BackGroundMover* mover, float speed);
  void CompleteGame();
  void PlayAgain();
  // Whether the "ocean" repetition of the current run is running.
  bool IsLoopSoundRunning() const { return _loopSoundTask.IsRunning(); }

  // What a run cannot do without: the grip, both whales, the spawner, its
  // box and the layer that carries the bubbles, a body that pops them.
  // The tutorial, the other layers and the two labels are for show.
  void CollectMissingBindings(std::vector<std::string>& missing) const override;

  void OnCharacterPressed(const UserInputEventData& data);
  void OnCharacterReleased(const UserInputEventData& data);
  void OnItemCreated(InteractableObject& item);
  void OnItemDie(InteractableObject& item);
  void OnTimeChanged(int time);

protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  std::vector<BackGroundMover*> Layers() const;
  void EndDrag();
  void StopLoopSound();
  eng::Task CPlayLoopSound();
  void PlayKey(const char* key) const;
  eng::TaskHandle _loopSoundTask;
};

}  // namespace nautilo
