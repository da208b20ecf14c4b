#pragma once
// The screens of the files that set up a store (departments, cashiers, texts, taxes, file
// allocations, PGM 2 code), as entries of the Sharp 410 screen table.
#include "registers/sharp410/screens/tfrmcashier.h"
#include "registers/sharp410/screens/tfrmdept.h"
#include "registers/sharp410/screens/tfrmfileallocations.h"
#include "registers/sharp410/screens/tfrmtaxtable.h"
#include "registers/sharp410/screens/tfrmtranstext.h"

#define STORE_SCREEN_MAKERS                                                                               \
    {QStringLiteral("TfrmEcrPrgSharp410Dept"), maker<TfrmEcrPrgSharp410Dept>()},                          \
        {QStringLiteral("TfrmEcrPrgSharp410Dept2A"), maker<TfrmEcrPrgSharp410Dept2A>()},                  \
        {QStringLiteral("TfrmEcrPrgSharp420Dept"), maker<TfrmEcrPrgSharp420Dept>()},                      \
        {QStringLiteral("TfrmEcrPrgSharp420Dept2A"), maker<TfrmEcrPrgSharp420Dept2A>()},                  \
        {QStringLiteral("TfrmEcrPrgSharp410Cashier"), maker<TfrmEcrPrgSharp410Cashier>()},                \
        {QStringLiteral("TfrmEcrPrgSharp420Cashier"), maker<TfrmEcrPrgSharp420Cashier>()},                \
        {QStringLiteral("TfrmEcrPrgSharp410TransText"), maker<TfrmEcrPrgSharp410TransText>()},            \
        {QStringLiteral("TfrmEcrPrgSharp420TransText"), maker<TfrmEcrPrgSharp420TransText>()},            \
        {QStringLiteral("TfrmEcrPrgSharp410TaxTable"), maker<TfrmEcrPrgSharp410TaxTable>()},              \
        {QStringLiteral("TfrmEcrPrgSharp420TaxTable"), maker<TfrmEcrPrgSharp420TaxTable>()},              \
        {QStringLiteral("TfrmEcrPrgSharp410FileAllocations"), maker<TfrmEcrPrgSharp410FileAllocations>()}, \
        {QStringLiteral("TfrmEcrPrgSharp410FileAllocations2A"), maker<TfrmEcrPrgSharp410FileAllocations2A>()}, \
        {QStringLiteral("TfrmEcrPrgSharp420FileAllocations"), maker<TfrmEcrPrgSharp420FileAllocations>()}, \
        {QStringLiteral("TfrmEcrPrgSharp420FileAllocations2A"), maker<TfrmEcrPrgSharp420FileAllocations2A>()}, \
        {QStringLiteral("TfrmEcrPrgSharp410SecretCode"), maker<TfrmEcrPrgSharp410SecretCode>()},          \
        {QStringLiteral("TfrmEcrPrgSharp420SecretCode"), maker<TfrmEcrPrgSharp420SecretCode>()},
