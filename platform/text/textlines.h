#pragma once
// The lines of a small text file, read a block at a time with a bound on a line's length: a
// settings or list file that is in fact something else (one line of hundreds of megabytes) is
// refused at the first line past the bound, without that line ever being held whole. A line
// ends at CR LF, LF or a lone CR; the end of the device ends the last line.

#include <QByteArray>
#include <QString>

class QIODevice;

namespace platform {

class TextLines {
public:
    enum Status {
        Line,        // line() holds the next line, without its end
        End,         // no further line
        TooLong,     // the next line runs past `longest` bytes; reading stops here
        ReadError,   // the device failed; errorString() says why
    };

    // Reads `device` (open for reading) from its current position.
    TextLines(QIODevice& device, qsizetype longest);

    // How the line last returned ended: a reader that takes CR LF or LF as the line end tells
    // by it a CR that stands alone inside a value.
    enum LineEnd { CrLf, Lf, LoneCr, EndOfDevice };

    Status next();
    const QByteArray& line() const { return m_line; }
    LineEnd lineEnd() const { return m_end; }
    // The 1-based number of the line last returned (or refused as too long).
    int number() const { return m_number; }
    qsizetype longest() const { return m_longest; }
    QString errorString() const { return m_error; }

private:
    // Reads a further block; at the end of the device, or on an error (m_error set), m_ended.
    void fill();

    QIODevice& m_device;
    qsizetype m_longest;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    QByteArray m_line;
    int m_number = 0;
    LineEnd m_end = EndOfDevice;
    bool m_ended = false;
    QString m_error;
};

}  // namespace platform
