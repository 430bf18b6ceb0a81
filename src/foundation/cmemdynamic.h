// Base of objects that live on the heap and are deleted through a base pointer.
#pragma once

class CMemDynamic
{
public:
    CMemDynamic() = default;
    CMemDynamic(const CMemDynamic&) = default;
    CMemDynamic& operator=(const CMemDynamic&) = default;
    virtual ~CMemDynamic() = default;
};
