#pragma once
// A line edit bound to one field, with an optional picture mask. A text longer than its
// column holds is refused at the post, never cut. It asks to be as wide as its field's
// longest value (of its picture, else of the field: kit::longestValue), so a layout that
// gives fields their asked width shows a whole value.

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

    // The longest value the box is made wide enough for (empty: the line edit's own width).
    QString longestValue() const;
    QSize sizeHint() const override;

private:
    void fitLongestValue();

    PictureMask m_mask;
    QString m_longest;   // what sizeHint was last made for
    bool m_allowIncomplete = true;
};

}  // namespace kit
