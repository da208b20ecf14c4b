#pragma once
// The TEC 1595's programming files, registered by class name. No TEC 1595 model exists yet,
// so no machine offers them: the file classes are there for the TEC module and its tests.
void RegisterTec1595Family();
