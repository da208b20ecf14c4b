#pragma once
#include <QString>

// The program folder, where what the user makes lives (settings, data, reports, logs, his
// own templates): platform::programFolder(), the folder NORVAPOLL_HOME names, else the
// suite folder in the user's data folder. Absolute and without a trailing separator. What
// ships with the program is read from installFolder() (shippedfiles.h), never from here.
void GetExeFolder(QString& path);
QString exeFolder();

// Why nothing can be written in `folder` (a read-only disk or folder, no rights, no such
// folder), found by writing a file there and taking it away; empty when it can be.
QString FolderWriteProblem(const QString& folder);

// The folder of the running executable, whatever NORVAPOLL_HOME says: the programs of the
// suite lie beside each other.
QString executableFolder();

// Base name of the executable the program INI file is named after: "norvapoll" unless the
// scheduler sets its own at start-up.
QString programBaseName();
void setProgramBaseName(const QString& name);

// "<program folder>/<base name>.INI": last machine, recent lists, QuickBooks settings.
QString programIniPath();

// "<program folder>/norvapoll.Txt": the data and report folders, one section per parameter
// set (every caller uses "Polling").
QString settingsFilePath();

// The folder of the data tables (key "DataPath") or of the report tables ("ReportPath") in
// `section` of the settings file. A stored folder is returned as it stands, neither checked
// nor created (it may be "C:\POLL\DATA" or on an absent drive). When none is stored,
// "<program folder>/Data" or "/Reports" is created and stored under "Polling", whatever
// `section` was, as the legacy program did; a folder made so gets the shipped readme
// ("Data_Readme.rtf", "Reports_Readme.rtf"). Never empty. The program folder is created
// when missing. Throws platform::IniError when the settings file cannot be read or written.
void GetDataPath(const QString& section, QString& path);
void GetReportPath(const QString& section, QString& path);
QString dataPath(const QString& section);
QString reportPath(const QString& section);

// `path` made absolute: a relative folder lies in the program folder, whatever the working
// folder is; an absolute one or a drive path ("C:\POLL") stays as it is.
QString absoluteFolder(const QString& path);

// Store a folder in `section`, absolute (absoluteFolder); an empty path is ignored. Throws
// platform::IniError.
void SetDataPath(const QString& path, const QString& section);
void SetReportPath(const QString& path, const QString& section);
