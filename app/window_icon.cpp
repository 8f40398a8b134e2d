// SPDX-License-Identifier: MIT
#include "window_icon.h"

#include <QDirIterator>
#include <QImageReader>
#include <QPixmap>

QIcon windowIcon() {
    QIcon icon;
    // Each rendering is read as the PNG it is named: a reader left to detect the format asks
    // every image plugin first, which loads them all, and the SVG one with the SVG library.
    for (QDirIterator it(QStringLiteral(":/icons")); it.hasNext();) {
        QImageReader reader(it.next(), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}
