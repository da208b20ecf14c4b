#pragma once
// The running log of one communications session, as the communications window shows it:
// the session and its protocol module add time-stamped lines and append progress letters
// to the last one. At the end the lines become the machine's CommLog and the file
// "\CommError.txt".
#include <QObject>
#include <QStringList>
#include <QTime>

class tCommLog : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const QStringList& lines() const { return m_lines; }
    QString text() const { return m_lines.join(QLatin1Char('\n')); }

    // "<time> <text>" and, with `blank`, an empty line after it.
    void addTimedLine(const QString& text, bool blank = false);
    // A line as it stands.
    void addLine(const QString& text);
    // Appends to the last line (starts one when the log is empty).
    void appendToLast(const QString& text);

    // A time as the log writes it: the locale's long time format without the zone.
    static QString timeText(const QTime& time);

signals:
    void lineAdded(const QString& line);
    void lastLineChanged(const QString& line);

private:
    QStringList m_lines;
};
