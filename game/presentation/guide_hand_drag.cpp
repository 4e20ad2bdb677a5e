/*
 * Turns the children of destinationParent into a list of handles and, for each animation, their
 * current positions into a sequence of moves. Drag and DragLoop share that pass and differ in who
 * shows the icon and in what HandGuide does at the end.
 */
#include "game/presentation/guide_hand_drag.h"

#include "eng/core/log.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "eng/tween/tween.h"

namespace nautilo {

void Guide_HandDrag::CollectPath() {
  dest.clear();
  if (eng::Transform* parent = destinationParent.get())
    for (eng::Transform* child : parent->children()) dest.emplace_back(child);
}

eng::SequenceHandle Guide_HandDrag::Pass(bool showInCallback) {
  eng::Transform* hand = Icon();
  if (!hand) return {};
  // Covers a call that comes before OnFirstFrame has filled the list.
  if (dest.empty()) CollectPath();
  std::vector<eng::Vec3> points;
  for (const auto& d : dest)
    if (eng::Transform* t = d.get()) points.push_back(t->position());
  if (points.empty()) {
    eng::Log::Warning("Guide_HandDrag on '" + gameObject().name() +
                      "' has no path points (children of destinationParent); the hint stays hidden");
    return {};
  }
  eng::Handle<eng::Transform> handle(hand);
  const eng::Vec3 first = points.front();
  // Starting a sequence kills the running one, so it waits until the icon and at least one point
  // are known.
  eng::SequenceHandle seq = NewActionSequence();
  seq.AppendCallback([this, handle, first, showInCallback] {
    if (showInCallback) ShowIcon(true);
    if (eng::Transform* t = handle.get()) t->set_position(first);
  });
  seq.AppendInterval(moveStartDelay);
  for (size_t i = 1; i < points.size(); ++i) {
    seq.Append(eng::Tween::Move(*hand, points[i], moveTime));
    // The pause goes between moves only: three points give move, pause, move, and then
    // moveEndDelay takes over.
    if (i + 1 < points.size()) seq.AppendInterval(moveIntervalTime);
  }
  seq.AppendInterval(moveEndDelay);
  return seq;
}

void Guide_HandDrag::DragLoop() { LoopHidden(Pass(true), loopDelay); }

void Guide_HandDrag::Drag() { PlayOnce(Pass(false)); }

}  // namespace nautilo
