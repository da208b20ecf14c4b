// keyboarddesigner: opens the keyboard layout designer on a sample Sharp 410 keyboard (2 × 5
// and 12 × 6 key positions of half an inch) and prints the key list it hands back, so the
// designer can be tried before a register family's keyboard screen calls it.
//
//   keyboarddesigner                  opens the designer; the list is printed when it closes
//   keyboarddesigner --grab=shot.png  saves a picture of the designer and closes it

#include "platform/cli/optionvalue.h"
#include "shell/keyboard/showkeyboarddesigner.h"
#include "shell/widgetdialogservice.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

namespace {

constexpr int kCols1 = 2, kRows1 = 5, kCols2 = 12, kRows2 = 6;

std::vector<std::unique_ptr<TFunctionKey>> sampleFunctions()
{
    std::vector<std::unique_ptr<TFunctionKey>> keys;
    auto add = [&keys](const QString& title, int code) {
        keys.push_back(std::make_unique<TFunctionKey>(TFunctionKey{title, code, 0, {}}));
    };
    add(QStringLiteral("INHIBIT"), 0);
    for (const char* name : {"CASH", "CHECK", "CHARGE", "VOID", "REFUND", "NO SALE", "SUBTOTAL", "CLEAR"})
        add(QString::fromLatin1(name), 100 + int(keys.size()));
    for (int n = 1; n <= 72; ++n)
        add(QStringLiteral("Direct Key %1").arg(n), 1000 + n);
    return keys;
}

// Section 1 holds the payment keys, section 2 the direct keys, with a Quad CASH key and a few
// free positions to try the editing on.
std::vector<std::unique_ptr<TButtonProps>> sampleKeys()
{
    std::vector<std::unique_ptr<TButtonProps>> list;
    const int positions = kCols1 * kRows1 + kCols2 * kRows2;
    for (int k = 0; k < positions; ++k) {
        auto entry = std::make_unique<TButtonProps>();
        entry->Title = QStringLiteral("Unused");
        entry->Color = kUnusedGrey;
        list.push_back(std::move(entry));
    }
    auto key = [&list](int position, KeySize size, int function, const QString& title, quint32 colour) {
        TButtonProps& e = *list[size_t(position)];
        e.BtnType = int(size);
        e.FunctionIndex = function;
        e.Title = title;
        e.Color = colour;
    };
    const char* payments[] = {"CHECK", "CHARGE", "VOID", "REFUND", "NO SALE", "SUBTOTAL", "CLEAR"};
    for (int k = 0; k < 7; ++k)
        key(k, KeySize::Single, 2 + k, QString::fromLatin1(payments[k]), 0xC0C0FF);
    key(7, KeySize::DualVertical, 1, QStringLiteral("CASH"), 0x80FF80);
    const int first2 = kCols1 * kRows1;
    for (int col = 0; col < 10; ++col)
        for (int row = 0; row < 4; ++row)
            key(first2 + col * kRows2 + row, KeySize::Single, 9 + col * 4 + row,
                QStringLiteral("Dept %1").arg(col * 4 + row + 1), 0xFFE0C0);
    key(first2 + 10 * kRows2, KeySize::Quad, 1, QStringLiteral("CASH"), 0x80FF80);
    return list;
}

template <class T>
QList<T*> pointers(const std::vector<std::unique_ptr<T>>& owned)
{
    QList<T*> list;
    for (const auto& p : owned)
        list.append(p.get());
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    WidgetDialogService dialogs;
    platform::ScopedDialogService installed(dialogs);

    const QString grab = platform::optionValue(QApplication::arguments(), QLatin1String("--grab="));
    if (!grab.isEmpty())
        QTimer::singleShot(300, [grab] {
            if (QWidget* designer = QApplication::activeModalWidget()) {
                designer->grab().save(grab);
                designer->close();
            }
        });

    const auto functions = sampleFunctions();
    const auto keys = sampleKeys();
    const QList<TFunctionKey*> functionList = pointers(functions);
    const QList<TButtonProps*> keyList = pointers(keys);
    if (!ShowKeyboardDesigner(nullptr, true, kCols1, kRows1, kCols2, kRows2, 0.5, 0.5, 0.25, 0.25, 0.25, false,
                              functionList, keyList, true, true))
        return 1;

    QTextStream out(stdout);
    out << "position\ttitle\tsize\tfunction\tkey code\n";
    for (int k = 0; k < keyList.size(); ++k) {
        const TButtonProps& e = *keyList[k];
        const TFunctionKey* f = e.FunctionIndex >= 0 && e.FunctionIndex < functionList.size()
                                    ? functionList[e.FunctionIndex]
                                    : functionList[0];   // no function: "INHIBIT"
        out << k + 1 << '\t' << e.Title << '\t' << e.BtnType << '\t' << f->Title << '\t' << f->KeyNumber << '\n';
    }
    return 0;
}
