/*
 * Slides a row of items under a scroll view's content until the one named by the shared
 * centerIndex stands in the middle. Item positions are relative to the content, so an item is in
 * the middle when content x plus item x is zero; the nearest-item search, the wrap and the slide
 * target all rest on that sum. InitScrollItem has to run first, since it derives the wrap limits.
 * After that the drag handlers set flags and centerIndex, and Update reads them to wrap, slide and
 * dress the row.
 */
#include "game/core/loop_scroll_view.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "eng/anim/vector_clip.h"
#include "eng/core/time.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/scroll_rect.h"
#include "game/audio/audio_controller.h"

namespace nautilo {

namespace {

// Towards `to` by at most `step` (Euclidean over all the numbers), never
// past it: a fixed step overshoots a near target and then swings around it
// for ever.
template <size_t N>
std::array<float, N> MoveTowardsN(std::array<float, N> from, const std::array<float, N>& to, float step) {
  float length = 0;
  for (size_t i = 0; i < N; ++i) length += (to[i] - from[i]) * (to[i] - from[i]);
  length = std::sqrt(length);
  // With a step of zero or more this also catches a length of 0, by which the line below could not
  // divide.
  if (length <= step) return to;
  // Each number covers the same share of its way, so the path is straight: from (0, 0, 0) to (3,
  // 4, 0) with step 1 the length is 5 and the result (0.6, 0.8, 0).
  for (size_t i = 0; i < N; ++i) from[i] += (to[i] - from[i]) * step / length;
  return from;
}

eng::Vec3 MoveTowards(eng::Vec3 from, eng::Vec3 to, float step) {
  const auto r = MoveTowardsN<3>({from.x, from.y, from.z}, {to.x, to.y, to.z}, step);
  return {r[0], r[1], r[2]};
}

eng::Color MoveTowards(eng::Color from, eng::Color to, float step) {
  const auto r = MoveTowardsN<4>({from.r, from.g, from.b, from.a}, {to.r, to.g, to.b, to.a}, step);
  return {r[0], r[1], r[2], r[3]};
}

float ItemX(const LoopScrollItem& item) {
  const eng::RectTransform* rect = item.Trans();
  return rect ? rect->anchoredPosition().x : 0.0f;
}

}  // namespace

eng::RectTransform* LoopScrollView::Content() const {
  eng::ScrollRect* view = scrollRect.get();
  return view ? view->content() : nullptr;
}

LoopScrollItem* LoopScrollView::CenterItem() const {
  const int i = centerIndex;
  if (i < 0 || i >= static_cast<int>(items.size())) return nullptr;
  return items[static_cast<size_t>(i)].get();
}

void LoopScrollView::OnEnable() { Subscribe(); }

void LoopScrollView::OnDisable() {
  Unsubscribe();
  // A cleared item takes up its state anew in the first Update after enabling, so the centre clip
  // starts again then.
  for (const auto& item : items)
    if (LoopScrollItem* it = item.get()) it->ClearState();
}

void LoopScrollView::Subscribe() {
  eng::ScrollRect* view = scrollRect.get();
  // OnEnable and InitScrollItem both come here: a view not wired at the first call is picked up at
  // the second, and one already listened to is not added twice.
  if (!view || subscribed_.get() == view) return;
  Unsubscribe();
  view->onBeginDrag.Add(this, &LoopScrollView::OnBeginDrag);
  view->onEndDrag.Add(this, &LoopScrollView::OnEndDrag);
  view->onValueChanged.Add(this, &LoopScrollView::OnScrolling);
  subscribed_ = view;
}

void LoopScrollView::Unsubscribe() {
  // Works on the remembered view, not on scrollRect, which may name another one by now.
  if (eng::ScrollRect* view = subscribed_.get()) {
    view->onBeginDrag.Remove(this, &LoopScrollView::OnBeginDrag);
    view->onEndDrag.Remove(this, &LoopScrollView::OnEndDrag);
    view->onValueChanged.Remove(this, &LoopScrollView::OnScrolling);
  }
  subscribed_ = nullptr;
}

void LoopScrollView::InitScrollItem() {
  Subscribe();
  const int count = static_cast<int>(items.size());
  // A centre kept from a run with another row must still name an item.
  if (count > 0 && (centerIndex < 0 || centerIndex >= count)) centerIndex = ((centerIndex % count) + count) % count;
  draging = false;
  // Equal from the start, so the layout alone does not make the first Update play the sound.
  _prevCenterIndex = centerIndex;
  // With itemDistance 100, rightLimitCount 3 and five items the limits are 302 and -202 and the
  // loop is 500. The margin at both ends makes the window wider than the loop, so an item moved at
  // one limit lands inside the other and does not jump back.
  rightLimitDistance = static_cast<float>(itemDistance * rightLimitCount) + MARGIN_OF_ERROR;
  leftLimitDistance = static_cast<float>(itemDistance * (rightLimitCount - count)) - MARGIN_OF_ERROR;
  distanceForLoop = static_cast<float>(itemDistance * count);

  for (int i = 0; i < count; ++i) {
    LoopScrollItem* item = items[static_cast<size_t>(i)].get();
    if (!item) continue;
    float x = static_cast<float>(i * itemDistance);
    // In the same example items 0 to 2 stand at 0, 100 and 200, and items 3 and 4 at -200 and
    // -100.
    if (i >= rightLimitCount) x -= distanceForLoop;
    const float y = i == centerIndex ? centerY : sideY;
    if (eng::RectTransform* rect = item->Trans()) rect->set_anchoredPosition({x, y});
    item->index = i;
  }

  if (eng::RectTransform* content = Content()) {
    const LoopScrollItem* center = CenterItem();
    content->set_anchoredPosition({center ? -ItemX(*center) : 0.0f, 0});
    content->set_sizeDelta({0, 0});
  }
  if (eng::ScrollRect* view = scrollRect.get()) {
    view->horizontal = true;
    view->vertical = false;
    view->movementType = eng::ScrollRectSettings::MovementType::Unrestricted;
  }
  // The layout above is balanced around item 0. With item 2 as the centre the content stands at
  // -200, so items 3 and 4 fall below the left limit and move to 300 and 400, right of the centre.
  UpdateOffsetForLoop();
}

void LoopScrollView::UpdateOffsetForLoop() {
  const eng::RectTransform* content = Content();
  if (!content) return;
  const float p = content->anchoredPosition().x;
  for (const auto& handle : items) {
    LoopScrollItem* item = handle.get();
    eng::RectTransform* rect = item ? item->Trans() : nullptr;
    if (!rect) continue;
    eng::Vec2 at = rect->anchoredPosition();
    if (p + at.x > rightLimitDistance) at.x -= distanceForLoop;
    else if (p + at.x < leftLimitDistance) at.x += distanceForLoop;
    else continue;
    rect->set_anchoredPosition(at);
  }
}

int LoopScrollView::NearestIndex() const {
  const eng::RectTransform* content = Content();
  const float p = content ? content->anchoredPosition().x : 0.0f;
  int best = centerIndex;
  const LoopScrollItem* current = CenterItem();
  // Starting from the current centre, with the strict comparison below, keeps it on a tie. Without
  // one, infinity lets the first item take its place.
  float bestDistance = current ? std::fabs(p + ItemX(*current)) : INFINITY;
  for (const auto& handle : items) {
    const LoopScrollItem* item = handle.get();
    if (!item) continue;
    const float d = std::fabs(p + ItemX(*item));
    if (d < bestDistance) {
      best = item->index;
      bestDistance = d;
    }
  }
  return best;
}

void LoopScrollView::OnScrolling(eng::Vec2 /*value*/) {
  // Outside a drag the centre can be a tapped side item still far from the middle; a search then
  // would hand the place back to the old one.
  if (!draging) return;
  centerIndex = NearestIndex();
}

void LoopScrollView::OnBeginDrag(eng::PointerEventData& /*data*/) {
  draging = true;
  if (eng::ScrollRect* view = scrollRect.get()) view->inertia = true;
}

void LoopScrollView::OnEndDrag(eng::PointerEventData& /*data*/) {
  draging = false;
  // The row stops under the finger and slides to the centre item instead.
  if (eng::ScrollRect* view = scrollRect.get()) view->inertia = false;
}

void LoopScrollView::OnInitializePotentialDrag(eng::PointerEventData& data) {
  // Only the button that drags the row catches it.
  if (data.button != eng::PointerButton::Left || draging || IsSettled()) return;
  // Caught while sliding: what is in the middle now is the centre, so the
  // tap that follows compares against the animal the child sees there.
  centerIndex = NearestIndex();
}

float LoopScrollView::TargetX() const {
  const LoopScrollItem* center = CenterItem();
  return center ? -ItemX(*center) : 0.0f;
}

bool LoopScrollView::IsSettled() const {
  const eng::RectTransform* content = Content();
  // Exact equality can be reached because Update assigns the target itself at the end of the
  // slide.
  return !content || content->anchoredPosition().x == TargetX();
}

void LoopScrollView::Update() {
  // centerIndex is also changed from outside, by a tap in the lobby, so the change is found by
  // comparison here.
  if (centerIndex != _prevCenterIndex) {
    // Comes before TargetX is read below, since the wrap may move the centre item itself.
    UpdateOffsetForLoop();
    AudioController::PlayClipByKeyFor(*this, "LoopScrollView", "eff_main");
    _prevCenterIndex = centerIndex;
  }
  const float dt = eng::Time::deltaTime();
  eng::RectTransform* content = Content();
  if (!draging && content) {
    const float target = TargetX();
    eng::Vec2 p = content->anchoredPosition();
    // At speed 300 a frame of 0.02 s moves the row 6 units; within MARGIN_OF_ERROR it lands
    // exactly.
    if (std::fabs(p.x - target) > MARGIN_OF_ERROR) p.x = eng::mathf::MoveTowards(p.x, target, snapSpeed * dt);
    else p.x = target;
    p.y = 0;
    if (p != content->anchoredPosition()) content->set_anchoredPosition(p);
  }
  for (const auto& handle : items)
    if (LoopScrollItem* item = handle.get()) ApplyItemState(*item, item->index == centerIndex, dt);
}

// Steps from the present values each frame, so an item that changes place halfway turns round
// smoothly from where it is.
void LoopScrollView::ApplyItemState(LoopScrollItem& item, bool center, float dt) const {
  if (eng::RectTransform* rect = item.Trans()) {
    eng::Vec2 at = rect->anchoredPosition();
    at.y = eng::mathf::MoveTowards(at.y, center ? centerY : sideY, changePositionSpeed * dt);
    if (at != rect->anchoredPosition()) rect->set_anchoredPosition(at);
    rect->set_localScale(
        MoveTowards(rect->localScale(), center ? item.centerScale : item.sideScale, changeScaleSpeed * dt));
  }
  if (eng::VectorClipController* controller = item.clipController.get())
    if (eng::VectorClip* clip = controller->clip())
      clip->set_tint(MoveTowards(clip->tint(), center ? centerTint : sideTint, changeScaleSpeed * dt));
  if (center) item.CenterState();
  else item.SideState();
}

}  // namespace nautilo
