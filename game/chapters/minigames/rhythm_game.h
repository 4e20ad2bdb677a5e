#pragma once
// RhythmGame: the rhythm game's component. It drives its judging core
// (RhythmGameBase) from the frame clock at `bpm`, plays the song, places one
// note object per note (each comes down its line and passes the line's zero
// point at its beat) and relays the core's judgements: a perfect or good
// note's object is hidden, every judgement is raised on noteStateChanged,
// and the end of the chart once on gameComplete.
//
// The beat clock runs on game time (frame delta x bpm / 60), so a pause
// (time scale 0) stops the notes; the game manager's pause and resume pause
// and resume the song with them. Stop ends the game and its song together.
// Note objects belong to this object's subtree and are replaced by the next
// LoadChaebo. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "eng/audio/audio_source.h"
#include "eng/event/event.h"
#include "eng/scene/component.h"
#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/scene/templates.h"
#include "eng/scene/transform.h"
#include "game/chapters/minigames/rhythm_game_base.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct RhythmGameSettings {
  // World units a note travels per beat.
  float distancePerBit = 5.0f;
  // The song.
  eng::Handle<eng::AudioSource> music;
  // One note object (a template).
  std::shared_ptr<eng::Template> notePrefab;
  // Per line: where a note is at its beat.
  std::vector<eng::Handle<eng::Transform>> lineZeroTimePositions;
};

class RhythmGame : public eng::WithSettings<eng::Component, RhythmGameSettings> {
public:
  using ESuccessType = RhythmGameBase::ESuccessType;

  RhythmGameBase rhythmGameBase;
  std::map<const RhythmGame_Note*, eng::Handle<eng::GameObject>> noteObjDic;
  int bpm = 140;

  bool IsPlaying() const { return _isPlaying; }

  // (the note's object, the judgement)
  eng::Event<eng::GameObject*, ESuccessType> noteStateChanged{"RhythmGame.noteStateChanged"};
  eng::Event<> gameComplete{"RhythmGame.gameComplete"};

  // Loads the chart "Xml/<xmlFileName>" (eng::ResourceError naming it when
  // it is missing), sets the shared beat offset and the tempo, and makes a
  // fresh note object per note under this object.
  void LoadChaebo(const std::string& xmlFileName, int bitPerMinute, float sync);
  // The same for a chart built in code.
  void LoadNotes(std::vector<RhythmGame_Note> chart, int bitPerMinute, float sync);
  void Play();
  // Ends ticking and stops the song.
  void Stop();
  // A tap on a line (bound to the line buttons).
  bool ClickLine(int lineIndex);

  // Seconds of song per beat at the current tempo.
  float SecondsPerBit() const { return bpm > 0 ? 60.0f / static_cast<float>(bpm) : 0.0f; }

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  void MakeNoteObjects();
  void PlaceNotes();
  void OnPaused();
  void OnResumed();
  bool _isPlaying = false;
  bool _isGameCompleted = false;
};

}  // namespace nautilo
