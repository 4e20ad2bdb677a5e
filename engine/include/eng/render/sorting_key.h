#pragma once
// SortingKey: a sorting layer and an order inside it, the key the render
// pass sorts by. Renderers (Renderer2D) and sorting groups (SortingGroup)
// each carry one, so both offer the same accessors. A plain value; main
// thread only, like the components that hold it.
#include <string>
#include <string_view>

namespace eng {

class SortingKey {
public:
  int sortingLayerID() const { return sortingLayerID_; }
  // An id that names no layer logs a warning and selects "Default".
  void set_sortingLayerID(int id);
  std::string sortingLayerName() const;
  // An unknown name logs a warning and selects "Default".
  void set_sortingLayerName(std::string_view name);
  int sortingOrder() const { return sortingOrder_; }
  void set_sortingOrder(int order) { sortingOrder_ = order; }

protected:
  ~SortingKey() = default;

private:
  int sortingLayerID_ = 0;
  int sortingOrder_ = 0;
};

}  // namespace eng
