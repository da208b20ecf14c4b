/*
 * Three macros hold brace-enclosed rule rows for the initializer of a rule table. The settings are
 * split in two so that a table can put its own stock rule between them. No macro ends in a comma,
 * so the including table writes one between each macro and the next row.
 */
#pragma once
// The tests the Sharp 410 PLU and PLU template checks share, in their order: the settings
// before the stock and those after it.
#include "registers/sharp410/screens/tfrmplu.h"

// The limits and the text are separate values that nothing ties together: a changed upper limit
// needs its text changed in the same row.
#define NORVA_PLU_RULES_BEFORE_STOCK                                                   \
    {"DeptNumber", PluFieldRule::Range, 1, 99, "1 to 99"},                             \
        {"Price1", PluFieldRule::Range, 0, 9999.99, "0 to 9,999.99"},                  \
        {"Price2", PluFieldRule::Range, 0, 9999.99, "0 to 9,999.99"},                  \
        {"AmtEntryType", PluFieldRule::Range, 0, 3, "0 to 3"},                         \
        {"Sign", PluFieldRule::Range, 0, 1, "0 to 1"},                                 \
        {"CommissionGroup", PluFieldRule::Range, 0, 9, "0 to 9"},                      \
        {"BaseQuantity", PluFieldRule::Range, 0, 99, "0 to 99"}

// Bool rows stop after the kind, leaving limits and text at their defaults.
#define NORVA_PLU_RULES_AFTER_STOCK                                                    \
    {"Taxable1", PluFieldRule::Bool}, {"Taxable2", PluFieldRule::Bool},                \
        {"Taxable3", PluFieldRule::Bool}, {"Taxable4", PluFieldRule::Bool},            \
        {"FoodStamp", PluFieldRule::Bool},                                             \
        {"ScaleEntry", PluFieldRule::Range, 0, 2, "0 to 2"},                           \
        {"TareTable", PluFieldRule::Range, 0, 9, "0 to 9"},                            \
        {"AgeLimit", PluFieldRule::Range, 0, 99, "0 to 99"},                           \
        {"MixMatchTable", PluFieldRule::Range, 0, 10, "0 to 10"},                      \
        {"LinkPlu", PluFieldRule::Bool}, {"SetPlu", PluFieldRule::Bool}

#define NORVA_PLU_RULES_SECOND_ROM                                                     \
    {"RecDelete", PluFieldRule::Bool}, {"KP1Print", PluFieldRule::Bool},               \
        {"KP2Print", PluFieldRule::Bool}, {"Chit", PluFieldRule::Bool}
