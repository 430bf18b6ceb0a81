// Where an entry goes in a list kept sorted by text, without regard to case, as the platform's
// sorted lists and trees order them: after every entry that does not sort after it.
#pragma once

#include <QString>

template <class TextAt> int SortedPlace(int count, TextAt textAt, const QString& text)
{
    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (QString::compare(textAt(middle), text, Qt::CaseInsensitive) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}
