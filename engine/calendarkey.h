#pragma once
// The calendar switch, key "On" of section "Calendar" in the program INI file
// "norvapoll.INI": set while the calendar scheduler runs. Both programs read and write it.

// False when the key or the file is missing or cannot be read.
bool CalendarOn();
// A file that cannot be written is not reported: the switch is advice, not data.
void SetCalendarOn(bool on);
