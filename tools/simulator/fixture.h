#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace sim {

// What a simulated register holds: named lists of blocks it sends when asked (a report, a
// programming file; what a name means is the dialect's business) and what the PC sent it.
class Fixture {
public:
    QList<QByteArray> blocks(const QString& name) const { return m_blocks.value(name); }
    void setBlocks(const QString& name, const QList<QByteArray>& blocks) { m_blocks[name] = blocks; }
    void addBlock(const QString& name, const QByteArray& block) { m_blocks[name].append(block); }
    bool has(const QString& name) const { return m_blocks.contains(name); }
    QStringList names() const { return m_blocks.keys(); }
    // The lists of `other` added, replacing those of the same name.
    void add(const Fixture& other)
    {
        for (auto it = other.m_blocks.cbegin(); it != other.m_blocks.cend(); ++it)
            m_blocks[it.key()] = it.value();
    }

    void store(const QString& name, const QByteArray& block) { m_stored[name].append(block); }
    QList<QByteArray> stored(const QString& name) const { return m_stored.value(name); }

    // Reads a fixture file: "[name]" starts a list, each further line is one block in hex
    // ("02 41 42 03", blanks optional) or, between double quotes, as text ("/HDR1/00C8");
    // empty lines and lines starting with "#" are skipped. Throws std::runtime_error naming the file and line of anything else.
    static Fixture load(const QString& path);

private:
    QMap<QString, QList<QByteArray>> m_blocks;
    QMap<QString, QList<QByteArray>> m_stored;
};

} // namespace sim
