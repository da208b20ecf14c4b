#pragma once
// The key dialog "Button Type": title, size, function, colour, font and picture of a key,
// with a "Test" key that previews them. It tells whether it was cancelled and whether
// anything changed from what it was started with.

#include "shell/keyboard/buttonprops.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;
class TPepBtn;

class TButtonType : public QDialog {
    Q_OBJECT
public:
    TButtonType(const QList<TFunctionKey*>& functionKeys, QWidget* parent = nullptr);

    // Fills the dialog with `start` (font at base size) and keeps it for the change test.
    void start(const TButtonProps& start);
    // What the dialog holds now.
    TButtonProps chosen() const;
    bool cancelled() const { return m_cancelled; }
    // Colour, font (size, colour, name, style), size, function or title differ from the start,
    // or a picture was loaded or cleared.
    bool changed() const;

    // Loads the picture in `file`; a file Qt cannot read (metafiles among them) is refused
    // with a message and the picture stays.
    bool loadPicture(const QString& file);

    QLineEdit* EditTitle;
    QComboBox* BtnTypeCBox;
    QComboBox* FunctCB;
    QPushButton* btnColor;
    QPushButton* btnFont;
    QPushButton* btnIcon;
    QPushButton* btnClear;
    TPepBtn* preview;

    static const QString kPictureFilter;

private:
    void chooseColor();
    void chooseFont();
    void choosePicture();
    void clearPicture();
    void showPreview();

    TButtonProps m_start;
    quint32 m_color = kClBtnFace;
    KeyFont m_font;
    QImage m_picture;
    bool m_pictureChanged = false;
    bool m_cancelled = false;
};
