/*
 * Mixes a fixed pool of voices into interleaved stereo floats. A voice goes from Live to Ended
 * when it runs out, and to Free when stopped; Play reuses either of the last two. Mix only marks
 * voices as Ended and leaves their clips for ReleaseFinished or a later Play to let go. One mutex
 * guards the voices, the master volume and the frame counter, and a VoiceId pairs a slot with a
 * generation so that old ids stop matching once the slot is reused.
 */
#include "eng/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "eng/core/error.h"
#include "eng/core/log.h"

namespace eng {
namespace {

float Clamp01(float v) { return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f; }  // NaN -> 0

constexpr float kInt16Scale = 1.0f / 32768.0f;

// The loops below work in blocks of kLanes frames with a scalar tail. At -O2
// GCC vectorizes only loops whose trip count needs no remainder loop, so a
// plain `for (i < n)` stays scalar in the build we ship; a fixed-count block
// is vectorized. Each output sample still gets the same operations in the
// same order, so the result is bit-identical to the scalar loop.
constexpr int kLanes = 8;

// Writes each mono sample to both output channels. With n = 19, two blocks cover 16 frames and the
// tail loop does the last 3.
void AddMono(float* o, const int16_t* s, int n, float scale) {
  int i = 0;
  for (; i + kLanes <= n; i += kLanes)
    for (int k = 0; k < kLanes; ++k) {
      const float x = s[i + k] * scale;
      o[2 * (i + k)] += x;
      o[2 * (i + k) + 1] += x;
    }
  for (; i < n; ++i) {
    const float x = s[i] * scale;
    o[2 * i] += x;
    o[2 * i + 1] += x;
  }
}

// `n` samples (not frames): stereo is interleaved the same way as the output.
void AddInterleaved(float* o, const int16_t* s, int n, float scale) {
  int i = 0;
  for (; i + kLanes <= n; i += kLanes)
    for (int k = 0; k < kLanes; ++k) o[i + k] += s[i + k] * scale;
  for (; i < n; ++i) o[i] += s[i] * scale;
}

// To [-1, 1]; NaN stays NaN, as std::clamp leaves it.
float ClampUnit(float x) { return x < -1.0f ? -1.0f : (1.0f < x ? 1.0f : x); }

void ClampAll(float* o, int n) {
  int i = 0;
  for (; i + kLanes <= n; i += kLanes)
    for (int k = 0; k < kLanes; ++k) o[i + k] = ClampUnit(o[i + k]);
  for (; i < n; ++i) o[i] = ClampUnit(o[i]);
}

}  // namespace

Mixer::Mixer(int sampleRate, int maxVoices) : sampleRate_(sampleRate) {
  if (sampleRate < 4000 || sampleRate > 192000)
    throw ArgumentError("mixer sample rate " + std::to_string(sampleRate) + " Hz is out of range");
  if (maxVoices < 1) throw ArgumentError("a mixer needs at least one voice");
  // The pool is never resized afterwards, so a slot number stays valid for the mixer's lifetime
  // and the size can be read without the lock.
  voices_.resize(static_cast<size_t>(maxVoices));
}

// The caller must hold the mutex. Ended voices are still found, so callers that need a sounding
// voice must check the status as well. An id whose slot was reused fails the generation test and
// gives null, which turns calls on it into no-ops.
Mixer::Voice* Mixer::Find(VoiceId id) {
  if (id.slot >= voices_.size()) return nullptr;
  Voice& v = voices_[id.slot];
  return v.generation == id.generation && v.status != VoiceStatus::Free ? &v : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const { return const_cast<Mixer*>(this)->Find(id); }

VoiceId Mixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
  if (!clip) {
    Log::Warning("Mixer: Play without a clip; nothing plays");
    return {};
  }
  if (clip->frequency() != sampleRate_) {
    Log::Warning("Mixer: clip \"" + clip->name() + "\" is at " + std::to_string(clip->frequency()) +
                 " Hz but the mixer runs at " + std::to_string(sampleRate_) + " Hz; load clips at the mixer's rate");
    return {};
  }
  std::shared_ptr<const AudioClip> released;  // dropped after the lock is let go
  VoiceId id;
  {
    std::lock_guard lock(mutex_);
    // Takes the first slot that is not Live, so an Ended voice can be reused before
    // ReleaseFinished has seen it.
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.status != VoiceStatus::Live; });
    if (it == voices_.end()) {
      id = {};
    } else {
      Voice& v = *it;
      released = std::move(v.clip);
      // Invalidates ids still held for the slot's previous sound.
      v.generation++;
      v.clip = std::move(clip);
      // A raw pointer into the clip's samples; it is valid only while v.clip holds the clip, so
      // the two are cleared together.
      v.data = v.clip->data().data();
      v.frames = v.clip->samples();
      v.channels = v.clip->channels();
      v.volume = Clamp01(settings.volume);
      v.loop = settings.loop;
      v.paused = settings.paused;
      v.status = VoiceStatus::Live;
      double start = std::isfinite(settings.startSeconds) ? std::max(0.0, settings.startSeconds) : 0.0;
      // The start is held to the clip's end before the loop wraps it. At 48000 Hz, a 48000-frame
      // looping clip started at 1.25 s gives 60000, then 48000, then 0: it starts from the
      // beginning, not at 0.25 s.
      v.position = std::min(static_cast<int64_t>(std::llround(start * sampleRate_)), v.frames);
      if (v.loop && v.frames > 0) v.position %= v.frames;
      if (v.position >= v.frames) v.status = VoiceStatus::Ended;  // also every empty clip
      id = {static_cast<uint32_t>(it - voices_.begin()), v.generation};
    }
  }
  if (!id.valid())
    Log::Warning("Mixer: all " + std::to_string(voices_.size()) + " voices are busy; a sound was dropped");
  return id;
}

