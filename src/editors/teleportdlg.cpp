/*
 * Edits one teleporter in a modeless dialog and turns OK into a single document command.
 * ShowTeleport sets m_pTeleport and Fill copies its values into the fields, while m_Shown
 * remembers the texts put there so that a later notice can tell touched fields from untouched
 * ones. OnOK parses and checks the fields, and pushes the command only when no field has a reason
 * against it. Notices from the world refill or close the dialog, and a hide by the program drops
 * the teleporter.
 */
#include "editors/teleportdlg.h"

#include "document/deleteteleportcommand.h"
#include "document/linkrules.h"
#include "document/mapdocument.h"
#include "document/teleportpropertiescommand.h"
#include "editors/editorhost.h"
#include "editors/editorwidgets.h"
#include "editors/reasonlabel.h"
#include "editors/scripttextcheck.h"
#include "paint/coretext.h"
#include "world/cteleport.h"
#include "world/cworldmodel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The id becomes the object name, so a field can be found by its number.
QLineEdit* MakeEdit(int id, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    return edit;
}

} // namespace

CTeleportDlg::CTeleportDlg(CEditorHost& host, CMapDocument& document, QWidget* parent)
    : QDialog(parent), m_Host(host), m_Document(document), m_World(document.GetWorld())
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(tr("Teleport"));
    setModal(false);

    m_pName = MakeEdit(kNameId, this);
    m_pSource = MakeEdit(kSourceId, this);
    m_pDest = MakeEdit(kDestId, this);
    m_pNameReason = new CReasonLabel(kNameId, this);
    m_pSourceReason = new CReasonLabel(kSourceId, this);
    m_pDestReason = new CReasonLabel(kDestId, this);
    m_pOk = MakeButton(tr("OK"), kOkId, this);
    m_pOk->setDefault(true);
    m_pSetSrc = MakeButton(tr("Set Src"), kSetSrcId, this);
    m_pSetDst = MakeButton(tr("Set Dst"), kSetDstId, this);
    m_pGoSrc = MakeButton(tr("Go Src"), kGoSrcId, this);
    m_pGoDst = MakeButton(tr("Go Dst"), kGoDstId, this);
    m_pDelete = MakeButton(tr("Delete"), kDeleteId, this);

    auto* fields = new QGridLayout;
    int row = 0;
    // A field takes two grid rows: the edit with its buttons, then the reason below, starting at
    // the edit's column and spanning three. The set and go buttons come as a pair, so only set is
    // tested for null.
    auto addField = [&](const QString& caption, QLineEdit* edit, CReasonLabel* reason, QPushButton* set,
                        QPushButton* go) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(edit);
        fields->addWidget(label, row, 0);
        fields->addWidget(edit, row, 1);
        if (set != nullptr) {
            fields->addWidget(set, row, 2);
            fields->addWidget(go, row, 3);
        }
        fields->addWidget(reason, ++row, 1, 1, 3);
        ++row;
    };
    addField(tr("&Name"), m_pName, m_pNameReason, nullptr, nullptr);
    addField(tr("&Source"), m_pSource, m_pSourceReason, m_pSetSrc, m_pGoSrc);
    addField(tr("&Destination"), m_pDest, m_pDestReason, m_pSetDst, m_pGoDst);
    fields->setColumnStretch(1, 1);
    // Room for a long name and for a point with every part.
    m_pName->setMinimumWidth(m_pName->fontMetrics().averageCharWidth() * 32);
    m_pSource->setMinimumWidth(m_pSource->fontMetrics().horizontalAdvance(QStringLiteral("6143,4095,-126,255")) + 12);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_pOk);
    buttons->addSpacing(m_pOk->sizeHint().height() / 2);
    buttons->addWidget(m_pDelete);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize); // not resizable

    // Qt's own tab order follows creation, which would put all the buttons after the three fields.
    // This list places each Set and Go pair right after its field.
    const QList<QWidget*> order = {m_pName, m_pSource, m_pSetSrc, m_pGoSrc, m_pDest, m_pSetDst, m_pGoDst, m_pOk, m_pDelete};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_pOk, &QPushButton::clicked, this, &CTeleportDlg::OnOK);
    connect(m_pSetSrc, &QPushButton::clicked, this, &CTeleportDlg::OnSetSrc);
    connect(m_pSetDst, &QPushButton::clicked, this, &CTeleportDlg::OnSetDst);
    connect(m_pGoSrc, &QPushButton::clicked, this, &CTeleportDlg::OnGoSrc);
    connect(m_pGoDst, &QPushButton::clicked, this, &CTeleportDlg::OnGoDst);
    connect(m_pDelete, &QPushButton::clicked, this, &CTeleportDlg::OnDelete);
    connect(m_pName, &QLineEdit::textChanged, this, &CTeleportDlg::UpdateButtons);

    // Registering comes last, because a notice writes into widgets that have to exist by then.
    m_World.AddObserver(this, WOR_TELEPORTDIALOG);
}

// The observer is taken off before the dialog goes, so the world has to outlive the dialog.
CTeleportDlg::~CTeleportDlg()
{
    m_World.RemoveObserver(this);
}

void CTeleportDlg::ShowTeleport(CTeleport* teleport)
{
    if (teleport == nullptr) {
        hide();
        return;
    }
    // Fill uses m_pTeleport without a null test, so the pointer is set first. Fill(false) replaces
    // typed text, even when the same teleporter is shown again.
    m_pTeleport = teleport;
    Fill(false);
    if (!isVisible())
        show();
    raise();
}

