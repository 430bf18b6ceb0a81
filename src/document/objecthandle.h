// A handle through which edits find their object. Deleting an object and bringing it back makes a
// new object; every command that refers to it holds the same handle, which the document points
// at the new object, so older commands on the undo stack reach it too. A handle whose object is
// gone holds null.
#pragma once

#include <memory>

template <class T> struct CObjectSlot
{
    T* object = nullptr;
};

template <class T> using CObjectHandle = std::shared_ptr<CObjectSlot<T>>;
