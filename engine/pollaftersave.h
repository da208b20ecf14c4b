#pragma once
// What happens to a poll once it is stored, when its job asked for it: the poll browser
// exports it to a file and/or prints it. The browser implements this interface and installs
// itself; headless (and until it is installed) nothing happens.
#include <QString>

class tEcrRpt;

class IPollAfterSave {
public:
    virtual ~IPollAfterSave() = default;
    // Exports the stored poll `pollId` of `report` to `fileName`; `exportAction` 0 appends,
    // 1 overwrites, 2 writes a new file with a date and time stamp in its name.
    virtual void ExportPoll(tEcrRpt& report, int pollId, const QString& fileName, int exportAction) = 0;
    virtual void PrintPoll(tEcrRpt& report, int pollId) = 0;
};

IPollAfterSave* pollAfterSave();
// Installs `hook` (not owned; nullptr removes it).
void setPollAfterSave(IPollAfterSave* hook);
