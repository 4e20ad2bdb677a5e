#include "eng/render/renderer2d.h"

#include "eng/core/log.h"
#include "eng/render/camera.h"
#include "eng/render/sorting_layer.h"
#include "eng/scene/game_object.h"

namespace eng {

void Renderer2D::set_sortingLayerID(int id) {
  if (!SortingLayer::IsValid(id)) {
    Log::Warning("unknown sorting layer id " + std::to_string(id) + " on a " + TypeName() + "; using \"Default\"");
    id = 0;
  }
  sortingLayerID_ = id;
}

std::string Renderer2D::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }

void Renderer2D::set_sortingLayerName(std::string_view name) { sortingLayerID_ = SortingLayer::NameToID(name); }

Bounds Renderer2D::bounds() const {
  Bounds b;
  if (GetWorldBounds(b)) return b;
  return Bounds(transform().position(), Vec3{});
}

bool Renderer2D::DrawsInCamera(const Camera& camera) const {
  int layer = gameObject().layer;
  if (layer < 0 || layer > 31) return true;
  return (camera.cullingMask >> layer) & 1u;
}

void Renderer2D::CopySettingsFrom(const Component& source) {
  if (auto* r = dynamic_cast<const Renderer2D*>(&source)) {
    sortingLayerID_ = r->sortingLayerID_;
    sortingOrder_ = r->sortingOrder_;
    maskInteraction_ = r->maskInteraction_;
  }
}

}  // namespace eng
