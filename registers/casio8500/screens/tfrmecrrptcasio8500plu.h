#pragma once
// The print window of the Casio 8500's PLU report. Its template ("Casio8500PLU.rtm") keeps
// the components the handler reaches in ppDetailBand1: the captions ppLabel15 ("Level") and
// ppLabel22 ("Amount") over the rule ppLine3, the labels lblLevel2 to lblLevel8 beside the
// fields edtAmount2 to edtAmount8, and the closing rule ppLine6. Each line shows the levels
// it sold at (casio8500::LayOutPluLevels).
#include "shell/report/tfrmreportform.h"

class TfrmEcrRptCasio8500PLU : public TfrmReportForm {
    Q_OBJECT
public:
    explicit TfrmEcrRptCasio8500PLU(QObject* owner = nullptr);
};

// The PLU report's print window (RegisterCasioScreens installs it with the Maintain screens).
void RegisterCasio8500ReportWindows();
void RegisterCasioScreens();
