/*
 * Checks the template reader and writer against each other and against hand-written JSON. Round
 * trips start from the sales fixture, add further parts, and compare both the rewritten JSON and
 * single values looked up by item name. The other tests feed parse small texts, for the inch scale
 * and for faults, and point load at a missing file, a folder and a locked file. kindOf turns a
 * thrown ReportError into its kind for comparison.
 */
#include "shell/report/templatefile.h"

#include "shell/report/reporterror.h"
#include "shell/report/salesreportfixture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Catches ReportError alone; an exception of another type goes on to the test framework and fails
// the test there.
ReportError::Kind kindOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const ReportError& e) {
        return e.kind();
    }
    // Reached when nothing was thrown. None of the tests expects Output, so the caller's
    // comparison fails as well.
    ADD_FAILURE() << "no error";
    return ReportError::Kind::Output;
}

}  // namespace

TEST(TemplateFile, WritesAndReadsBackEveryKindOfComponent)
{
    ReportTemplate t = salesfixture::reportTemplate();
    // The ellipse and the fill differ from what readItem falls back to, so a key lost on the way
    // would show.
    ReportItem shape;
    shape.kind = ItemKind::Shape;
    shape.name = "shpBox";
    shape.rect = QRectF(1, 2, 30, 8);
    shape.shape = ShapeKind::Ellipse;
    shape.fillColor = QColor("#ffee00");
    shape.penWidth = 0.5;
    ReportItem memo = salesfixture::text(ItemKind::Memo, "memoNote", 0, 50);
    memo.text = "Line one\nline two";
    memo.wordWrap = memo.stretch = true;
    ReportItem picture;
    picture.kind = ItemKind::Image;
    picture.name = "imgLogo";
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer png(&picture.imageData);
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    ReportItem box = salesfixture::text(ItemKind::CheckBox, "chkAdd", 60, 20, "AddToTotal");
    box.align = TextAlign::Center;
    t.titleBand = salesfixture::band(BandKind::Title, "ppTitleBand1", 12, {shape, memo, picture, box});
    t.groups[0].newPage = true;
    // All three flags are on and the colour is not black, so fontJson has to write each of its
    // keys.
    t.detail.items[0].font = ReportFont{"Courier New", 9.5, true, true, true, QColor("#102030")};

    const ReportTemplate back = TemplateFile::parse(TemplateFile::toJson(t));
    // Equal JSON covers the values that get written. The checks below also catch one that toJson
    // leaves out both times, which this comparison would miss.
    EXPECT_EQ(TemplateFile::toJson(back), TemplateFile::toJson(t));
    const ReportItem* note = back.item("memoNote");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->wordWrap && note->stretch);
    EXPECT_EQ(note->text, "Line one\nline two");
    EXPECT_EQ(back.item("shpBox")->shape, ShapeKind::Ellipse);
    EXPECT_EQ(back.item("imgLogo")->imageData, picture.imageData);
    EXPECT_EQ(back.item("chkAdd")->kind, ItemKind::CheckBox);
    EXPECT_EQ(back.item("chkAdd")->field, "AddToTotal");
    EXPECT_EQ(back.item("chkAdd")->align, TextAlign::Center);
    EXPECT_EQ(back.item("txtItem")->font, t.detail.items[0].font);
    EXPECT_EQ(back.item("calcDeptTotal")->reset, CalcReset::Group);
    EXPECT_EQ(back.item("sysPages")->system, SystemField::PageSetDesc);
    EXPECT_TRUE(back.groups[0].newPage);
    EXPECT_FALSE(back.summary.items.isEmpty());
}

TEST(TemplateFile, ASubReportComesBackWithItsPipelineAndBands)
{
    ReportTemplate t = salesfixture::reportTemplate();
    ReportSubReport sub;
    sub.name = "ppSubReport1";
    sub.pipeline = "DBPipeline2";
    sub.header = salesfixture::band(BandKind::GroupHeader, "ppSubHeader1", 5, {salesfixture::label("lblNote", 0, 20, "Note")});
    sub.detail = salesfixture::band(BandKind::Detail, "ppSubDetail1", 5,
                                    {salesfixture::text(ItemKind::DBText, "txtNote", 0, 30, "Note")});
    t.subReports.append(sub);
    const ReportTemplate back = TemplateFile::parse(TemplateFile::toJson(t));
    EXPECT_EQ(TemplateFile::toJson(back), TemplateFile::toJson(t));
    ASSERT_EQ(back.subReports.size(), 1);
    EXPECT_EQ(back.subReports[0].pipeline, "DBPipeline2");
    EXPECT_NE(back.item("txtNote"), nullptr);

    // The pattern relies on the one space that the indented output puts after a colon. Were it not
    // found, the text would stay valid and EXPECT_THROW would fail, so the test cannot pass by
    // accident.
    QByteArray unnamed = TemplateFile::toJson(t).replace("\"pipeline\": \"DBPipeline2\"", "\"pipeline\": \"\"");
    EXPECT_THROW(TemplateFile::parse(unnamed), ReportError) << "a sub-report names its pipeline";
}

