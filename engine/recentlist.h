#pragma once
#include <array>

// A "recently used" list as the program INI keeps it (a machine id's "Recent1".."Recent5"):
// index 0 is the most recent, kRecentEmpty marks an unused place.
constexpr int kRecentEmpty = 100;

// Puts `index` at the front. When it is already listed, only the entries in front of its
// old place move back one; otherwise all move back and the last drops off. Empty places
// (kRecentEmpty) move like any value.
void UpdateRecentList(std::array<int, 5>& values, int index);
