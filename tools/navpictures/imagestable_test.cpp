/*
 * Tests BuildImagesTable against the picture folder named by NAV_PICTURES_DIR: first that its
 * table can be read back, both directly and through TdmPolling, then that a bad file is refused
 * without harm to the table already there. Each test works in a temporary home folder that also
 * serves as the program folder.
 */
#include "imagestable.h"

#include "engine/tdmpolling.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/table/table.h"
#include "platform/testing/scopedenv.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Order matters: env reads home's path and installed takes dialogs, so both must be declared after
// what they use.
class ImagesTableTest : public testing::Test {
protected:
    QTemporaryDir home;
    platform::ScopedEnv env{"NORVAPOLL_HOME", home.path()};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService installed{dialogs};
};

}  // namespace

TEST_F(ImagesTableTest, TheShippedPicturesGiveEveryPageItsPicture)
{
    ASSERT_EQ(BuildImagesTable(NAV_PICTURES_DIR, home.path()).size(), 14);

    platform::Table table(home.path(), TdmPolling::kImagesTable);
    table.open();
    EXPECT_EQ(table.recordCount(), 14);
    ASSERT_TRUE(table.findKey({8}));
    EXPECT_EQ(table.value("Description").toString(), QStringLiteral("Reports"));

    TdmPolling dm;   // reads the table from the program folder, as the bar does
    for (int number = 3; number <= 9; ++number)
        EXPECT_FALSE(QImage::fromData(dm.Image(number)).isNull()) << number;
    EXPECT_TRUE(dm.Image(1).isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(ImagesTableTest, RefusesFilesItCannotFileAndKeepsTheOldTable)
{
    ASSERT_EQ(BuildImagesTable(NAV_PICTURES_DIR, home.path()).size(), 14);
    QTemporaryDir pictures;
    // Empty data stands for a real picture saved under the bad name, so the name alone can cause
    // the refusal.
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"Preferences.png", {}},        // no number
        {"3 Preferences.png", "text"},  // not a picture
    };
    for (const auto& c : cases) {
        // Both files go first, or the one left by the previous case could cause the throw instead.
        QFile::remove(pictures.filePath("Preferences.png"));
        QFile::remove(pictures.filePath("3 Preferences.png"));
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        if (c.data.isEmpty())
            ASSERT_TRUE(image.save(pictures.filePath(c.name), "PNG"));
        else {
            QFile f(pictures.filePath(c.name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.data);
        }
        EXPECT_THROW(BuildImagesTable(pictures.path(), home.path()), std::runtime_error) << c.name;
        // Still 14 records, although this folder held one file: the refusal came before the table
        // was touched.
        platform::Table table(home.path(), TdmPolling::kImagesTable);
        table.open();
        EXPECT_EQ(table.recordCount(), 14) << c.name;
    }
}
