/*
 * Copies a region's editable properties into a value that owns its strings and writes such a value
 * back, so a state outlives later changes to the region. The extra keys travel as a list, through
 * their own pair of functions.
 */
#include "document/regionproperties.h"

#include "world/cregionlabel.h"

CRegionProperties CRegionProperties::Take(const CRegionLabel& region)
{
    CRegionProperties properties;
    properties.name = region.GetName();
    // Without a group the name stays empty, which ApplyTo hands back as no group.
    if (const CRegionGroup* group = region.GetGroup())
        properties.group = group->GetName().Str();
    properties.defName = region.GetDefName().Str();
    properties.point = region.GetPoint();
    properties.flags = region.GetFlags();
    properties.classIcon = region.GetClass();
    properties.extraKeys = TakeExtraKeys(region);
    return properties;
}

void CRegionProperties::ApplyTo(CRegionLabel& region) const
{
    region.SetClass(classIcon);
    region.SetGroup(group.c_str());
    region.SetName(name.c_str());
    region.SetDefName(defName.c_str());
    region.SetPoint(point);
    region.SetFlags(flags);
    SetExtraKeys(region, extraKeys);
}

CExtraKeyList CRegionProperties::TakeExtraKeys(const CRegionLabel& region)
{
    CExtraKeyList keys;
    const CVarDefArray& held = region.GetExtraKeys();
    for (int i = 0; i < held.GetCount(); ++i)
        keys.push_back(CExtraKey{held[i]->GetName(), held[i]->GetValStr()});
    return keys;
}

void CRegionProperties::SetExtraKeys(CRegionLabel& region, const CExtraKeyList& keys)
{
    CVarDefArray& held = region.GetExtraKeys();
    // Clearing first makes this a replacement: holding A and B, a list with just A=1 leaves only
    // A.
    held.RemoveAll();
    // As the reader holds them: the text as it is, a key without a value not at all.
    for (const CExtraKey& key : keys) {
        if (!key.value.empty())
            held.SetKeyText(key.key.c_str(), key.value.c_str());
    }
}
