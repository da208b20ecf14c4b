/*
 * Lays out the one-record logo message as constant tables that Spec() hands to the base class. The
 * ten text lines go through the readLine and writeLine hooks, since an empty line needs its own
 * encoding.
 */
#include "registers/sam4s7000/programming/logomessage.h"

#include "registers/sam4s7000/programming/codec.h"

namespace {

QVariant readLine(const QByteArray& buffer, int pos, const FieldSpec& f)
{
    return QVariant(sam4s::readText(buffer, pos, f.width));
}

// An empty line leaves its bytes zero, where the text codec would write a blank.
void writeLine(QByteArray& buffer, int pos, const FieldSpec& f, const QVariant& value)
{
    const QString text = value.toString();
    if (!text.isEmpty())
        sam4s::writeText(buffer, pos, f.width, text);
}

// Preamble n starts at 1 + 32 * (n - 1) and postamble n 160 bytes later: Preamble5 takes 129 to
// 160, Postamble1 starts at 161 and Postamble5 ends at 320, the last byte of the 321.
#define PRE_POST(n)                                                                        \
    field::Hook("Preamble" #n, FieldType::String, 1 + 32 * ((n) - 1), 32, readLine, writeLine, 32), \
        field::Hook("Postamble" #n, FieldType::String, 161 + 32 * ((n) - 1), 32, readLine, writeLine, 32)
constexpr FieldSpec kLogoFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Bits("Justification", 0, 1, 5, 2),
    PRE_POST(1), PRE_POST(2), PRE_POST(3), PRE_POST(4), PRE_POST(5),
};
#undef PRE_POST

constexpr IndexSpec kLogoIndexes[] = {{"", "Number", IndexOption::Primary}};
constexpr FileSpec kLogoMsg{.className = "tEcrPrgSam4s7000LogoMsg",
                            .prgName = "Logo Message",
                            .layout = {kLogoFields, kLogoIndexes, 321},
                            .recordsPerBlock = 1,
                            .fileNumber = 23,
                            .defaultsPerRecord = false};

}  // namespace

const FileSpec* tEcrPrgSam4s7000LogoMsg::Spec() const
{
    return &kLogoMsg;
}
