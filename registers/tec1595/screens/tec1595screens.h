#pragma once
// The TEC 1595's screens, registered for its Maintain page by the screen names of the model's
// file table (a file whose screen is not built yet is not listed).
void RegisterTec1595Screens();
