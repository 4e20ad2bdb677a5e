/*
 * Switches between child animations through handles that Awake gathers and later calls resolve
 * again, so a destroyed child is skipped rather than dereferenced. curAnim_ links the calls: Play
 * replaces it, while Stop leaves it set.
 */
#include "game/presentation/swf_simple_animator.h"

#include "eng/scene/game_object.h"

namespace nautilo {

void SwfSimpleAnimator::Awake() {
  animations_.clear();
  for (SwfSimpleAnimation* anim : gameObject().GetComponentsInChildren<SwfSimpleAnimation>(true)) {
    animations_.emplace_back(anim);
    // Only the first match is taken, since curAnim_ is then filled; the others stay as they are.
    if (!curAnim_.get() && anim->gameObject().activeSelf()) curAnim_ = anim;
  }
}

std::vector<SwfSimpleAnimation*> SwfSimpleAnimator::animations() const {
  std::vector<SwfSimpleAnimation*> alive;
  for (const auto& h : animations_)
    if (SwfSimpleAnimation* a = h.get()) alive.push_back(a);
  return alive;
}

SwfSimpleAnimation* SwfSimpleAnimator::GetAnim(std::string_view animName) const {
  for (const auto& h : animations_)
    if (SwfSimpleAnimation* a = h.get(); a && a->animName == animName) return a;
  return nullptr;
}

void SwfSimpleAnimator::Play(std::string_view animName) {
  // Stopping before the lookup hides the current animation even for an unknown name, and replaying
  // the current name restarts it.
  Stop();
  SwfSimpleAnimation* next = GetAnim(animName);
  curAnim_ = next;
  if (next) next->Play();
}

void SwfSimpleAnimator::Stop() {
  if (SwfSimpleAnimation* current = curAnim_.get()) current->Stop();
}

bool SwfSimpleAnimator::IsStopped() const {
  const SwfSimpleAnimation* current = curAnim_.get();
  return !current || current->IsStopped();
}

}  // namespace nautilo
