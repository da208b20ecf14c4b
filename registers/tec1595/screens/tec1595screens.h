#pragma once
// The TEC 1595's dispatch table: the class name of the screen of file `index` (empty for the
// files that open none: 5, 7, 35 and 42, and past the 53 files).
#include <QString>

QString Tec1595ScreenName(int index);
