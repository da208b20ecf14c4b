#pragma once
// The poll options of a script's poll job as its ScriptItems row keeps them: the choices of
// the report options dialog turned into the row's columns, and a stored row turned back into
// choices for the dialog to start from. No widgets here: the screen says which of the
// dialog's lists were offered.
#include "engine/ecrrptoptions.h"

#include <QVariantMap>

struct ScriptItemOptions {
    // What the dialog showed when it was confirmed.
    bool registerListShown = false;
    bool floatingShown = false;

    // The option columns of a poll job (every one of them, so a rewrite leaves nothing of
    // the old choice behind).
    QVariantMap Columns(const RptOptions& chosen) const;
    // Why `chosen` cannot be kept in the row (a value too big for its column), naming the
    // field; empty when it can.
    static QString Problem(const RptOptions& chosen, bool registerListShown);
    // The choices a stored row holds, over `start` (the remembered choices): the floating
    // choice and the cashiers stay as `start` has them, and so do the registers when the
    // row keeps none.
    static RptOptions FromColumns(const QVariantMap& row, RptOptions start);
};

// "1" for every set flag, "0" for the others.
QString FlagText(const QList<bool>& flags);
