#pragma once
// "Graphic Logo 1" (RAM file 224) and "Graphic Logo 2" (RAM file 239): the two pictures the
// register prints on its receipts, 288 x 140 black-and-white dots. A row is one dot line
// (Line 1 at the top to 140) holding its 288 dots in 36 bytes, the leftmost dot in the
// highest bit of byte 0, a set bit black. The register reads the logo as a stream of
// characters, 96 a dot line: 22 zeros, the 36 bytes as two hex digits each, two zeros.
//
// A send always carries all 140 lines (a line the table lacks goes out white), so the
// register never keeps half of an older logo; a line of more than 36 bytes is refused. A
// save reads only the 36 bytes of each line (the zeros around them are the register's own)
// and fails, with the table as it was, on a stream that is no whole number of lines or whose
// dots are not hex digits.
#include "registers/sharp410/programming/sharpstreamfile.h"

class tEcrPrgSharp410GraphicLogo1 : public SharpStreamFile {
public:
    static constexpr int kLines = 140;
    static constexpr int kWidth = 288;   // dots a line
    static constexpr int kLineBytes = kWidth / 8;

    const FileSpec* Spec() const override;
    int MaxRows() const override { return kLines; }
    // A new logo holds no line (the editor writes all 140 when it closes).
    void FillDefaults(platform::Table&) override {}

protected:
    int BlockDataBase() const override { return 990; }
    int ItemChars() const override { return 96; }
    QLatin1String NumberColumn() const override { return QLatin1String("Line"); }
    QByteArray EmptyItem() const override;
    QString CheckItem(const RecordRow& row) const override;
    void EncodeItem(QByteArray& image, int at, const RecordRow& row) const override;
    QString DecodeItem(RecordRow& row, const QByteArray& image, int at) const override;
    QString ItemName() const override { return QStringLiteral("dot line"); }
    int ImagePlaces(int) const override { return kLines; }
};

class tEcrPrgSharp410GraphicLogo2 : public tEcrPrgSharp410GraphicLogo1 {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp420GraphicLogo1 : public tEcrPrgSharp410GraphicLogo1 {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp420GraphicLogo2 : public tEcrPrgSharp410GraphicLogo2 {
public:
    const FileSpec* Spec() const override;
};

void RegisterSharp410GraphicLogoClasses();
