// The interface through which an object is read from the key lines of its script section and asked
// for its values by key name. Derived classes handle their own keys first and fall back on these.
#pragma once

#include "foundation/cgstring.h"

class CScript;

class CScriptObj
{
public:
    CScriptObj() = default;
    CScriptObj(const CScriptObj&) = default;
    CScriptObj& operator=(const CScriptObj&) = default;

    // Answers 2; nothing in the system fires triggers.
    virtual int TriggerHook(const char* trigger, CScriptObj* source, const char* args);
    virtual const char* GetName() const = 0;
    // Appends each value keyword (or verb) and a "\n" to the sink.
    virtual void ListKeys(CGString& sink) const;
    virtual void ListVerbs(CGString& sink) const;
    // A key beginning with "I." refers to this object: moves the key past the prefix and answers true.
    virtual bool ResolveRef(const char*& key, CScriptObj*& ref);
    // The value of a key as text; false when the object has no such key.
    virtual bool GetKeyValue(const char* key, CGString& value, CScriptObj* source);
    // A referenced object gets the rest of the key and the arguments as a one-line script;
    // anything else goes to LoadKey.
    virtual bool ApplyVerb(CScript& script, CScriptObj* source);
    // Accepts a value keyword without storing anything; logs and rejects any other key.
    virtual bool LoadKey(CScript& script);
    // Reads key lines into the object up to the next section header, the end of the file or the
    // first key beginning with "ON". Always answers true.
    virtual bool LoadSection(CScript& script);
    virtual ~CScriptObj() = default;
};
