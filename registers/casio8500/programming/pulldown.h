#pragma once
// The Casio 8500 pulldown groups: a group (name, minimum and maximum stay-down) a record, and
// its 40 places of PLUs or other groups in a detail table of items ("<program id>.
// tEcrPrgCasio8500PulldownGroupItems.dat", PdNumber;ListNumber). A save gives every group its
// 40 places, empty ones included, once the groups are stored; a send writes each place by its
// number, a place without a row going out empty, and refuses an item outside places 1 to 40
// or a code or type beyond four digits before its first byte.
#include "protocols/casio/casiofaces.h"

#include <array>
#include <map>
#include <memory>

class tEcrPrgCasio8500PulldownGroup final : public tEcrPrgCasio8500 {
public:
    static constexpr int kItemsPerGroup = 40;
    static constexpr int kPluItem = 4;        // the item types the register knows
    static constexpr int kPulldownItem = 2;

    // Why item `place` (from 1) of group `group`, of type `type` and code `code`, cannot go to
    // the register, or nothing: a group holds places 1 to 40, a type and a code four digits.
    static QString ItemFault(int group, int place, qint64 type, double code);

    const Casio8500FileSpec* CasioSpec() const override;
    FieldDefs GetDetailFieldDefs() const override;
    IndexDefs GetDetailIndexDefs() const override;
    QString GetDetailTableName() override;

    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void AfterPrgFlToTbl(tWorkFile& workFile) override;
    void EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;

private:
    struct Item {
        int type = 0;
        qint64 code = 0;
    };
    using Group = std::array<Item, kItemsPerGroup>;

    void loadItemsToSend(const QString& folder);

    QString m_folder;
    std::vector<Group> m_received;
    std::map<int, Group> m_toSend;
};
