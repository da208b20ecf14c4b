#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace sim {

class Link;

// A register family's side of its protocol. The simulator core calls begin() when a line
// connects; the dialect adds its packets to link.reader() and answers through link.send(),
// so the fault plan sees every reply. end() comes when the line goes; the link is gone
// after it.
class Dialect {
public:
    virtual ~Dialect() = default;
    virtual QString name() const = 0;
    virtual void begin(Link& link) = 0;
    virtual void end() {}
    // Plays register model `model` with ROM version `rom` (either may be empty); returns why
    // not, or nothing when it does.
    virtual QString setModel(const QString& model, const QString& rom)
    {
        Q_UNUSED(rom);
        return model.isEmpty() ? QString() : QStringLiteral("the %1 dialect has no models").arg(name());
    }
    // Sets one of the dialect's own options (a fault, a status it reports); returns why not,
    // or nothing when it does.
    virtual QString setOption(const QString& option, const QString& value)
    {
        Q_UNUSED(value);
        return QStringLiteral("the %1 dialect has no option \"%2\"").arg(name(), option);
    }
};

// The dialects a simulator can play, by name: the simulator's own "echo" and whatever the
// register families add (their simulator part's Register...Dialects()).
struct DialectEntry {
    QString name;
    QString description;
    std::function<std::unique_ptr<Dialect>()> make;
};
// Adds a dialect (replacing one of the same name).
void RegisterDialect(const QString& name, const QString& description, std::function<std::unique_ptr<Dialect>()> make);
// A new dialect of that name, or nullptr.
std::unique_ptr<Dialect> CreateDialect(const QString& name);
const std::vector<DialectEntry>& Dialects();

} // namespace sim
