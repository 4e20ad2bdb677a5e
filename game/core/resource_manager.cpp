#include "game/core/resource_manager.h"
