/*
 * Shows an entry's eight switches as a grid row and as eight check boxes whose labels change with
 * the entry. Three static descriptions give the shared grid screen its columns and check boxes,
 * and three small classes each pair one of them with a number field and a caption function. The
 * grid screen's constructor builds the controls; TfrmEcrPrgTEC1595OptionBits then collects the
 * check boxes and listens to dsToUse. A move, a view reset or a new entry number leads to
 * showCaptions, which asks the caption function for each label.
 */
#include "registers/tec1595/screens/tfrmoptionbits.h"

#include "registers/tec1595/screens/optionbitcaptions.h"
#include "shell/kit/dbcheckbox.h"

#include <QToolButton>

namespace optionbitscreen {

using tec1595screens::Column;
using tec1595screens::GridScreen;
using tec1595screens::Guard;
using Kind = maint::OptionKind;

#define BIT_COLUMN(n) {"Bit" #n, "Bit" #n, false, true, nullptr, 5}
constexpr Column kOptionColumns[] = {{"OptionNumber", "", false, false, nullptr, 10},
                                     BIT_COLUMN(1), BIT_COLUMN(2), BIT_COLUMN(3), BIT_COLUMN(4),
                                     BIT_COLUMN(5), BIT_COLUMN(6), BIT_COLUMN(7), BIT_COLUMN(8)};
// Unlike the option number, the key number is read-only, which is why its third value differs from
// the list above.
constexpr Column kKeyColumns[] = {{"KeyNumber", "", true, false, nullptr, 10},
                                  BIT_COLUMN(1), BIT_COLUMN(2), BIT_COLUMN(3), BIT_COLUMN(4),
                                  BIT_COLUMN(5), BIT_COLUMN(6), BIT_COLUMN(7), BIT_COLUMN(8)};
#undef BIT_COLUMN

// Labelled by the entry when the screen shows it.
#define BIT_CHECK(n) {"", "", Kind::Check, "Bit" #n, "Bit" #n}
// The constructor names the check boxes by their place in the detail list, so these must run from
// Bit1 to Bit8.
constexpr maint::OptionControl kBitChecks[] = {BIT_CHECK(1), BIT_CHECK(2), BIT_CHECK(3), BIT_CHECK(4),
                                               BIT_CHECK(5), BIT_CHECK(6), BIT_CHECK(7), BIT_CHECK(8)};
#undef BIT_CHECK

// Every new row is refused (a guard admitting none); the defaults come in past it.
const GridScreen kSystemOptions{.screen = "TfrmEcrPrgTECSystemOptions", .base = tec1595screens::Base::GridDetail,
                                .fillBelow = 1, .guard = Guard::Refuse, .limit = 0, .fixedRows = true,
                                .firstRow = true, .columns = kOptionColumns, .detail = kBitChecks};
const GridScreen kKeyStatus{.screen = "TfrmEcrPrgTec1595KeyStatus", .base = tec1595screens::Base::GridDetail,
                            .fillBelow = 50, .guard = Guard::Refuse, .limit = 0, .fixedRows = true, .firstRow = true,
                            .columns = kKeyColumns, .detail = kBitChecks};
const GridScreen kEftKeyStatus{.screen = "TfrmEcrPrgTEC1595EFTKeyStatus", .base = tec1595screens::Base::GridDetail,
                               .fillBelow = 15, .guard = Guard::Refuse, .limit = 0, .fixedRows = true,
                               .firstRow = true, .columns = kKeyColumns, .detail = kBitChecks};

}  // namespace optionbitscreen

TfrmEcrPrgTEC1595OptionBits::TfrmEcrPrgTEC1595OptionBits(QWidget* Owner, QWidget* HostPanel,
                                                         const optionbitscreen::GridScreen& screen, const char* numberField,
                                                         CaptionOf captions)
    : TfrmEcrPrgTEC1595Grid(Owner, HostPanel, screen), m_numberField(QLatin1String(numberField)), m_captions(captions)
{
    // The detail list must hold nothing but check boxes: another kind of control would become a
    // null pointer here, and the next loop uses every pointer unchecked.
    for (QWidget* control : detailControls)
        chkBits << qobject_cast<kit::DbCheckBox*>(control);
    for (int bit = 0; bit < chkBits.size(); ++bit)
        chkBits[bit]->setObjectName(QStringLiteral("chkBit%1").arg(bit + 1));
    connect(&dsToUse, &kit::DataSource::recordChanged, this, &TfrmEcrPrgTEC1595OptionBits::showCaptions);
    connect(&dsToUse, &kit::DataSource::viewReset, this, &TfrmEcrPrgTEC1595OptionBits::showCaptions);
    // The labels depend on the entry number alone, so ticking a switch changes none of them, while
    // typing another number relabels all eight at once.
    connect(&dsToUse, &kit::DataSource::fieldChanged, this, [this](const QString& field) {
        if (field.compare(m_numberField, Qt::CaseInsensitive) == 0)
            showCaptions();
    });
}

void TfrmEcrPrgTEC1595OptionBits::FormShow()
{
    TfrmEcrPrgTEC1595Grid::FormShow();
    showCaptions();
    // The check boxes are created without text, so the panel is fitted only after showCaptions has
    // given them their labels.
    fitDetailPanel();
}

void TfrmEcrPrgTEC1595OptionBits::showCaptions()
{
    // With the table closed or empty, the captions are asked for entry 0, the same number that an
    // empty number field gives.
    const bool onEntry = tblToUse.isOpen() && !tblToUse.isEmpty();
    const int entry = onEntry ? tblToUse.value(m_numberField).toInt() : 0;
    for (int bit = 1; bit <= chkBits.size(); ++bit)
        chkBits[bit - 1]->setText(m_captions(entry, bit));
}

TfrmEcrPrgTECSystemOptions::TfrmEcrPrgTECSystemOptions(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgTEC1595OptionBits(Owner, HostPanel, optionbitscreen::kSystemOptions, "OptionNumber", tec1595screens::SystemOptionCaption)
{
}

// The options are only saved from the register and looked at: no transfer, filter or find.
void TfrmEcrPrgTECSystemOptions::FormShow()
{
    TfrmEcrPrgTEC1595OptionBits::FormShow();
    // These buttons come from the shared grid screen and are hidden on this screen alone; the two
    // key status screens keep theirs.
    for (QToolButton* button : {btnExport, btnImport, btnSearch, SpeedButton1})
        button->hide();
}

TfrmEcrPrgTec1595KeyStatus::TfrmEcrPrgTec1595KeyStatus(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgTEC1595OptionBits(Owner, HostPanel, optionbitscreen::kKeyStatus, "KeyNumber", tec1595screens::KeyStatusCaption)
{
}

TfrmEcrPrgTEC1595EFTKeyStatus::TfrmEcrPrgTEC1595EFTKeyStatus(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgTEC1595OptionBits(Owner, HostPanel, optionbitscreen::kEftKeyStatus, "KeyNumber", tec1595screens::EftKeyStatusCaption)
{
}
