/*
 * Applies a teleporter's name and both ends as one step, refused as a whole if either end breaks a
 * rule.
 */
#include "document/teleportpropertiescommand.h"

#include "document/linkrules.h"
#include "document/mapdocument.h"
#include "world/cteleport.h"
#include "world/cworldmodel.h"

// Reads the before state here, so the teleporter must not be null and must still be unedited.
CTeleportPropertiesCommand::CTeleportPropertiesCommand(CMapDocument& document, CTeleport* teleport,
                                                       const CTeleportProperties& after)
    : CDocumentCommand(document, QStringLiteral("Edit Teleport")), m_Teleport(document.HandleOf(teleport)),
      m_Before(CTeleportProperties::Take(*teleport)), m_After(after)
{
}

QString CTeleportPropertiesCommand::Refusal(const CTeleportProperties& properties) const
{
    if (!m_Teleport || m_Teleport->object == nullptr)
        return ObjectGone();
    const QString refusal = TeleportSourceRefusal(m_Document.GetWorld(), m_Teleport->object, properties.source);
    // With both ends bad, only the source's message is given.
    return refusal.isEmpty() ? TeleportDestRefusal(properties.dest) : refusal;
}

void CTeleportPropertiesCommand::Apply(const CTeleportProperties& properties)
{
    CTeleport* teleport = m_Teleport->object;
    teleport->SetName(properties.name.c_str());
    // The destination first: linking at the new source checks both ends.
    teleport->SetDest(properties.dest);
    // An edit of the name or destination alone skips SetSource and so leaves the source as it is.
    if (teleport->GetSource() != properties.source)
        teleport->SetSource(properties.source);
    m_Document.GetWorld().NotifyTeleportChanged(*teleport);
}
