#pragma once
// Event handlers of a report form, registered under handler names. The engine calls a
// component's handler by the name the report windows have always used: a band's
// "<band name>BeforePrint" before the band prints, an item's "<item name>GetText" when its
// text is made, a calculated item's "<item name>Calc" for every row. A handler reaches the
// components through the engine (engine.component("lblLevelDesc")->visible = false).

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

class ReportEngine;

class ReportHooks {
public:
    using BandHook = std::function<void(ReportEngine&)>;
    using TextHook = std::function<void(ReportEngine&, QString& text)>;
    // Gets the value accumulated so far (after the built-in sum or count of the row, if
    // any) and may change it.
    using CalcHook = std::function<void(ReportEngine&, QVariant& value)>;
    // Gets the text of every item that prints a text field of a row (a name, a description).
    using FieldTextHook = std::function<void(QString& text)>;

    void onBeforePrint(const QString& handlerName, BandHook hook) { m_band.insert(key(handlerName), std::move(hook)); }
    void onGetText(const QString& handlerName, TextHook hook) { m_text.insert(key(handlerName), std::move(hook)); }
    void onCalc(const QString& handlerName, CalcHook hook) { m_calc.insert(key(handlerName), std::move(hook)); }
    void onFieldText(FieldTextHook hook) { m_fieldText = std::move(hook); }

    // The handlers a component gets; nullptr when none is registered.
    const BandHook* beforePrintOf(const QString& bandName) const { return find(m_band, bandName, "BeforePrint"); }
    const TextHook* getTextOf(const QString& itemName) const { return find(m_text, itemName, "GetText"); }
    const CalcHook* calcOf(const QString& itemName) const { return find(m_calc, itemName, "Calc"); }
    const FieldTextHook* fieldText() const { return m_fieldText ? &m_fieldText : nullptr; }

    bool isEmpty() const { return m_band.isEmpty() && m_text.isEmpty() && m_calc.isEmpty() && !m_fieldText; }

private:
    static QString key(const QString& name) { return name.toLower(); }
    template <typename H>
    static const H* find(const QHash<QString, H>& hooks, const QString& component, const char* event)
    {
        if (component.isEmpty())
            return nullptr;
        const auto it = hooks.constFind(key(component + QLatin1String(event)));
        return it == hooks.constEnd() ? nullptr : &it.value();
    }

    QHash<QString, BandHook> m_band;
    QHash<QString, TextHook> m_text;
    QHash<QString, CalcHook> m_calc;
    FieldTextHook m_fieldText;
};
