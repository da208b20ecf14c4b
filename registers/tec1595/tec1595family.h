#pragma once
// The TEC 1595 as model 0 of the TEC maker (ROM versions 0 and 1) and its programming files
// by class name (the files built so far; the others give no object).
void RegisterTec1595Family();
// Their text lists, financial report items, cashiers, check tracks and refused cards (part of
// RegisterTec1595Family).
void RegisterTec1595TextAndCashierFiles();
// Their financial, cashier, salesperson, media, credit card, hourly and check track reports
// (part of RegisterTec1595Family).
void RegisterTec1595FinancialAndMediaReports();
