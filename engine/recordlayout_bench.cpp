// Decodes and encodes 10,000 records of a 90-byte file through its declaration and through a
// hand-written loop over the same bytes, fields and field codec, in the same run, and prints
// the ratio of each with its goal (the declared file within 1.5x). Run with `make bench`.
#include "engine/recordlayout.h"
#include "engine/testing/testprg.h"
#include "platform/testing/benchsize.h"
#include "platform/testing/benchtimer.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using platform::bestOfTurns;

// The rows, both file buffers and both sets of decoded rows are sized from this count, so one
// index i picks the same record in all of them.
const int kRecords = platform::benchSize(10000, 500);
constexpr int kSize = 90;

// A field's position in this list is its index in a RecordRow, and the hand-written functions
// depend on it: inserting or moving a field here shifts what r[n] means there. The filler takes a
// position as well, 19, so the hand-written code goes from 18 to 20 for values. Byte 35 is shared
// by four flags in bits 0 to 3 and by Mode in bits 4 to 6; bit 7 belongs to no field.
constexpr FieldSpec kFields[] = {
    field::Number("Code", 0, 4).key(),  field::Text("Description", 4, 20), field::Signed("Price", 24, 4).cents(),
    field::Signed("Cost", 28, 4).cents(), field::Number("Dept", 32, 2),      field::Number("Group", 34, 1),
    field::Flag("Tax1", 35, 1, 0),        field::Flag("Tax2", 35, 1, 1),     field::Flag("Tax3", 35, 1, 2),
    field::Flag("Tax4", 35, 1, 3),        field::Bits("Mode", 35, 1, 4, 3),  field::Signed("Stock", 36, 4),
    field::Number("MinStock", 40, 4),     field::Time("Opens", 44, 2),       field::Time("Closes", 46, 2),
    field::Number("LinkCode", 48, 4),     field::Text("ShortName", 52, 12),  field::Signed("AltPrice", 64, 4).cents(),
    field::Number("Age", 68, 1),          field::Zeros(69, 1),               field::Text("Barcode", 70, 16),
    field::Number("Counter", 86, 4),
};
constexpr IndexSpec kIndexes[] = {{"", "Code", IndexOption::Primary}};
constexpr RecordLayout kLayout{kFields, kIndexes, kSize};

// The same record, field by field, as a file class would have written it by hand.
void decodeByHand(const TestFieldCodec& c, const QByteArray& b, int o, RecordRow& r)
{
    r[0] = c.readNumber(b, o + 0, 4, false);
    r[1] = c.readText(b, o + 4, 20);
    // Prices are signed hundredths in the record and a double in the row: a stored 1999 becomes
    // 19.99.
    r[2] = double(c.readNumber(b, o + 24, 4, true)) / 100;
    r[3] = double(c.readNumber(b, o + 28, 4, true)) / 100;
    r[4] = c.readNumber(b, o + 32, 2, false);
    r[5] = c.readNumber(b, o + 34, 1, false);
    // The shared byte is read once and split by masks. With 0x5a, bits 1 and 3 set Tax2 and Tax4,
    // and (0x5a >> 4) & 7 gives Mode 5.
    const qint64 flags = c.readNumber(b, o + 35, 1, false);
    r[6] = (flags & 1) != 0;
    r[7] = (flags & 2) != 0;
    r[8] = (flags & 4) != 0;
    r[9] = (flags & 8) != 0;
    r[10] = (flags >> 4) & 7;
    r[11] = c.readNumber(b, o + 36, 4, true);
    r[12] = c.readNumber(b, o + 40, 4, false);
    // Times are one number with the hour in the hundreds: 930 splits into 9 and 30.
    const qint64 opens = c.readNumber(b, o + 44, 2, false);
    r[13] = QTime(int(opens / 100), int(opens % 100));
    const qint64 closes = c.readNumber(b, o + 46, 2, false);
    r[14] = QTime(int(closes / 100), int(closes % 100));
    r[15] = c.readNumber(b, o + 48, 4, false);
    r[16] = c.readText(b, o + 52, 12);
    r[17] = double(c.readNumber(b, o + 64, 4, true)) / 100;
    r[18] = c.readNumber(b, o + 68, 1, false);
    // Index 19 is the filler and is left as the row was built, so the later comparison needs the
    // declared decoder to leave it alone too.
    r[20] = c.readText(b, o + 70, 16);
    r[21] = c.readNumber(b, o + 86, 4, false);
}

// Rounds to the nearest hundredth because the product can fall just short: 1.15 * 100 is
// 114.99999999999999, which a plain cast would cut to 114.
qint64 cents(const QVariant& v)
{
    return qint64(std::llround(v.toDouble() * 100));
}

