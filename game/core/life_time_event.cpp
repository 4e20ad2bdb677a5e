#include "game/core/life_time_event.h"
