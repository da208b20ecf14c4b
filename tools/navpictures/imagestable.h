#pragma once
// The shipped Images table of the navigation bar, built from the picture files kept in the
// repository: one file "<image number> <description>.png" per row.

#include <QString>
#include <QStringList>

// Writes "<programFolder>/Images.dat" anew from the pictures in `pictureFolder`. Returns the
// files used; throws std::runtime_error when a file name has no number, a picture cannot
// be read or the table cannot be written.
QStringList BuildImagesTable(const QString& pictureFolder, const QString& programFolder);

// Draws the navigation pictures (simple, neutral line drawings) into `pictureFolder`; the
// files kept in the repository were made with it. Returns the files written.
QStringList DrawNavPictures(const QString& pictureFolder);
