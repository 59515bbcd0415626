#pragma once

#include <QFont>
#include <QString>

namespace tovrelo {

// The font a control asks for by point size: its character height is the
// pixel height PointsToPixels gives, in a sans-serif face; when the face is
// missing the system substitutes its nearest one. Faces are cut to 31
// characters as on the original platform.
QFont MakePointFont(int points, int dpi, bool bold, bool italic, bool underline, bool strikeOut,
                    const QString& face);

}  // namespace tovrelo