void Mixer::Stop(VoiceId id) {
  std::shared_ptr<const AudioClip> released;
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) {
    v->status = VoiceStatus::Free;
    released = std::move(v->clip);
    v->data = nullptr;
  }
  // `released` is destroyed after the lock (members are destroyed in reverse order).
}

// Reserving before taking the lock means the loop does not allocate while Mix may be waiting. The
// clips are destroyed after the lock is released.
void Mixer::StopAll() {
  std::vector<std::shared_ptr<const AudioClip>> released;
  released.reserve(voices_.size());
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (v.status == VoiceStatus::Free) continue;
    v.status = VoiceStatus::Free;
    released.push_back(std::move(v.clip));
    v.data = nullptr;
  }
}

void Mixer::ReleaseFinished() {
  std::vector<std::shared_ptr<const AudioClip>> released;
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    // A released voice stays Ended with a null clip, so the second test skips it on later calls.
    if (v.status != VoiceStatus::Ended || !v.clip) continue;
    if (released.empty()) released.reserve(voices_.size());
    released.push_back(std::move(v.clip));
    v.data = nullptr;
  }
}

void Mixer::SetPaused(VoiceId id, bool paused) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->paused = paused;
}

void Mixer::SetVolume(VoiceId id, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->volume = Clamp01(volume);
}

void Mixer::SetLoop(VoiceId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->loop = loop;
}

void Mixer::Seek(VoiceId id, double seconds) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  // An Ended voice cannot be revived by seeking; it takes a new Play.
  if (!v || v->status != VoiceStatus::Live) return;
  double s = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
  v->position = std::min(static_cast<int64_t>(std::llround(s * sampleRate_)), v->frames);
  // Seeking to or past the end restarts a looping voice and ends any other. This keeps the rule
  // that a Live voice has position < frames, on which MixVoice depends.
  if (v->position >= v->frames) {
    if (v->loop && v->frames > 0) v->position = 0;
    else v->status = VoiceStatus::Ended;
  }
}

VoiceState Mixer::State(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  // An Ended voice gets the same default state as an unknown id, even though Find still resolves
  // it.
  if (!v || v->status != VoiceStatus::Live) return {};
  return {true, v->paused, static_cast<double>(v->position) / sampleRate_};
}

bool Mixer::IsPlaying(VoiceId id) const {
  VoiceState s = State(id);
  return s.alive && !s.paused;
}

int Mixer::liveVoices() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.status == VoiceStatus::Live; }));
}

float Mixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return masterVolume_;
}

void Mixer::set_masterVolume(float volume) {
  std::lock_guard lock(mutex_);
  masterVolume_ = Clamp01(volume);
}

int64_t Mixer::framesMixed() const {
  std::lock_guard lock(mutex_);
  return framesMixed_;
}

// Needs a Live voice, whose clip therefore has at least one frame, or the modulo would divide by
// zero. A looping voice at 90 of 100 frames advanced by 250 lands on 340 % 100 = 40.
void Mixer::Advance(Voice& v, int64_t frames) {
  if (v.loop) {
    v.position = (v.position + frames) % v.frames;
  } else {
    v.position = std::min(v.position + frames, v.frames);
    if (v.position >= v.frames) v.status = VoiceStatus::Ended;
  }
}

// Fills the block in runs that stop at the clip's end, so a loop can wrap several times in one
// call. For 512 frames from position 150 of a 200-frame loop, the runs are 50, 200, 200 and 62. A
// voice that ends early leaves the rest of the block as it was.
void Mixer::MixVoice(Voice& v, float* out, int frames, float masterVolume) {
  const float scale = v.volume * masterVolume * kInt16Scale;
  int done = 0;
  while (done < frames && v.status == VoiceStatus::Live) {
    const int n = static_cast<int>(std::min<int64_t>(frames - done, v.frames - v.position));
    float* o = out + 2 * done;
    // At zero volume the adding is skipped but the voice still advances, so a muted sound keeps
    // its place in time.
    if (scale != 0.0f) {
      if (v.channels == 1) AddMono(o, v.data + v.position, n, scale);
      else AddInterleaved(o, v.data + 2 * v.position, 2 * n, scale);
    }
    Advance(v, n);
    done += n;
  }
}

// out must have room for 2 * frames floats; its old contents are overwritten.
void Mixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.status == VoiceStatus::Live && !v.paused) MixVoice(v, out, frames, masterVolume_);
  // Clamped once, after all voices are summed: 0.8 + 0.7 becomes 1.0, while 0.8 + 0.7 - 0.6 keeps
  // its true 0.9.
  ClampAll(out, 2 * frames);
  framesMixed_ += frames;
}

// Moves time on as Mix would, with the same pausing, looping and ending, but produces no samples.
void Mixer::Skip(int64_t frames) {
  if (frames <= 0) return;
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.status == VoiceStatus::Live && !v.paused) Advance(v, frames);
  framesMixed_ += frames;
}

}  // namespace eng
