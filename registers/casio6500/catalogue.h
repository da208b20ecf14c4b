#pragma once
// The Casio 6500 model (model 0 of the Casio maker) and its programming-file classes,
// registered by class name. The Casio brand is registered by RegisterCasioFamily.
void RegisterCasio6500Family();
