#pragma once
// The Sharp families' report bed (engine/testing/reportpollbed.h) with the Sharp family
// registered.
#include "engine/testing/reportpollbed.h"
#include "registers/sharp/sharpfamily.h"

class SharpReportBed : public ReportPollBed {
protected:
    void SetUp() override
    {
        ReportPollBed::SetUp();
        RegisterSharpFamily();
    }
};
