/*
 * Edits a working copy of one key's properties: start() splits a TButtonProps into the input
 * widgets and the colour, font and picture members, and chosen() puts them together again. The
 * colour, font and picture handlers change those members and then call showPreview() to redraw the
 * test key. start() has to run before each use of a reused dialog, because the cancel and picture
 * flags are cleared there and changed() compares with the props it kept.
 */
#include "shell/keyboard/tbuttontype.h"

#include "platform/desktop/dialogservice.h"
#include "shell/keyboard/keysection.h"
#include "shell/keyboard/tpepbtn.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

const QString TButtonType::kPictureFilter = QStringLiteral(
    "All (*.bmp;*.ico;*.emf;*.wmf)|*.bmp;*.ico;*.emf;*.wmf|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|"
    "Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf");

TButtonType::TButtonType(const QList<TFunctionKey*>& functionKeys, QWidget* parent)
    : QDialog(parent),
      EditTitle(new QLineEdit(this)),
      BtnTypeCBox(new QComboBox(this)),
      FunctCB(new QComboBox(this)),
      btnColor(new QPushButton(QStringLiteral("Color"), this)),
      btnFont(new QPushButton(QStringLiteral("Font"), this)),
      btnIcon(new QPushButton(QStringLiteral("Icon"), this)),
      btnClear(new QPushButton(QStringLiteral("Clear"), this)),
      preview(new TPepBtn(0, this))
{
    setWindowTitle(QStringLiteral("Button Type"));
    // The item index is stored directly as BtnType, so the order here must follow the KeySize
    // values.
    BtnTypeCBox->addItems({"Single", "Dual Horizontal", "Dual Vertical", "Quad", "Triple Horizontal"});
    // A null function still gets a blank item, which keeps each combo index equal to the index in
    // the function list.
    for (const TFunctionKey* key : functionKeys)
        FunctCB->addItem(key ? key->Title : QString());

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Title"), EditTitle);
    form->addRow(QStringLiteral("Btn Type"), BtnTypeCBox);
    form->addRow(QStringLiteral("Functions"), FunctCB);
    auto* looks = new QHBoxLayout;
    for (QPushButton* b : {btnColor, btnFont, btnIcon, btnClear})
        looks->addWidget(b);
    looks->addWidget(preview);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(looks);
    layout->addWidget(buttons);
    preview->setFixedSize(30, 25);

    connect(btnColor, &QPushButton::clicked, this, &TButtonType::chooseColor);
    connect(btnFont, &QPushButton::clicked, this, &TButtonType::chooseFont);
    connect(btnIcon, &QPushButton::clicked, this, &TButtonType::choosePicture);
    connect(btnClear, &QPushButton::clicked, this, &TButtonType::clearPicture);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The flag is set by the Cancel button alone; Escape rejects the dialog without it, so a
    // caller needs the dialog result as well.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        m_cancelled = true;
        reject();
    });
}

void TButtonType::start(const TButtonProps& start)
{
    m_start = start;
    m_cancelled = false;
    m_pictureChanged = false;
    m_color = start.Color;
    m_font = start.Font;
    m_picture = start.HasPicture ? start.Picture : QImage();
    EditTitle->setText(start.Title);
    BtnTypeCBox->setCurrentIndex(isKeySize(start.BtnType) ? start.BtnType : 0);
    // An index past the list selects nothing: with 3 functions, 2 picks the last one and 5 becomes
    // -1.
    FunctCB->setCurrentIndex(start.FunctionIndex < FunctCB->count() ? start.FunctionIndex : -1);
    showPreview();
}

TButtonProps TButtonType::chosen() const
{
    // Starting from the kept props carries over the fields this dialog does not edit.
    TButtonProps p = m_start;
    p.Title = EditTitle->text();
    p.BtnType = BtnTypeCBox->currentIndex();
    p.FunctionIndex = FunctCB->currentIndex();
    p.Color = m_color;
    p.Font = m_font;
    p.Picture = m_picture;
    p.HasPicture = !m_picture.isNull();
    return p;
}

bool TButtonType::changed() const
{
    const TButtonProps now = chosen();
    // Pictures are not compared; the flag stands for them, so loading the same file again also
    // counts as a change.
    return now.Color != m_start.Color || now.Font != m_start.Font || now.BtnType != m_start.BtnType
        || now.FunctionIndex != m_start.FunctionIndex || now.Title != m_start.Title || m_pictureChanged;
}

void TButtonType::showPreview()
{
    PepKey key;
    key.caption = QStringLiteral("Test");
    key.color = m_color;
    key.font = m_font;
    key.picture = m_picture;
    preview->showKey(key);
    // The title edit shows the font's name and style at size 8 in black.
    KeyFont shown = m_font;
    // Only this copy is resized; m_font keeps the size that chosen() returns.
    shown.Size = 8;
    EditTitle->setFont(shown.toQFont());
    QPalette p = EditTitle->palette();
    p.setColor(QPalette::Text, Qt::black);
    EditTitle->setPalette(p);
}

void TButtonType::chooseColor()
{
    if (const auto colour = platform::dialogService().chooseColor(m_color, QStringLiteral("Color"))) {
        m_color = *colour;
        showPreview();
    }
}

void TButtonType::chooseFont()
{
    if (const auto font = platform::dialogService().chooseFont(m_font.choice(), QStringLiteral("Font"))) {
        m_font.setFrom(*font);
        showPreview();
    }
}

void TButtonType::choosePicture()
{
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Open");
    request.filter = kPictureFilter;
    const auto result = platform::dialogService().openFile(request);
    if (result.accepted)
        loadPicture(result.file());
}

bool TButtonType::loadPicture(const QString& file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    QImageReader reader(file);
    QImage image;
    // Metafiles are told by their suffix and never reach the reader, so the image stays null and
    // the refusal below handles them together with unreadable files.
    if (suffix != QLatin1String("emf") && suffix != QLatin1String("wmf"))
        image = reader.read();
    if (image.isNull()) {
        platform::showMessage(
            suffix == QLatin1String("emf") || suffix == QLatin1String("wmf")
                ? QStringLiteral("The picture \"%1\" is a metafile, which cannot be shown here; "
                                 "save it as a bitmap or an icon and choose that.")
                      .arg(QFileInfo(file).fileName())
                : QStringLiteral("The picture \"%1\" cannot be read: %2.")
                      .arg(QFileInfo(file).fileName(), reader.errorString()));
        return false;
    }
    m_picture = image;
    m_pictureChanged = true;
    showPreview();
    return true;
}

void TButtonType::clearPicture()
{
    // Clearing a key that has no picture is no change, but loading one and then clearing it leaves
    // the flag set.
    if (!m_picture.isNull())
        m_pictureChanged = true;
    m_picture = QImage();
    showPreview();
}
