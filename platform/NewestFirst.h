// Copies laid onto a picture newest first, each only where no newer one
// lies: the picture ends as if they had been laid oldest first, each over
// the last, and a copy wholly beneath newer ones costs nothing. For opaque
// one-to-one copies, such as stamps of card faces.
#pragma once

#include "platform/Canvas.h"

#include <QRegion>

class TNewestFirst {
public:
    explicit TNewestFirst(TCanvas& target);

    // Copies the source's rectangle onto dest (of the same size) wherever no
    // newer copy lies; what falls outside the picture is cut off.
    void CopyRectBeneath(const TRect& dest, TCanvas& source, const TRect& sourceRect);
    // Newer copies cover the whole picture: no older one would show.
    bool Covered() const { return bare.isEmpty(); }

private:
    TCanvas& target;
    QRegion bare;  // where no copy lies yet
};