void encodeByHand(const TestFieldCodec& c, const RecordRow& r, QByteArray& b, int o)
{
    c.writeNumber(b, o + 0, 4, r.at(0).toLongLong(), false);
    c.writeText(b, o + 4, 20, r.at(1).toString());
    c.writeNumber(b, o + 24, 4, cents(r.at(2)), true);
    c.writeNumber(b, o + 28, 4, cents(r.at(3)), true);
    c.writeNumber(b, o + 32, 2, r.at(4).toLongLong(), false);
    c.writeNumber(b, o + 34, 1, r.at(5).toLongLong(), false);
    // All five fields of byte 35 go out in one write, since a separate write for each would
    // overwrite the others. Mode is masked to three bits so that it can't spill into bit 7: Tax2,
    // Tax4 and Mode 5 give 2 + 8 + 80 = 0x5a.
    c.writeNumber(b, o + 35, 1,
                  (r.at(6).toBool() ? 1 : 0) | (r.at(7).toBool() ? 2 : 0) | (r.at(8).toBool() ? 4 : 0) |
                      (r.at(9).toBool() ? 8 : 0) | ((r.at(10).toLongLong() & 7) << 4),
                  false);
    c.writeNumber(b, o + 36, 4, r.at(11).toLongLong(), true);
    c.writeNumber(b, o + 40, 4, r.at(12).toLongLong(), false);
    const QTime opens = r.at(13).toTime();
    c.writeNumber(b, o + 44, 2, opens.hour() * 100 + opens.minute(), false);
    const QTime closes = r.at(14).toTime();
    c.writeNumber(b, o + 46, 2, closes.hour() * 100 + closes.minute(), false);
    c.writeNumber(b, o + 48, 4, r.at(15).toLongLong(), false);
    c.writeText(b, o + 52, 12, r.at(16).toString());
    c.writeNumber(b, o + 64, 4, cents(r.at(17)), true);
    c.writeNumber(b, o + 68, 1, r.at(18).toLongLong(), false);
    // The filler is written as zero and takes no value from the row.
    c.writeNumber(b, o + 69, 1, 0, false);
    c.writeText(b, o + 70, 16, r.at(20).toString());
    c.writeNumber(b, o + 86, 4, r.at(21).toLongLong(), false);
}

// Builds rows that survive both encoders unchanged: prices are whole hundredths, times are whole
// minutes and texts fit their fields. Values vary with i so that a wrong offset or index shows up
// when the two files are compared.
std::vector<RecordRow> sampleRows()
{
    std::vector<RecordRow> rows;
    rows.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        RecordRow r(kLayout);
        r[0] = qint64(100000 + i);
        r[1] = QStringLiteral("Item %1").arg(i);
        r[2] = (i % 5000) / 100.0;
        r[3] = (i % 3000) / 100.0;
        r[4] = qint64(i % 99);
        r[5] = qint64(i % 9);
        r[6] = i % 2 == 0;
        r[7] = i % 3 == 0;
        r[8] = false;
        r[9] = true;
        r[10] = qint64(i % 8);
        // Runs from -350 to 349, so the signed path is exercised with negative numbers as well.
        r[11] = qint64(i % 700 - 350);
        r[12] = qint64(i % 40);
        r[13] = QTime(i % 24, i % 60);
        r[14] = QTime(23, 59);
        r[15] = qint64(i * 3);
        r[16] = QStringLiteral("I%1").arg(i);
        r[17] = (i % 999) / 100.0;
        r[18] = qint64(i % 21);
        // Three digits plus i padded to nine make 12 characters, which leaves blanks to pad in the
        // 16-byte field.
        r[20] = QStringLiteral("400%1").arg(i, 9, 10, QLatin1Char('0'));
        r[21] = qint64(i);
        rows.push_back(std::move(r));
    }
    return rows;
}

// Prints one result line. The unrounded ratio is tested, so 1.504 prints as 1.50 and still says
// MISSED. A missed goal is only printed and doesn't change the exit code.
void report(const char* what, double declared, double byHand)
{
    const double ratio = declared / byHand;
    std::printf("%-34s declared %7.2f ms  by hand %7.2f ms  ratio %.2f (goal <= 1.50) %s\n", what, declared, byHand, ratio,
                ratio <= 1.5 ? "ok" : "MISSED");
}

}  // namespace

int main()
{
    // Checks the declaration before anything is timed; a faulty one throws here.
    kLayout.validate(QStringLiteral("bench"));
    const TestFieldCodec codec;
    const std::vector<RecordRow> rows = sampleRows();
    // Both buffers start as zeros because the declared encoder leaves undeclared bits as it finds
    // them. Bit 7 of byte 35 is such a bit, and the hand-written encoder writes it as 0.
    QByteArray file(kRecords * kSize, '\0');
    QByteArray handFile(kRecords * kSize, '\0');

    // Each side's best of runs taken in turns: on a loaded machine a median of one side's
    // runs in a row meets other load than the other side's.
    const auto [encodeDeclared, encodeByHandMs] = bestOfTurns(
        15,
        [&] {
            for (int i = 0; i < kRecords; ++i)
                EncodeFields(kLayout, codec, rows[size_t(i)], file, i * kSize);
        },
        [&] {
            for (int i = 0; i < kRecords; ++i)
                encodeByHand(codec, rows[size_t(i)], handFile, i * kSize);
        });
    // The times are comparable only if both sides did the same work, so the bytes must match. The
    // file also feeds both decoders below.
    if (file != handFile) {
        std::printf("The declared and the hand-written encoders disagree\n");
        return 1;
    }

    // Rows are built before the timing starts, so the runs measure decoding into existing rows and
    // not their construction.
    std::vector<RecordRow> decoded(kRecords, RecordRow(kLayout));
    std::vector<RecordRow> handDecoded(kRecords, RecordRow(kLayout));
    const auto [decodeDeclared, decodeByHandMs] = bestOfTurns(
        15,
        [&] {
            for (int i = 0; i < kRecords; ++i)
                DecodeFields(kLayout, codec, file, i * kSize, decoded[size_t(i)]);
        },
        [&] {
            for (int i = 0; i < kRecords; ++i)
                decodeByHand(codec, file, i * kSize, handDecoded[size_t(i)]);
        });
    // Compares the two decoders with each other, not with the sample rows.
    if (!std::equal(decoded.begin(), decoded.end(), handDecoded.begin())) {
        std::printf("The declared and the hand-written decoders disagree\n");
        return 1;
    }

    std::printf("%d records of %d bytes\n", kRecords, kSize);
    report("decode (record to row)", decodeDeclared, decodeByHandMs);
    report("encode (row to record)", encodeDeclared, encodeByHandMs);
    return 0;
}
