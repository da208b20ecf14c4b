/*
 * Builds the frame that the setup dialogs fill in and turns its buttons into signals. The
 * constructor lays out the picture, an empty text column and the button row; derived constructors
 * then add their own content to that column. The dialog does not hide itself or choose the next
 * step: whoever receives the signals does that, and brings a dialog up through showStep.
 */
#include "installer/setup/setupdialog.h"

#include "platform/legacy/bgrcolor.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kPictureWidth = 136;
}

QColor setupBlue()
{
    // The value holds blue in its high byte: 10485760 is 0xA00000, so blue is 160 and green and
    // red are 0.
    return platform::legacy::fromBgr(10485760);
}

SetupDialog::SetupDialog(const QString& caption, int order, QWidget* parent) : QDialog(parent), m_order(order)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    setFont(QFont(QStringLiteral("Arial"), 8));
    resize(470, 368);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("ThemePicture"));
    picture->setFixedWidth(kPictureWidth);
    picture->setPixmap(QPixmap(QStringLiteral(":/setup/theme.png")).scaledToWidth(kPictureWidth / 2, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_text = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(m_text, 1);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    auto* maker = new QLabel(QStringLiteral("Youseful Deployment Software"), this);
    // The label takes its font from the dialog, so this copy keeps the family and size and changes
    // the weight alone.
    QFont bold = maker->font();
    bold.setBold(true);
    maker->setFont(bold);
    maker->setObjectName(QStringLiteral("Maker"));
    maker->setEnabled(false);

    m_previous = new QPushButton(QStringLiteral("< Previous"), this);
    m_next = new QPushButton(QStringLiteral("Next >"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_next->setDefault(true);
    connect(m_previous, &QPushButton::clicked, this, &SetupDialog::previousClicked);
    connect(m_next, &QPushButton::clicked, this, &SetupDialog::nextClicked);
    connect(m_cancel, &QPushButton::clicked, this, &SetupDialog::cancelClicked);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(maker);
    buttons->addStretch(1);
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addSpacing(8);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(bevel);
    layout->addLayout(buttons);
}

QLabel* SetupDialog::addText(const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    m_text->addWidget(label);
    return label;
}

void SetupDialog::showStep(bool first)
{
    m_previous->setVisible(!first);
    show();
    raise();
    // Asked after show(), because a child widget does not count as visible while its window is
    // hidden; tested earlier, the focus would not be set on the first showing.
    if (m_next->isVisible())
        m_next->setFocus();
}

void SetupDialog::reject()
{
    // The base class is deliberately not called, as it would hide the dialog. It stays open until
    // the receiver of the signal hides it, which lets a running copy stop in its own time.
    emit cancelClicked();
}
