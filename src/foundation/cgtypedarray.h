// A growable array of values. New elements start value-initialised (null pointers, empty
// rectangles); a shrinking SetCount releases nothing. Storage grows geometrically, so repeated
// insertion stays linear overall.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

template <class TYPE, class ARG_TYPE = const TYPE&> class CGTypedArray
{
public:
    CGTypedArray() = default;
    CGTypedArray(const CGTypedArray&) = default;
    CGTypedArray& operator=(const CGTypedArray&) = default;
    virtual ~CGTypedArray() = default;

    int GetCount() const { return static_cast<int>(m_elements.size()); }
    bool IsValidIndex(int index) const { return index >= 0 && index < GetCount(); }

    // Callers keep the index within 0 to GetCount() - 1.
    TYPE& operator[](int index)
    {
        assert(IsValidIndex(index));
        return m_elements[static_cast<std::size_t>(index)];
    }
    const TYPE& operator[](int index) const
    {
        assert(IsValidIndex(index));
        return m_elements[static_cast<std::size_t>(index)];
    }
    TYPE GetAt(int index) const { return (*this)[index]; }
    TYPE& ElementAt(int index) { return (*this)[index]; }

    TYPE* GetData() { return m_elements.data(); }
    const TYPE* GetData() const { return m_elements.data(); }
    TYPE* begin() { return m_elements.data(); }
    TYPE* end() { return m_elements.data() + m_elements.size(); }
    const TYPE* begin() const { return m_elements.data(); }
    const TYPE* end() const { return m_elements.data() + m_elements.size(); }

    // 0 releases every element and frees the storage; growing initialises the new elements;
    // shrinking to a non-zero count drops the tail without releasing it.
    void SetCount(int count)
    {
        if (count <= 0) {
            if (!m_elements.empty())
                ReleaseElements(m_elements.data(), GetCount());
            std::vector<TYPE>().swap(m_elements);
            return;
        }
        int old = GetCount();
        if (count > old) {
            MakeRoom(static_cast<std::size_t>(count));
            m_elements.resize(static_cast<std::size_t>(count));
            InitElements(m_elements.data() + old, count - old);
        } else {
            m_elements.resize(static_cast<std::size_t>(count));
        }
    }

    int Add(ARG_TYPE element)
    {
        // A copy first: the element may live in this array, whose storage growing moves.
        TYPE value(element);
        int index = GetCount();
        // As SetCount(index + 1), without its general resizing.
        MakeRoom(static_cast<std::size_t>(index) + 1);
        TYPE& slot = m_elements.emplace_back();
        InitElements(&slot, 1);
        ReleaseElements(&slot, 1);
        slot = std::move(value);
        return index;
    }

    // Releases what the slot held (an owning array deletes it), then stores the element.
    void SetAt(int index, ARG_TYPE element)
    {
        TYPE& slot = (*this)[index];
        if (!IsSameElement(slot, element))
            ReleaseElements(&slot, 1);
        slot = element;
    }

    // Inserts before `index`; an index at or past the end grows the array to index + 1.
    void InsertAt(int index, ARG_TYPE element)
    {
        assert(index >= 0);
        TYPE value(element); // as in Add: the element may be one of ours
        int count = GetCount();
        if (index >= count) {
            SetCount(index + 1);
        } else {
            SetCount(count + 1);
            TYPE* data = m_elements.data();
            for (int i = count; i > index; --i)
                data[i] = std::move(data[i - 1]);
        }
        m_elements[static_cast<std::size_t>(index)] = std::move(value);
    }

    void RemoveAt(int index)
    {
        ReleaseElements(&(*this)[index], 1);
        m_elements.erase(m_elements.begin() + index);
    }

    void RemoveAll() { SetCount(0); }
    // As RemoveAll, but the storage stays for the elements to come: an array emptied to be filled
    // again does not give its storage back only to grow it anew.
    void RemoveAllKeepStorage()
    {
        if (m_elements.empty())
            return;
        ReleaseElements(m_elements.data(), GetCount());
        m_elements.clear();
    }

protected:
    // Add without the element hooks, for arrays whose new slot has nothing to initialise or release.
    int AppendElement(TYPE value)
    {
        int index = GetCount();
        MakeRoom(static_cast<std::size_t>(index) + 1);
        m_elements.push_back(std::move(value));
        return index;
    }

    virtual void InitElements(TYPE* first, int count)
    {
        for (int i = 0; i < count; ++i)
            first[i] = TYPE();
    }
    virtual void ReleaseElements(TYPE*, int) {}

private:
    static constexpr std::size_t MIN_GROWTH = sizeof(TYPE) <= 16 ? 64 / sizeof(TYPE) : 1;

    // Arrays that grow one element at a time start with room for a few, which spares the smallest
    // reallocations of the many short arrays (sector links, teleporters); then storage doubles.
    void MakeRoom(std::size_t count)
    {
        if (count > m_elements.capacity())
            m_elements.reserve(std::max(std::max(count, 2 * m_elements.capacity()), MIN_GROWTH));
    }

    template <class A> static bool IsSameElement(const TYPE& slot, const A& element)
    {
        if constexpr (std::is_pointer_v<TYPE>)
            return slot == element;
        else
            return false;
    }

    std::vector<TYPE> m_elements;
};
