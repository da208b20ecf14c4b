/*
 * Checks the name rules with pairs of input and result, the length limit by UTF-8 size, and the
 * outcome by opening files in a temporary folder.
 */
#include "platform/drive/writablename.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::writableFileName;
using platform::writableFilePath;

TEST(WritableFileName, ReplacesWhatAFileNameCannotHoldAndKeepsTheRest)
{
    struct Case {
        QString name;
        QString writable;
    };
    // "../etc/passwd" first becomes ".._etc_passwd" and then loses its leading dots, so the
    // underscore stays.
    const Case cases[] = {
        {"PLU/UPC", "PLU_UPC"},
        {"Dept. Markdown", "Dept. Markdown"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        {QStringLiteral("tab\there\nand\x7f"), "tab_here_and_"},
        {"..", "Untitled"},
        {"../etc/passwd", "_etc_passwd"},
        {".hidden", "hidden"},
        {"  Daily  ", "Daily"},
        {"Report.", "Report"},
        {"", "Untitled"},
        {"   ", "Untitled"},
        {QStringLiteral("Caf\u00e9 \u20ac"), QStringLiteral("Caf\u00e9 \u20ac")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(writableFileName(c.name), c.writable) << c.name.toStdString();
    // The slash is replaced, which leaves a name; the dots are stripped to nothing, which calls
    // for the fallback.
    EXPECT_EQ(writableFileName("/", "print"), "_");
    EXPECT_EQ(writableFileName("...", "print"), "print");
}

TEST(WritableFileName, LongNamesAreCutWithinWholeCharacters)
{
    const QString euros(300, QChar(0x20ac));   // three bytes each in UTF-8
    const QString cut = writableFileName(euros);
    EXPECT_LE(cut.toUtf8().size(), 200);
    // 66 signs take 198 bytes and a 67th would make 201, so a cut that drops no more than needed
    // lands on 198.
    EXPECT_GE(cut.toUtf8().size(), 198);
    EXPECT_TRUE(euros.startsWith(cut));
    // The letters leave 50 bytes, enough for twelve four-byte emoji, each a surrogate pair that
    // the cut must not halve.
    const QString emoji = QString(150, u'a') + QString::fromUtf8("\xf0\x9f\x98\x80").repeated(40);
    const QString cutEmoji = writableFileName(emoji);
    EXPECT_LE(cutEmoji.toUtf8().size(), 200);
    EXPECT_FALSE(cutEmoji.back().isHighSurrogate());
    EXPECT_TRUE(emoji.startsWith(cutEmoji));
}

TEST(WritableFileName, EveryNameItGivesIsOneFileThatCanBeWritten)
{
    QTemporaryDir dir;
    const QString names[] = {"PLU/UPC", "..", "a\\b", "x:y", QString(400, u'n') + "/", "\x01\x02", "Consolidated PLU/UPC"};
    for (const QString& name : names) {
        const QString path = QDir(dir.path()).filePath(writableFileName(name) + ".pdf");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString() << ": " << file.errorString().toStdString();
        // A separator left in the name would move the file out of the temporary folder.
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(dir.path()).absolutePath()) << name.toStdString();
    }
}

TEST(WritableFilePath, KeepsTheChosenFolderAndMendsTheName)
{
    EXPECT_EQ(writableFilePath("/home/ann/exports/PLU:UPC.txt"), "/home/ann/exports/PLU_UPC.txt");
    EXPECT_EQ(writableFilePath("PLU/UPC.txt"), "PLU_UPC.txt");
    // Nothing follows the last slash, so the fallback is the name.
    EXPECT_EQ(writableFilePath("/home/ann/"), "/home/ann/Untitled");
    EXPECT_EQ(writableFilePath(""), "Untitled");
}
