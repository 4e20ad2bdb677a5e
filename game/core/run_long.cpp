#include "game/core/run_long.h"

#include <algorithm>
#include <vector>

namespace nautilo {
namespace {

// The one registry of run-long values; it is not run-long state itself.
std::vector<RunLongBase*>& Registered() {
  static std::vector<RunLongBase*> all;
  return all;
}

}  // namespace

RunLongBase::RunLongBase() { Registered().push_back(this); }

RunLongBase::~RunLongBase() {
  auto& all = Registered();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void GameRun::Restart() {
  // A copy: restoring one value may construct another function-local one.
  const std::vector<RunLongBase*> all = Registered();
  for (RunLongBase* value : all) value->Restore();
}

}  // namespace nautilo
