#pragma once
// The dialog service with real windows: message boxes, the standard file, folder, colour,
// font and print dialogs. Installed by the program at start-up (platform::setDialogService).

#include "platform/desktop/dialogservice.h"

class WidgetDialogService final : public platform::DialogService {
public:
    platform::MessageButton message(const platform::MessageRequest& request) override;
    platform::FileDialogResult openFile(const platform::FileDialogRequest& request) override;
    platform::FileDialogResult saveFile(const platform::FileDialogRequest& request) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& folder) override;
    std::optional<quint32> chooseColor(quint32 initial, const QString& title) override;
    std::optional<platform::FontChoice> chooseFont(const platform::FontChoice& initial, const QString& title) override;
    bool printDialog(QPrinter& printer, const QString& title) override;
    QStringList printerNames() override;
    int runDialog(QDialog& dialog, const QString& title) override;
};
