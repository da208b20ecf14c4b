#pragma once
// The TEC 1595 as model 0 of the TEC maker (ROM versions 0 and 1) and its programming files
// by class name (the files built so far; the others give no object).
void RegisterTec1595Family();
