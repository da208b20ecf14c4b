/*
 * Builds a tabbed dialog that edits the options of the graph window it was opened from. The
 * constructor makes the widgets first, then loads the graph's current options into them, and only
 * then connects their signals. From there each control has a slot that passes one small edit to
 * change(), which copies the graph's options, alters the copy and sets it back. The dialog keeps
 * no pending options of its own, so there is nothing to apply or undo when it closes.
 */
#include "shell/report/tdglgraphsetup.h"

#include "shell/report/tfrmbasegraph.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// QSlider clamps what it is given to its range, so an option outside low..high shows at the nearer
// end: a rotation of 200 on the 270..360 slider stands at 270. The option itself keeps its value
// until the slider is moved.
QSlider* slider(int low, int high, QWidget* parent)
{
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setRange(low, high);
    return s;
}

// The colour goes in as the item's user data; selectColour searches by it and the colour slots
// read it back, so the visible name plays no part in either.
void fillColours(QComboBox* box)
{
    for (const auto& [name, colour] : TdglGraphSetup::colourChoices())
        box->addItem(name, colour);
}

// Selects by colour, not by name. With the 16 standard choices at 0 to 15, an unlisted colour is
// appended at index 16 under its "#rrggbb" name, in this box only, so the list shows the real
// colour and the user can return to it after trying another.
void selectColour(QComboBox* box, const QColor& colour)
{
    int index = box->findData(colour);
    if (index < 0) {   // a colour set in code that the list does not have
        box->addItem(colour.name(), colour);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

}  // namespace

const QList<QPair<QString, QColor>>& TdglGraphSetup::colourChoices()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. The order here is the order in both colour lists.
    static const QList<QPair<QString, QColor>> choices = {
        {"Black", QColor(0, 0, 0)},       {"Maroon", QColor(128, 0, 0)},  {"Green", QColor(0, 128, 0)},
        {"Olive", QColor(128, 128, 0)},   {"Navy", QColor(0, 0, 128)},    {"Purple", QColor(128, 0, 128)},
        {"Teal", QColor(0, 128, 128)},    {"Gray", QColor(128, 128, 128)}, {"Silver", QColor(192, 192, 192)},
        {"Red", QColor(255, 0, 0)},       {"Lime", QColor(0, 255, 0)},    {"Yellow", QColor(255, 255, 0)},
        {"Blue", QColor(0, 0, 255)},      {"Fuchsia", QColor(255, 0, 255)}, {"Aqua", QColor(0, 255, 255)},
        {"White", QColor(255, 255, 255)},
    };
    return choices;
}

// The graph is also the dialog's Qt parent, and FormCreate reads its options at once, so it must
// not be null. buildUi has to come before FormCreate, which uses every control pointer that
// buildUi sets.
TdglGraphSetup::TdglGraphSetup(TfrmBaseGraph* graph, const QString& seriesType, int chartKind)
    : QDialog(graph), Graph(graph), SeriesType(seriesType), ChartKind(chartKind)
{
    setWindowTitle(QStringLiteral("Advanced Graph Options"));
    buildUi();
    FormCreate();
}

