#pragma once
// The one registration of the register families (made by the build from every folder under
// registers/ that calls norva_add_family). The programs call what they need once at start:
// norvapoll RegisterFamilies() and RegisterFamilyScreens(), the template tool
// RegisterFamilyTemplates(), norva-sim RegisterFamilyDialects(); the test beds
// RegisterFamilies(). Calling again is harmless.
class TemplateCatalog;

void RegisterFamilies();
void RegisterFamilyScreens();
void RegisterFamilyDialects();
void RegisterFamilyTemplates(TemplateCatalog& catalog);
