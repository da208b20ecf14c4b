#pragma once
// "Department" (file 1): the register's departments, one 90-character record each (92 on
// the second ROM, which adds the kitchen-printer and chit flags). "Department Append" sends
// the department table to be added to the register's file. The print station is the PC's
// own and survives a save from the register.
#include "registers/sharp410/programming/tecrprgsharp410.h"

class tEcrPrgSharp410Dept : public tEcrPrgSharp410 {
public:
    const FileSpec* Spec() const override;
    void FillDefaults(platform::Table& table) override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;

protected:
    std::span<const qint16> Sections() const override;
};

class tEcrPrgSharp410Dept2A : public tEcrPrgSharp410Dept {
public:
    const FileSpec* Spec() const override;
    void FillDefaults(platform::Table& table) override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;

protected:
    std::span<const qint16> Sections() const override;
};

class tEcrPrgSharp410DeptAppend : public tEcrPrgSharp410Dept {
public:
    const FileSpec* Spec() const override;
    QString ParentClassName() const override { return QStringLiteral("tEcrPrgSharp410Dept"); }
    // An append leaves the register\'s other departments as they were: no send of "Department".
    bool StampsParentWhenSent() const override { return false; }
};

class tEcrPrgSharp410DeptAppend2A : public tEcrPrgSharp410Dept2A {
public:
    const FileSpec* Spec() const override;
    QString ParentClassName() const override { return QStringLiteral("tEcrPrgSharp410Dept2A"); }
    // An append leaves the register\'s other departments as they were: no send of "Department".
    bool StampsParentWhenSent() const override { return false; }
};

// The Sharp 420's: the same files under their own names, so with tables of their own.
class tEcrPrgSharp420Dept : public tEcrPrgSharp410Dept {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp420Dept2A : public tEcrPrgSharp410Dept2A {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp420DeptAppend : public tEcrPrgSharp420Dept {
public:
    const FileSpec* Spec() const override;
    QString ParentClassName() const override { return QStringLiteral("tEcrPrgSharp420Dept"); }
    // An append leaves the register\'s other departments as they were: no send of "Department".
    bool StampsParentWhenSent() const override { return false; }
};

class tEcrPrgSharp420DeptAppend2A : public tEcrPrgSharp420Dept2A {
public:
    const FileSpec* Spec() const override;
    QString ParentClassName() const override { return QStringLiteral("tEcrPrgSharp420Dept2A"); }
    // An append leaves the register\'s other departments as they were: no send of "Department".
    bool StampsParentWhenSent() const override { return false; }
};
