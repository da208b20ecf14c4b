#pragma once
// A multi-line text and a read-only label, each bound to one field.

#include "shell/kit/dataaware.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace kit {

class DbMemo : public DataAware<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);
};

class DbLabel : public DataAware<QLabel> {
    Q_OBJECT
public:
    explicit DbLabel(QWidget* parent = nullptr);
};

}  // namespace kit