TEST(TemplateFile, InchesBecomeMillimetres)
{
    const ReportTemplate t = TemplateFile::parse(R"({"format": "norva-report", "version": 1, "units": "in",
        "page": {"width": 8.5, "height": 11, "margins": {"left": 0.25, "top": 0.25, "right": 0.25, "bottom": 0.25}},
        "bands": {"detail": {"name": "ppDetailBand1", "height": 0.2,
            "items": [{"type": "label", "name": "lblA", "x": 1, "y": 0.1, "w": 2, "h": 0.2, "text": "A"}]}}})");
    // 8.5 x 25.4 = 215.9 and 0.25 x 25.4 = 6.35. The item's 1, 0.1, 2 and 0.2 become 25.4, 2.54,
    // 50.8 and 5.08.
    EXPECT_DOUBLE_EQ(t.page.width, 215.9);
    EXPECT_DOUBLE_EQ(t.page.marginLeft, 6.35);
    EXPECT_DOUBLE_EQ(t.detail.height, 5.08);
    EXPECT_EQ(t.detail.items[0].rect, QRectF(25.4, 2.54, 50.8, 5.08));
}

TEST(TemplateFile, RefusesWhatItDoesNotUnderstand)
{
    // parse stops at the first fault, so a new case should hold just one, or it may not reach the
    // check it is meant for. The margins here, for example, add up to 110 on a width of 100.
    const char* cases[] = {
        "not json",
        R"({"format": "ReportBuilder", "version": 1})",
        R"({"format": "norva-report", "version": 2})",
        R"({"format": "norva-report", "version": 1, "units": "pt"})",
        R"({"format": "norva-report", "version": 1, "page": {"width": 100, "margins": {"left": 60, "right": 50}}})",
        R"({"format": "norva-report", "version": 1, "bands": {"detail": {"height": -1}}})",
        R"({"format": "norva-report", "version": 1, "bands": {"detail": {"items": [{"type": "gauge"}]}}})",
        R"({"format": "norva-report", "version": 1, "bands": {"detail": {"items": [{"type": "dbtext"}]}}})",
        R"({"format": "norva-report", "version": 1, "bands": {"detail": {"items": [{"type": "label", "x": "1"}]}}})",
        R"({"format": "norva-report", "version": 1, "bands": {"detail": {"items": [
            {"type": "label", "name": "lblA"}, {"type": "label", "name": "LBLA"}]}}})",
        R"({"format": "norva-report", "version": 1, "groups": [{"name": "g"}]})",
    };
    for (const char* json : cases)
        EXPECT_EQ(kindOf([&] { TemplateFile::parse(json); }), ReportError::Kind::TemplateInvalid) << json;
}

TEST(TemplateFile, MissingAndUnreadableFiles)
{
    QTemporaryDir dir;
    EXPECT_EQ(kindOf([&] { TemplateFile::load(dir.filePath("Nope.rtm")); }), ReportError::Kind::TemplateMissing);
    EXPECT_EQ(kindOf([&] { TemplateFile::load(dir.path()); }), ReportError::Kind::TemplateMissing);   // a folder

    const QString locked = dir.filePath("Locked.rtm");
    TemplateFile::save(locked, salesfixture::reportTemplate());
    // No permissions at all: even the owner may not read the file.
    QFile::setPermissions(locked, QFileDevice::Permissions());
    if (!QFile(locked).open(QIODevice::ReadOnly)) {   // root reads it anyway
        EXPECT_EQ(kindOf([&] { TemplateFile::load(locked); }), ReportError::Kind::TemplateUnreadable);
    }
    // With the rights back the same file loads, which shows that its content was not what stood in
    // the way.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(TemplateFile::load(locked).title, "Sales");
}
