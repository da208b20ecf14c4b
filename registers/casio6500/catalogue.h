#pragma once
// The Casio 6500's programming-file classes, registered by class name.
void RegisterCasio6500Family();
