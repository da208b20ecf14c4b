#pragma once
#include <QString>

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
};

} // namespace sim
