#include "world/cobjname.h"

static_assert(sizeof(CObjName) == 24);

void CObjName::Set(const char* text)
{
    if (text == nullptr)
        text = "";
    const size_t length = std::strlen(text);
    char* old = HeapText();
    if (length <= IN_PLACE && old == nullptr) {
        std::memmove(m_bytes, text, length + 1); // the text may lie in these bytes
        return;
    }
    if (length <= IN_PLACE) {
        // Through a copy: the text may lie in the old heap copy.
        char copy[IN_PLACE + 1];
        std::memcpy(copy, text, length + 1);
        delete[] old;
        std::memcpy(m_bytes, copy, length + 1);
        m_bytes[SIZE - 1] = 0;
        return;
    }
    char* heap = new char[length + 1];
    std::memcpy(heap, text, length + 1);
    delete[] old;
    std::memcpy(m_bytes, &heap, sizeof heap);
    m_bytes[SIZE - 1] = 1;
}
