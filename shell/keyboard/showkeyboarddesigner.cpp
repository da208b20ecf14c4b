/*
 * Packs the caller's loose parameters into KeyboardMeasures, checks that they give a usable
 * geometry and fit the key list, then runs the designer modally. Both checks come before the form
 * is built, so a refused call leaves the entries untouched.
 */
#include "shell/keyboard/showkeyboarddesigner.h"

#include "platform/desktop/dialogservice.h"
#include "shell/keyboard/tkeyboard.h"

#include <QApplication>

bool ShowKeyboardDesigner(void*, bool twoSections, quint8 cols1, quint8 rows1, quint8 cols2, quint8 rows2,
                          double keyWidth, double keyHeight, double gapX, double gapY, double margin, bool metric,
                          const QList<TFunctionKey*>& functionKeys, const QList<TButtonProps*>& buttons,
                          bool /*columnOrder*/, bool)
{
    KeyboardMeasures measures;
    measures.twoSections = twoSections;
    measures.cols1 = cols1;
    measures.rows1 = rows1;
    // Counts passed for a second section that is not in use are dropped before the geometry and
    // the position check see them.
    measures.cols2 = twoSections ? cols2 : 0;
    measures.rows2 = twoSections ? rows2 : 0;
    measures.keyWidth = keyWidth;
    measures.keyHeight = keyHeight;
    measures.gapX = gapX;
    measures.gapY = gapY;
    measures.margin = margin;
    measures.metric = metric;

    QString error;
    const auto geometry = KeyboardGeometry::compute(measures, &error);
    if (!geometry) {
        platform::showMessage(error);
        return false;
    }
    // The form gets the list only when it has one entry per position and no null among them.
    if (buttons.size() != measures.positionCount() || buttons.contains(nullptr)) {
        platform::showMessage(
            buttons.contains(nullptr)
                ? QStringLiteral("The keyboard cannot be shown: its key list has an empty entry.")
                : QStringLiteral("The keyboard cannot be shown: its key list holds %1 entries, but the keyboard "
                                 "has %2 key positions.")
                      .arg(buttons.size())
                      .arg(measures.positionCount()));
        return false;
    }
    TKeyboard form(measures, *geometry, functionKeys, buttons, QApplication::activeWindow());
    platform::dialogService().execDialog(form);
    // TKeyboard::done writes the list only once, so this call adds no second write when closing
    // the dialog already went through it.
    form.done(QDialog::Accepted);   // writes the list back, however the run ended
    return true;
}
