#pragma once
// A line edit bound to one field, with an optional picture mask. A text longer than its
// column holds is refused at the post, never cut.

#include "shell/kit/dataaware.h"
#include "shell/kit/picturemask.h"

#include <QLineEdit>

namespace kit {

class DbEdit : public DataAware<QLineEdit> {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);

    // The mask typing must fit; `autoFill` types the mask's separators, and without
    // `allowIncomplete` a value that does not fit the whole mask refuses the post.
    void setPictureMask(const QString& mask, bool autoFill = false, bool allowIncomplete = true);
    QString pictureMask() const { return m_mask.picture(); }

private:
    PictureMask m_mask;
    bool m_allowIncomplete = true;
};

}  // namespace kit
