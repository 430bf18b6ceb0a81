/*
 * Renames a group by looking it up by name at each step, so no pointer is held between undo and
 * redo.
 */
#include "document/grouprenamecommand.h"

#include "document/mapdocument.h"
#include "world/cworldmodel.h"

CGroupRenameCommand::CGroupRenameCommand(CMapDocument& document, const CRegionGroup& group, const std::string& name)
    : CDocumentCommand(document, QStringLiteral("Rename Region Group")), m_Before(group.GetName().Str()), m_After(name)
{
}

QString CGroupRenameCommand::Refusal(const std::string& from, const std::string& to) const
{
    const CRegionGroupList& groups = m_Document.GetWorld().m_GroupList;
    const CRegionGroup* group = groups.FindGroup(from.c_str());
    if (group == nullptr)
        return ObjectGone();
    const CRegionGroup* holder = groups.FindGroup(to.c_str());
    // Finding the group itself under the new name is no clash, as when the name is unchanged.
    if (holder != nullptr && holder != group)
        return QStringLiteral("There is a group '%1' already.").arg(QString::fromLatin1(holder->GetName().GetPtr()));
    return {};
}

void CGroupRenameCommand::Rename(const std::string& from, const std::string& to)
{
    // The lookup is not checked for null, so Refusal must have passed for the same names first.
    CRegionGroup* group = m_Document.GetWorld().m_GroupList.FindGroup(from.c_str());
    group->SetName(to.c_str());
    m_Document.GetWorld().NotifyGroupRenamed(*group);
}
