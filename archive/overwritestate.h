#pragma once
// The question a restore asks before it replaces a file, as a state of its own: the files of
// one table (same name but for a three-letter extension) follow the answer given for the
// first of them, "Yes to All" and "No to All" end the questions, and refused files are counted.

#include "platform/desktop/dialogservice.h"

#include <QString>
#include <functional>

namespace archive {

class OverwriteState {
public:
    enum Answer { Ask = 7, RefuseAll = 9, ReplaceAll = 10 };

    // Before each restore; `replaceAll` when the user already agreed to replace everything.
    void begin(bool replaceAll);
    // Whether `name` (the path of the file about to be replaced) may be overwritten; `ask`
    // shows the question and gives the button pressed (No for a closed box).
    bool confirm(const QString& name, const std::function<platform::MessageButton(const QString&)>& ask);

    int overwriteAnswer() const { return m_overwriteAnswer; }
    bool anyReplaced() const { return m_anyReplaced; }
    int skippedCount() const { return m_skippedCount; }

    static QString question(const QString& name);

private:
    int m_overwriteAnswer = Ask;
    QString m_lastTableBase = QStringLiteral("Not Set");
    bool m_lastReplaced = true;
    bool m_anyReplaced = false;
    int m_skippedCount = 0;
};

}  // namespace archive
