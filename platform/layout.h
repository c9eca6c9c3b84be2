#pragma once
// Placing a control on a window of fixed size: its objectName (none when empty) and its geometry in pixels.

#include <QString>

template <typename W>
W* placed(W* w, const QString& name, int x, int y, int width, int height)
{
    if (!name.isEmpty())
        w->setObjectName(name);
    w->setGeometry(x, y, width, height);
    return w;
}