void TdglGraphSetup::buildUi()
{
    PageControl1 = new QTabWidget(this);
    // Created without a parent, like the three pages below: addTab hands each to its tab widget,
    // which then owns and deletes it.
    pgcChart = new QTabWidget;
    PageControl1->addTab(pgcChart, QStringLiteral("Chart"));

    auto* general = new QWidget;
    chkAllowZoom = new QCheckBox(QStringLiteral("Allow Zoom"), general);
    chkAnimatedZoom = new QCheckBox(QStringLiteral("Animated Zoom"), general);
    edtStep = new QSpinBox(general);   // digits only, with its up-down
    edtStep->setRange(0, 100);
    edtTitle = new QPlainTextEdit(general);
    auto* generalForm = new QFormLayout(general);
    generalForm->addRow(chkAllowZoom);
    generalForm->addRow(chkAnimatedZoom);
    generalForm->addRow(QStringLiteral("Steps"), edtStep);
    generalForm->addRow(QStringLiteral("Title :"), edtTitle);
    pgcChart->addTab(general, QStringLiteral("General"));

    auto* panel = new QWidget;
    chkGradientVisible = new QCheckBox(QStringLiteral("Gradient Visible"), panel);
    cbxGradientStartColor = new QComboBox(panel);
    cbxGradientEndColor = new QComboBox(panel);
    fillColours(cbxGradientStartColor);
    fillColours(cbxGradientEndColor);
    cbxGradientDir = new QComboBox(panel);
    // The position in this list is what gets stored as gradientDirection, so reordering the
    // entries would change the meaning of values already set.
    cbxGradientDir->addItems({"Top Bottom", "Bottom Top", "Left Right", "Right Left", "From Center", "From Top Left",
                              "From Bottom Left"});
    auto* panelForm = new QFormLayout(panel);
    panelForm->addRow(chkGradientVisible);
    panelForm->addRow(QStringLiteral("Start Color"), cbxGradientStartColor);
    panelForm->addRow(QStringLiteral("End Color"), cbxGradientEndColor);
    panelForm->addRow(QStringLiteral("Direction"), cbxGradientDir);
    pgcChart->addTab(panel, QStringLiteral("Panel"));

    auto* view3d = new QWidget;
    chk3DVisible = new QCheckBox(QStringLiteral("3 Dimensions"), view3d);
    barRotation = slider(270, 360, view3d);
    barElevation = slider(270, 360, view3d);
    barHorzOffset = slider(-1500, 1500, view3d);
    barVertOffset = slider(-1500, 1500, view3d);
    barZoom = slider(1, 500, view3d);
    auto* form3d = new QFormLayout(view3d);
    form3d->addRow(chk3DVisible);
    form3d->addRow(QStringLiteral("Rotation"), barRotation);
    form3d->addRow(QStringLiteral("Elevation"), barElevation);
    form3d->addRow(QStringLiteral("Horz. Offset"), barHorzOffset);
    form3d->addRow(QStringLiteral("Vert. Offset"), barVertOffset);
    form3d->addRow(QStringLiteral("Zoom"), barZoom);
    pgcChart->addTab(view3d, QStringLiteral("3D"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addWidget(buttons);
    // The Close button has the reject role, so pressing it emits rejected. Rejecting only closes
    // the dialog; changes already written to the graph stay.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Meant to run once, from the constructor: a second call would connect every signal again, and
// each change would then be written twice.
void TdglGraphSetup::FormCreate()
{
    // A reference, not a copy, is enough here, since no control is connected yet and so no slot
    // can replace the options while they are being read.
    const GraphOptions& o = Graph->options();
    chkAllowZoom->setChecked(o.allowZoom);
    chkAnimatedZoom->setChecked(o.animatedZoom);
    edtStep->setValue(o.animatedZoomSteps);
    edtTitle->setPlainText(o.title);
    chkGradientVisible->setChecked(o.gradientVisible);
    selectColour(cbxGradientStartColor, o.gradientStart);
    selectColour(cbxGradientEndColor, o.gradientEnd);
    cbxGradientDir->setCurrentIndex(o.gradientDirection);
    chk3DVisible->setChecked(o.view3D);
    barRotation->setValue(o.rotation);
    barElevation->setValue(o.elevation);
    barHorzOffset->setValue(o.horizOffset);
    barVertOffset->setValue(o.vertOffset);
    barZoom->setValue(o.zoom3D);

    // Bound only now, so filling the controls writes nothing back.
    connect(chkAllowZoom, &QCheckBox::clicked, this, &TdglGraphSetup::chkAllowZoomClick);
    connect(chkAnimatedZoom, &QCheckBox::clicked, this, &TdglGraphSetup::chkAnimatedZoomClick);
    // valueChanged and textChanged also fire when code sets a value, unlike the check boxes'
    // clicked, so these connections are the ones that most need the controls filled beforehand.
    connect(edtStep, &QSpinBox::valueChanged, this, &TdglGraphSetup::edtStepChange);
    connect(edtTitle, &QPlainTextEdit::textChanged, this, &TdglGraphSetup::edtTitleChange);
    connect(chkGradientVisible, &QCheckBox::clicked, this, &TdglGraphSetup::chkGradientVisibleClick);
    // activated fires only when the user picks an entry, even the one already chosen; a selection
    // made by selectColour would not trigger it.
    connect(cbxGradientStartColor, &QComboBox::activated, this, &TdglGraphSetup::cbxGradientStartColorCloseUp);
    connect(cbxGradientEndColor, &QComboBox::activated, this, &TdglGraphSetup::cbxGradientEndColorCloseUp);
    connect(cbxGradientDir, &QComboBox::activated, this, &TdglGraphSetup::cbxGradientDirCloseUp);
    connect(chk3DVisible, &QCheckBox::clicked, this, &TdglGraphSetup::chk3DVisibleClick);
    connect(barRotation, &QSlider::valueChanged, this, &TdglGraphSetup::barRotationChange);
    connect(barElevation, &QSlider::valueChanged, this, &TdglGraphSetup::barElevationChange);
    connect(barHorzOffset, &QSlider::valueChanged, this, &TdglGraphSetup::barHorzOffsetChange);
    connect(barVertOffset, &QSlider::valueChanged, this, &TdglGraphSetup::barVertOffsetChange);
    connect(barZoom, &QSlider::valueChanged, this, &TdglGraphSetup::barZoomChange);
}

template <typename F>
void TdglGraphSetup::change(F&& edit)
{
    // Starts from the options as they are now, not as they were when the dialog opened, so a field
    // changed elsewhere in the meantime is kept. The edit runs before this returns, which is why
    // the slots' lambdas can simply capture this.
    GraphOptions o = Graph->options();
    edit(o);
    Graph->setOptions(o);
}

void TdglGraphSetup::chkAllowZoomClick()
{
    change([this](GraphOptions& o) { o.allowZoom = chkAllowZoom->isChecked(); });
}

void TdglGraphSetup::chkAnimatedZoomClick()
{
    change([this](GraphOptions& o) { o.animatedZoom = chkAnimatedZoom->isChecked(); });
}

// Only the stored option is replaced: with 0 entered the graph gets 5 while the box still reads 0,
// and the next dialog opened on those options shows 5. Values 1 to 100 pass unchanged.
void TdglGraphSetup::edtStepChange()
{
    change([this](GraphOptions& o) { o.animatedZoomSteps = edtStep->value() == 0 ? 5 : edtStep->value(); });
}

// Runs on every edit of the text, so the title follows the typing; line breaks are kept as
// newlines.
void TdglGraphSetup::edtTitleChange()
{
    change([this](GraphOptions& o) { o.title = edtTitle->toPlainText(); });
}

void TdglGraphSetup::chkGradientVisibleClick()
{
    change([this](GraphOptions& o) { o.gradientVisible = chkGradientVisible->isChecked(); });
}

// The cast relies on every item carrying a QColor, which holds for the standard choices and for
// one added by selectColour.
void TdglGraphSetup::cbxGradientStartColorCloseUp()
{
    change([this](GraphOptions& o) { o.gradientStart = cbxGradientStartColor->currentData().value<QColor>(); });
}

void TdglGraphSetup::cbxGradientEndColorCloseUp()
{
    change([this](GraphOptions& o) { o.gradientEnd = cbxGradientEndColor->currentData().value<QColor>(); });
}

void TdglGraphSetup::cbxGradientDirCloseUp()
{
    // Kept for the next opening; the chart's gradient always runs top to bottom.
    change([this](GraphOptions& o) { o.gradientDirection = cbxGradientDir->currentIndex(); });
}

void TdglGraphSetup::chk3DVisibleClick()
{
    change([this](GraphOptions& o) { o.view3D = chk3DVisible->isChecked(); });
}

// Sliders track by default, so this and the slots below run repeatedly during a drag, each time
// setting the whole options again.
void TdglGraphSetup::barRotationChange()
{
    change([this](GraphOptions& o) { o.rotation = barRotation->value(); });
}

void TdglGraphSetup::barElevationChange()
{
    change([this](GraphOptions& o) { o.elevation = barElevation->value(); });
}

void TdglGraphSetup::barHorzOffsetChange()
{
    change([this](GraphOptions& o) { o.horizOffset = barHorzOffset->value(); });
}

void TdglGraphSetup::barVertOffsetChange()
{
    change([this](GraphOptions& o) { o.vertOffset = barVertOffset->value(); });
}

// The slider starts at 1, so a zoom of 0 can never be written from here.
void TdglGraphSetup::barZoomChange()
{
    change([this](GraphOptions& o) { o.zoom3D = barZoom->value(); });
}
