#pragma once

#include <QIcon>
#include <QString>

// The arbitration modes' small images by name ("Icon_Arbitration_Conflict",
// "Icon_Pencil", …), read from the bundle's images folder at first use and
// kept; a null icon when the bundle lacks the image. Main thread only.
QIcon VUKArbitrationIcon(const QString &name);
