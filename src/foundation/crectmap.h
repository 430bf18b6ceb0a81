// A rectangle that stays on the map: normalising also clips it to the map's extent.
#pragma once

#include "foundation/cgrect.h"

class CRectMap : public CGRect
{
public:
    using CGRect::CGRect;
    CRectMap() = default;
    CRectMap(const CGRect& rect) : CGRect(rect) {}

    void Normalize() override;
};