void CTeleportDlg::Fill(bool keepTouched)
{
    CShown now{ToQString(m_pTeleport->GetName().View()), QLatin1String(m_pTeleport->GetSource().FormatText()),
               QLatin1String(m_pTeleport->GetDest().FormatText())};
    // If the name last shown was Gate and it becomes Door, a field still reading Gate turns to
    // Door, while one edited to Gate 2 is left alone.
    auto follow = [keepTouched](QLineEdit* edit, const QString& shown, const QString& value) {
        if (!keepTouched || edit->text() == shown)
            edit->setText(value);
    };
    follow(m_pName, m_Shown.name, now.name);
    follow(m_pSource, m_Shown.source, now.source);
    follow(m_pDest, m_Shown.dest, now.dest);
    // The new texts are remembered only after the three comparisons with the old ones. They are
    // taken for touched fields too, so the next notice compares with the latest value.
    m_Shown = now;
    setWindowTitle(tr("Teleport - %1").arg(now.name));
    // A reason speaks about typed text, so it stays when that text may stay and goes when a
    // teleporter is shown afresh.
    if (!keepTouched) {
        for (CReasonLabel* reason : {m_pNameReason, m_pSourceReason, m_pDestReason})
            reason->SetReason({});
    }
    UpdateButtons();
}

void CTeleportDlg::UpdateButtons()
{
    m_pOk->setEnabled(!m_pName->text().isEmpty());
}

void CTeleportDlg::OnOK()
{
    if (m_pTeleport == nullptr)
        return;
    CTeleportProperties after;
    // Besides giving the reason, this call puts the 8-bit name into after.name.
    m_pNameReason->SetReason(ScriptTextCheck::CheckTeleportName(m_pName->text().trimmed(), after.name));
    // Parts missing from the destination keep the source's values.
    CPointMap point;
    std::string text = FromQString(m_pSource->text());
    point.ParseText(text.data());
    after.source = point;
    // The point still holds the source here, so the order of the two parses matters: with the
    // source 100,200,5,1 a destination typed as 300,400 becomes 300,400,5,1.
    text = FromQString(m_pDest->text());
    point.ParseText(text.data());
    after.dest = point;
    // A number too large for its part would be taken as another one: refused before the ends.
    const auto endReason = [](const QString& text, const QString& refusal) {
        const QString numbers = ScriptTextCheck::CheckPointNumbers(text);
        return numbers.isEmpty() ? refusal : numbers;
    };
    m_pSourceReason->SetReason(endReason(m_pSource->text(), TeleportSourceRefusal(m_World, m_pTeleport, after.source)));
    m_pDestReason->SetReason(endReason(m_pDest->text(), TeleportDestRefusal(after.dest)));
    // All three reasons are set before this test, so every wrong field is marked at once and a
    // corrected one loses its old mark.
    for (const CReasonLabel* reason : {m_pNameReason, m_pSourceReason, m_pDestReason}) {
        if (!reason->GetReason().isEmpty())
            return;
    }
    // The local pointer stays usable for the signal whatever the notices raised during Push do to
    // m_pTeleport. Unchanged values push nothing, which keeps an empty step off the undo stack,
    // and the dialog closes all the same.
    CTeleport* teleport = m_pTeleport;
    if (!(after == CTeleportProperties::Take(*teleport)) &&
        m_Document.Push(new CTeleportPropertiesCommand(m_Document, teleport, after)))
        emit Applied(teleport);
    hide();
}

// Only the field's text changes; the teleporter keeps its source until OK.
void CTeleportDlg::OnSetSrc()
{
    m_pSource->setText(QLatin1String(m_Host.GetCurrentPoint().FormatText()));
}

void CTeleportDlg::OnSetDst()
{
    m_pDest->setText(QLatin1String(m_Host.GetCurrentPoint().FormatText()));
}

// The view goes to the teleporter's stored source, not to a point typed but not yet applied.
void CTeleportDlg::OnGoSrc()
{
    if (m_pTeleport != nullptr)
        m_Host.SetCenter(m_pTeleport->GetSource(), true);
}

void CTeleportDlg::OnGoDst()
{
    if (m_pTeleport != nullptr)
        m_Host.SetCenter(m_pTeleport->GetDest(), true);
}

void CTeleportDlg::OnDelete()
{
    // A delete notice during Push may already have closed the dialog and cleared m_pTeleport; the
    // second close then does nothing.
    if (CTeleport* teleport = m_pTeleport) {
        m_Document.Push(new CDeleteTeleportCommand(m_Document, teleport));
        ShowTeleport(nullptr);
    }
}

// Esc and the title bar's close button both end here. Hiding directly skips the finished and
// rejected signals of QDialog::reject.
void CTeleportDlg::reject()
{
    hide();
}

void CTeleportDlg::hideEvent(QHideEvent* event)
{
    // A spontaneous hide comes from the window system, such as a minimize, and keeps the
    // teleporter for when the window returns. Any other hide ends the editing.
    if (!event->spontaneous()) {
        m_pTeleport = nullptr;
        m_Shown = CShown();
    }
    QDialog::hideEvent(event);
}

void CTeleportDlg::OnMapScriptClearing()
{
    ShowTeleport(nullptr);
    // A dialog already hidden gets no hide event, so the pointer is cleared here as well and
    // cannot outlast the teleporter.
    m_pTeleport = nullptr;
}

void CTeleportDlg::OnTeleportCreated(CTeleport& teleport)
{
    // The dialog moves on to the new teleporter, and text typed for the previous one is lost.
    ShowTeleport(&teleport);
}

void CTeleportDlg::OnTeleportDeleting(CTeleport& teleport)
{
    if (&teleport == m_pTeleport) {
        ShowTeleport(nullptr);
        m_pTeleport = nullptr;
    }
}

void CTeleportDlg::OnTeleportChanged(CTeleport& teleport)
{
    // Fill(true) leaves alone what the user is typing while the other fields follow the change.
    if (&teleport == m_pTeleport && isVisible())
        Fill(true);
}
