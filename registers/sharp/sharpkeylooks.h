#pragma once
// The key-look columns of the Sharp keyboard tables (engine/keylookcolumns.h), under the
// strikeout spelling each model's stored tables have.
#include "engine/keylookcolumns.h"

#define SHARP_KEY_LOOK_FIELDS(strikeOut) NORVA_KEY_LOOK_FIELDS(strikeOut)
