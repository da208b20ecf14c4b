#pragma once
// Registers the Sharp 410's department, cashier, hourly and PBLU report classes.
void RegisterSharp410ReportClasses();
