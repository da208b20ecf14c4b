#pragma once
// The Sharp 600's report classes: by class name and by the name a stored poll keeps.
void RegisterSharp600ReportClasses();
