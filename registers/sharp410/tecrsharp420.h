#pragma once
// The Sharp 420 (model 1 of the Sharp maker): the Sharp 410 in every list, rate and ROM
// version, but every file, report and screen of a class of its own, so a Sharp 420 keeps
// its programming and its polls in tables of its own even where it shares a program id
// with a Sharp 410. tEcrMaintSharp420 is the model on the Maintain page.
#include "registers/sharp410/tecrsharp410.h"

class tEcrSharp420 : public tEcrSharp410 {
public:
    static constexpr int kModel = 1;

    using tEcrSharp410::tEcrSharp410;
    QString ClassName() const override { return QStringLiteral("tEcrSharp420"); }

protected:
    const EcrModelTables& Tables() const override;
};

class tEcrMaintSharp420 final : public tEcrMaint<tEcrSharp420> {
public:
    using tEcrMaint::tEcrMaint;
    QString ClassName() const override { return QStringLiteral("tEcrMaintSharp420"); }
};

// The Sharp 420 as model 1 of the Sharp maker (ROM versions 0 to 2), and its reports.
void RegisterSharp420Model();
