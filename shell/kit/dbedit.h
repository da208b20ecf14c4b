#pragma once
// A line edit bound to one field, with an optional picture mask and an optional limit of
// characters. A text longer than its column holds, or than the limit, is refused as the box
// is left and at the post, naming the field, never cut. It asks to be as wide as its field's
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

    // The most characters the box's value may have (what the register keeps of the field).
    // The kit's own check, in place of the line edit's max length, which drops a key typed
    // past it and cuts a pasted or shown text without a word: what is typed or pasted past it
    // stays in the box and is refused, naming the field, as the box is left and by the post;
    // a stored value shows whole. Without a limit it is a line edit's own 32767.
    void setMaxLength(int length);
    int maxLength() const { return m_maxLength; }

    // A date or time shown in a way of its own (kLengthFormat for a time held as a length);
    // empty: the field's. What is typed is read as always.
    void setDisplayFormat(const QString& format);

    // The longest value the box is made wide enough for (empty: the line edit's own width).
    QString longestValue() const;
    QSize sizeHint() const override;

private:
    void fitLongestValue();

    PictureMask m_mask;
    QString m_longest;   // what sizeHint was last made for
    bool m_allowIncomplete = true;
    int m_maxLength = 32767;
    QString m_format;
};

}  // namespace kit
