#pragma once
// The faces reports and screens are laid out in. Templates and screens name "Arial", "Times New
// Roman" and "Courier New"; left to fontconfig, each PC draws them in whatever face it has (one
// wider, one narrower), so a column that holds its caption on one PC prints it cut on another.
// Each of the three is mapped to its metric twin from Liberation (the Debian package
// fonts-liberation2, a dependency of ours), the same widths everywhere.

// Installs the three mappings for the whole program. Runs by itself when the application
// object is made (and when the report engine is first used); calling it again does nothing.
void useReportFaces();
