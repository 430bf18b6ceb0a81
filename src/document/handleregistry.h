// The one handle of each object that edits refer to (see objecthandle.h). The registry holds the
// handles weakly: a handle lives as long as a command holds it.
#pragma once

#include "document/objecthandle.h"

#include <unordered_map>

template <class T> class CHandleRegistry
{
public:
    // The object's handle, made on first use; null for no object.
    CObjectHandle<T> Get(T* object)
    {
        if (object == nullptr)
            return {};
        std::weak_ptr<CObjectSlot<T>>& entry = m_Slots[object];
        CObjectHandle<T> handle = entry.lock();
        if (!handle) {
            handle = std::make_shared<CObjectSlot<T>>(CObjectSlot<T>{object});
            entry = handle;
        }
        return handle;
    }

    // The handle's object was made anew.
    void Rebind(const CObjectHandle<T>& handle, T* object)
    {
        Forget(handle->object);
        handle->object = object;
        m_Slots[object] = handle;
    }

    // The object is being deleted: its handle holds null from now on.
    void Forget(T* object)
    {
        const auto found = m_Slots.find(object);
        if (found == m_Slots.end())
            return;
        if (CObjectHandle<T> handle = found->second.lock())
            handle->object = nullptr;
        m_Slots.erase(found);
    }

    void ForgetAll()
    {
        for (auto& [object, entry] : m_Slots) {
            if (CObjectHandle<T> handle = entry.lock())
                handle->object = nullptr;
        }
        m_Slots.clear();
    }

private:
    std::unordered_map<const T*, std::weak_ptr<CObjectSlot<T>>> m_Slots;
};
