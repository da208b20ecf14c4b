/*
 * Decides file by file whether a restore may overwrite, asking only when no earlier answer covers
 * the file. begin resets the state, then confirm is called for each existing file in turn. Files
 * of one table must come one after the other, as only the last table's answer is remembered.
 */
#include "archive/overwritestate.h"

namespace archive {

using platform::MessageButton;

void OverwriteState::begin(bool replaceAll)
{
    m_overwriteAnswer = replaceAll ? ReplaceAll : Ask;
    m_lastReplaced = true;
    m_lastTableBase = QStringLiteral("Not Set");
    m_skippedCount = 0;
    // Cleared for each restore, so its closing message speaks of this restore only.
    m_anyReplaced = false;
}

QString OverwriteState::question(const QString& name)
{
    return name + QStringLiteral(" already exists.  Do you want to replace the current \r\nfile?");
}

bool OverwriteState::confirm(const QString& name, const std::function<MessageButton(const QString&)>& ask)
{
    bool confirmed = true;
    // "AllPolls.dat" and "AllPolls.idx" both give "AllPolls", so the second follows the first
    // one's answer.
    const QString base = name.left(name.size() - 4);
    bool asked = false;
    MessageButton answer = MessageButton::None;
    if (m_overwriteAnswer == Ask && base != m_lastTableBase) {
        asked = true;
        answer = ask(question(name));
        if (answer == MessageButton::YesToAll)
            m_overwriteAnswer = ReplaceAll;
        else if (answer != MessageButton::Yes)
            confirmed = false;
    }
    if (answer == MessageButton::NoToAll || m_overwriteAnswer == RefuseAll) {
        m_overwriteAnswer = RefuseAll;
        confirmed = false;
    }
    // A "No" for one table followed by "Yes to All" for the next leaves m_lastReplaced false,
    // hence the check for ReplaceAll.
    if (base == m_lastTableBase && !m_lastReplaced && m_overwriteAnswer != ReplaceAll)
        confirmed = false;
    if (base != m_lastTableBase) {
        m_lastTableBase = base;
        if (answer == MessageButton::Yes)
            m_lastReplaced = true;
        else if (asked && answer != MessageButton::YesToAll)
            m_lastReplaced = false;   // No, No to All or the box closed
    }
    if (answer == MessageButton::Yes || answer == MessageButton::YesToAll)
        m_anyReplaced = true;
    if (!confirmed)
        ++m_skippedCount;
    return confirmed;
}

}  // namespace archive
