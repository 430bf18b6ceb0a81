// Renaming a region group in the region tree. The group is found by its name at each step (a group
// is deleted with its last member and made anew when one joins again; its name stays). A name that
// another group has is refused: the two would be one group when the script is read again.
#pragma once

#include "document/documentcommand.h"

#include <string>

class CRegionGroup;

class CGroupRenameCommand : public CDocumentCommand
{
public:
    CGroupRenameCommand(CMapDocument& document, const CRegionGroup& group, const std::string& name);

    QString RedoRefusal() const override { return Refusal(m_Before, m_After); }
    QString UndoRefusal() const override { return Refusal(m_After, m_Before); }
    void redo() override { Rename(m_Before, m_After); }
    void undo() override { Rename(m_After, m_Before); }

private:
    QString Refusal(const std::string& from, const std::string& to) const;
    void Rename(const std::string& from, const std::string& to);

    std::string m_Before;
    std::string m_After;
};
