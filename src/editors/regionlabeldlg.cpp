/*
 * Builds the region dialog and keeps it in step with the region it shows. ShowRegion stores the
 * region and Fill copies its values into the controls, remembering them in m_Shown; when the world
 * reports a change, Fill runs again and spares the controls the user has altered. OnOK checks the
 * fields and pushes a single command, while the rectangle and delete buttons push theirs at once.
 * Hiding the dialog from the program forgets the region, so m_pRegion is null between uses.
 */
#include "editors/regionlabeldlg.h"

#include "document/deleteregioncommand.h"
#include "document/linkrules.h"
#include "document/mapdocument.h"
#include "document/regionpropertiescommand.h"
#include "document/regionrectscommand.h"
#include "editors/classicondelegate.h"
#include "editors/editorhost.h"
#include "editors/editorwidgets.h"
#include "editors/reasonlabel.h"
#include "editors/regionextratags.h"
#include "editors/scripttextcheck.h"
#include "editors/sortedplace.h"
#include "foundation/crectmap.h"
#include "paint/classiconlist.h"
#include "paint/coretext.h"
#include "world/cworldmodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

// The order sets both the place in the two-column grid and the tab order. m_FlagBoxes runs
// parallel to this table, index by index.
const std::array<CRegionLabelDlg::CFlagBox, 12> CRegionLabelDlg::kFlagBoxes = {{
    {2250, "Magic is NOT allowed", REGFLAG_NOMAGIC},
    {2252, "Recall In NOT Allowed", REGFLAG_NORECALLIN},
    {2253, "Recall Out NOT Allowed", REGFLAG_NORECALLOUT},
    {2254, "Gate NOT Allowed", REGFLAG_NOGATE},
    {2255, "Teleport NOT Allowed", REGFLAG_NOTELEPORT},
    {2251, "Magic does NO damage", REGFLAG_NOMAGICDAMAGE},
    {2258, "NO Building is allowed", REGFLAG_NOBUILD},
    {2262, "Instant Logout Area", REGFLAG_INSTALOGOUT},
    {2259, "Region is Underground (no weather effects)", REGFLAG_UNDERGROUND},
    {2261, "Items don't decay in this area", REGFLAG_NODECAY},
    {2260, "Safe Region (No Harm)", REGFLAG_SAFE},
    {2256, "Region is Guarded", REGFLAG_GUARDED},
}};

namespace {

// Returns the widget in its own type, so that the call can wrap a new expression and still be
// assigned to a typed member.
template <class Widget> Widget* Named(Widget* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

bool IsArea(const CRegionLabel& region)
{
    return (region.GetType() & REGTYPE_AREA) != 0;
}

} // namespace

CRegionLabelDlg::CRegionLabelDlg(CEditorHost& host, CMapDocument& document, QWidget* parent)
    : QDialog(parent), m_Host(host), m_Document(document), m_World(document.GetWorld())
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(tr("Region"));
    setModal(false);
    CreateControls();
    // Registered after the controls exist, because the notifications write to them.
    m_World.AddObserver(this, WOR_REGIONDIALOG);
}

CRegionLabelDlg::~CRegionLabelDlg()
{
    // Without this the world would go on notifying a destroyed dialog.
    m_World.RemoveObserver(this);
}

void CRegionLabelDlg::CreateControls()
{
    auto* fields = new QGridLayout;
    int row = 0;
    // Takes one grid row, or two when a reason label is wanted. The row counter is shared by
    // reference, so the order of the calls is the order on screen.
    auto addField = [&](const QString& label, QWidget* field, CReasonLabel** reason, int id) {
        auto* caption = new QLabel(label, this);
        caption->setBuddy(field);
        fields->addWidget(caption, row, 0);
        fields->addWidget(field, row++, 1);
        if (reason != nullptr) {
            *reason = new CReasonLabel(id, this);
            fields->addWidget(*reason, row++, 1);
        }
    };

    m_pGroup = Named(new QComboBox(this), kGroupId);
    m_pGroup->setEditable(true);
    // Text typed into the box is not added to the list, which therefore holds just the world's
    // groups.
    m_pGroup->setInsertPolicy(QComboBox::NoInsert);
    m_pGroup->lineEdit()->setMaxLength(kMaxGroupLength);
    addField(tr("&Group"), m_pGroup, &m_pGroupReason, kGroupId);

    m_pName = Named(new QLineEdit(this), kNameId);
    addField(tr("&Name"), m_pName, &m_pNameReason, kNameId);

    auto* rectsRow = new QWidget(this);
    auto* rectsLayout = new QHBoxLayout(rectsRow);
    rectsLayout->setContentsMargins(0, 0, 0, 0);
    m_pRects = Named(new QComboBox(rectsRow), kRectsId);
    m_pRects->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_pAddRect = MakeButton(tr("Add Rect"), kAddRectId, rectsRow);
    m_pDeleteRect = MakeButton(tr("Delete Rect"), kDeleteRectId, rectsRow);
    rectsLayout->addWidget(m_pRects, 1);
    rectsLayout->addWidget(m_pAddRect);
    rectsLayout->addWidget(m_pDeleteRect);
    auto* rectsCaption = new QLabel(tr("&Rectangles"), this);
    rectsCaption->setBuddy(m_pRects);
    fields->addWidget(rectsCaption, row, 0);
    fields->addWidget(rectsRow, row++, 1);
    m_pRectsReason = new CReasonLabel(kRectsId, this);
    fields->addWidget(m_pRectsReason, row++, 1);

    m_pDefName = Named(new QLineEdit(this), kDefNameId);
    addField(tr("&DEFNAME"), m_pDefName, &m_pDefNameReason, kDefNameId);

    auto* flags = new QGridLayout;
    for (size_t i = 0; i < kFlagBoxes.size(); ++i) {
        m_FlagBoxes[i] = Named(new QCheckBox(tr(kFlagBoxes[i].text), this), kFlagBoxes[i].id);
        // Two boxes to a row: entry 5 lands in row 2, column 1.
        flags->addWidget(m_FlagBoxes[i], static_cast<int>(i) / 2, static_cast<int>(i) % 2);
    }
    fields->addLayout(flags, row++, 0, 1, 2);

    m_pClass = Named(new QComboBox(this), kClassId);
    // The combo box is the delegate's parent, so the delegate is destroyed with it.
    m_pClass->setItemDelegate(new CClassIconDelegate(m_Host.GetClassIcons(), m_pClass));
    m_pClass->setMaxVisibleItems(16);
    addField(tr("C&lass Icon"), m_pClass, nullptr, kClassId);

    auto* pointRow = new QWidget(this);
    auto* pointLayout = new QHBoxLayout(pointRow);
    pointLayout->setContentsMargins(0, 0, 0, 0);
    m_pPoint = Named(new QLabel(tr("Static"), pointRow), kPointId);
    m_pPoint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pSetPoint = MakeButton(tr("Set Point"), kSetPointId, pointRow);
    m_pGoTo = MakeButton(tr("GoTo"), kGoToId, pointRow);
    pointLayout->addWidget(m_pPoint, 1);
    pointLayout->addWidget(m_pSetPoint);
    pointLayout->addWidget(m_pGoTo);
    fields->addWidget(new QLabel(tr("Point"), this), row, 0);
    fields->addWidget(pointRow, row++, 1);

    m_pExtraTags = Named(new QPlainTextEdit(this), kExtraTagsId);
    // Tab moves to the next control here instead of typing a tab character into a tag.
    m_pExtraTags->setTabChangesFocus(true);
    // Keeps each tag on one visible line, matching the line numbers that RegionExtraTags::Parse
    // puts in its reasons.
    m_pExtraTags->setLineWrapMode(QPlainTextEdit::NoWrap);
    const int lineHeight = m_pExtraTags->fontMetrics().lineSpacing();
    m_pExtraTags->setMinimumHeight(lineHeight * 4 + 2 * m_pExtraTags->frameWidth() + 8);
    auto* tagsCaption = new QLabel(tr("E&xtra Tags:"), this);
    tagsCaption->setBuddy(m_pExtraTags);
    fields->addWidget(tagsCaption, row++, 0, 1, 2);
    fields->addWidget(m_pExtraTags, row++, 0, 1, 2);
    // The row just used is the tag box's, so spare height goes to it.
    fields->setRowStretch(row - 1, 1);
    m_pExtraTagsReason = new CReasonLabel(kExtraTagsId, this);
    fields->addWidget(m_pExtraTagsReason, row++, 0, 1, 2);
    fields->setColumnStretch(1, 1);

    m_pOk = MakeButton(tr("OK"), kOkId, this);
    m_pOk->setDefault(true);
    m_pCancel = MakeButton(tr("Cancel"), kCancelId, this);
    m_pDeleteRegion = MakeButton(tr("Delete Region"), kDeleteRegionId, this);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    buttons->addSpacing(m_pOk->sizeHint().height());
    buttons->addWidget(m_pDeleteRegion);
    buttons->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    // Tab order follows the fields top to bottom, then the dialog's buttons.
    QList<QWidget*> order = {m_pGroup, m_pName, m_pRects, m_pAddRect, m_pDeleteRect, m_pDefName};
    for (QCheckBox* box : m_FlagBoxes)
        order.append(box);
    order.append({m_pClass, m_pSetPoint, m_pGoTo, m_pExtraTags, m_pOk, m_pCancel, m_pDeleteRegion});
    // Each call places one widget after the one before it, so the pairs must be linked in list
    // order.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_pOk, &QPushButton::clicked, this, &CRegionLabelDlg::OnOK);
    connect(m_pCancel, &QPushButton::clicked, this, &CRegionLabelDlg::reject);
    connect(m_pAddRect, &QPushButton::clicked, this, &CRegionLabelDlg::OnAddRect);
    connect(m_pDeleteRect, &QPushButton::clicked, this, &CRegionLabelDlg::OnDeleteRect);
    connect(m_pSetPoint, &QPushButton::clicked, this, &CRegionLabelDlg::OnSetPoint);
    connect(m_pDeleteRegion, &QPushButton::clicked, this, &CRegionLabelDlg::OnDeleteRegion);
    connect(m_pGoTo, &QPushButton::clicked, this, &CRegionLabelDlg::OnGoTo);
    connect(m_pName, &QLineEdit::textChanged, this, &CRegionLabelDlg::UpdateButtons);
    // This signal also fires while FillRects rebuilds the list, so UpdateButtons has to cope with
    // an empty or half-filled one.
    connect(m_pRects, &QComboBox::currentIndexChanged, this, &CRegionLabelDlg::UpdateButtons);
}

void CRegionLabelDlg::ShowRegion(CRegionLabel* region)
{
    if (region == nullptr) {
        hide();
        return;
    }
    // Must precede Fill, which reads it. Showing another region in an open dialog discards what
    // was typed for the previous one.
    m_pRegion = region;
    Fill(false);
    if (!isVisible())
        show();
    raise();
}

void CRegionLabelDlg::SetCaption()
{
    const QString name = ToQString(m_pRegion->GetName());
    setWindowTitle(IsArea(*m_pRegion) ? tr("Region - Area - %1").arg(name) : tr("Region - Room - %1").arg(name));
}

// With keepTouched, a control is refreshed only if it still holds what m_Shown recorded. If the
// name was shown as "A" and the region is now called "C", an untouched "A" becomes "C", but a
// typed "B" stays.
void CRegionLabelDlg::Fill(bool keepTouched)
{
    CRegionLabel& region = *m_pRegion;
    CShown now;
    if (const CRegionGroup* group = region.GetGroup())
        now.group = ToQString(group->GetName().View());
    now.name = ToQString(region.GetName());
    now.defName = IsArea(region) ? ToQString(region.GetDefName().View()) : QString();
    now.point = QLatin1String(region.GetPoint().FormatText());
    now.extraTags = RegionExtraTags::Format(region);
    now.flags = region.GetFlags();
    now.classIcon = region.GetClass();

    auto follow = [keepTouched](const QString& shown, const QString& current) {
        return !keepTouched || current == shown;
    };
    SetCaption();
    // Saved first, because FillGroups clears the combo box and its edit text with it.
    const QString groupText = m_pGroup->currentText();
    FillGroups();
    m_pGroup->setEditText(follow(m_Shown.group, groupText) ? now.group : groupText);
    if (follow(m_Shown.name, m_pName->text()))
        m_pName->setText(now.name);
    if (follow(m_Shown.defName, m_pDefName->text()))
        m_pDefName->setText(now.defName);
    if (follow(m_Shown.point, m_pPoint->text()))
        m_pPoint->setText(now.point);
    if (follow(m_Shown.extraTags, ExtraTagsText()))
        m_pExtraTags->setPlainText(now.extraTags);
    for (size_t i = 0; i < kFlagBoxes.size(); ++i) {
        const uint32_t bit = kFlagBoxes[i].bit;
        // Each flag is followed on its own, so ticking one box does not stop the others from being
        // refreshed.
        if (!keepTouched || m_FlagBoxes[i]->isChecked() == ((m_Shown.flags & bit) != 0))
            m_FlagBoxes[i]->setChecked((now.flags & bit) != 0);
    }
    // The class list is built on the first fill and kept; later fills just move the selection.
    if (m_pClass->count() == 0)
        FillClasses(now.classIcon);
    else if (!keepTouched || GetSelectedClass() == m_Shown.classIcon)
        SelectClass(now.classIcon);
    // On a refresh the same position stays selected; max turns -1, no selection, into the first
    // entry.
    FillRects(keepTouched ? std::max(m_pRects->currentIndex(), 0) : 0);
    // Replaced only now, since the comparisons above need the old values.
    m_Shown = now;
    if (!keepTouched)
        ClearReasons();
    UpdateButtons();
}

void CRegionLabelDlg::FillGroups()
{
    m_pGroup->clear();
    for (const CRegionGroup* group = m_World.m_GroupList.GetHead(); group != nullptr;
         group = static_cast<const CRegionGroup*>(group->GetNext())) {
        const QString name = ToQString(group->GetName().View());
        // Each name goes straight to its sorted place among those already inserted.
        const int place = SortedPlace(m_pGroup->count(), [this](int i) { return m_pGroup->itemText(i); }, name);
        m_pGroup->insertItem(place, name);
    }
}

void CRegionLabelDlg::FillRects(int select)
{
    m_pRects->clear();
    for (int i = 0; i < m_pRegion->GetRectCount(); ++i)
        m_pRects->addItem(QLatin1String(m_pRegion->GetRect(i).FormatText()));
    // Limits the choice to the last entry: asking for 3 with three rectangles selects 2, and with
    // none the result is -1, no selection.
    m_pRects->setCurrentIndex(std::min(select, m_pRects->count() - 1));
}

void CRegionLabelDlg::FillClasses(int classIcon)
{
    const CClassIconList& icons = m_Host.GetClassIcons();
    // Classes are numbered from 0 without gaps; the first null or empty name ends the list.
    for (int n = 0;; ++n) {
        const char* name = CClassIconList::GetClassName(n);
        if (name == nullptr || *name == '\0')
            break;
        const QString text = ToQString(name);
        const int place = SortedPlace(m_pClass->count(), [this](int i) { return m_pClass->itemText(i); }, text);
        // Sorting by name separates row from class number, so the number travels as the item's
        // user data, which the delegate and GetSelectedClass read.
        m_pClass->insertItem(place, icons.GetIcon(n), text, n);
    }
    SelectClass(classIcon);
}

int CRegionLabelDlg::GetSelectedClass() const
{
    // No selection counts as class 0.
    return m_pClass->currentIndex() < 0 ? 0 : m_pClass->currentData().toInt();
}

void CRegionLabelDlg::SelectClass(int classIcon)
{
    // A class that is not in the list gives -1 and clears the selection.
    m_pClass->setCurrentIndex(m_pClass->findData(classIcon));
}

void CRegionLabelDlg::ClearReasons()
{
    for (CReasonLabel* reason : {m_pGroupReason, m_pNameReason, m_pRectsReason, m_pDefNameReason, m_pExtraTagsReason})
        reason->SetReason({});
}

void CRegionLabelDlg::UpdateButtons()
{
    if (!isVisible() && m_pRegion == nullptr)
        return;
    const bool shown = m_pRegion != nullptr;
    // A region's last rectangle cannot be deleted; OnDeleteRect checks the same rule again.
    m_pDeleteRect->setEnabled(shown && m_pRects->currentIndex() >= 0 && m_pRects->count() > 1);
    m_pSetPoint->setEnabled(shown && m_Host.GetCurrentPoint().IsValid());
    m_pAddRect->setEnabled(shown && !m_Host.IsSelectionPoint());
    m_pDeleteRegion->setEnabled(shown);
    // Only areas have an editable DEFNAME; OnOK clears it for the others.
    m_pDefName->setEnabled(shown && IsArea(*m_pRegion));
    m_pOk->setEnabled(!m_pName->text().isEmpty());
    m_pGoTo->setEnabled(shown);
}

void CRegionLabelDlg::OnRectChanged(CRegionLabel& region, int index)
{
    if (isVisible() && &region == m_pRegion) {
        FillRects(index);
        UpdateButtons();
    }
}

void CRegionLabelDlg::OnOK()
{
    if (m_pRegion == nullptr)
        return;
    ClearReasons();
    // Starts from the region's present properties, so whatever has no control here passes through
    // unchanged.
    CRegionProperties after = CRegionProperties::Take(*m_pRegion);
    bool refused = false;
    // Notes each reason without stopping, so all refused fields show their reasons together. Once
    // set, refused stays set.
    auto check = [&refused](CReasonLabel* label, const QString& reason) {
        label->SetReason(reason);
        refused = refused || !reason.isEmpty();
    };
    check(m_pGroupReason, ScriptTextCheck::CheckKeyValue("GROUP", m_pGroup->currentText().trimmed(), after.group));
    const QString name = m_pName->text().trimmed();
    check(m_pNameReason, name.isEmpty() ? tr("A region needs a name.")
                                        : ScriptTextCheck::CheckSectionName(name, after.name));
    if (IsArea(*m_pRegion))
        check(m_pDefNameReason, ScriptTextCheck::CheckKeyValue("DEFNAME", m_pDefName->text().trimmed(), after.defName));
    else
        after.defName.clear();
    QString tagsReason;
    if (!RegionExtraTags::Parse(ExtraTagsText(), after.extraKeys, tagsReason))
        check(m_pExtraTagsReason, tagsReason);
    if (refused)
        return;
    // The label's text is where Set Point left its choice, so the point is read back from it.
    std::string pointText = FromQString(m_pPoint->text());
    CPointMap point;
    point.ParseText(pointText.data());
    after.point = point;
    // Touches just the bits listed in kFlagBoxes; other flags of the region stay as they were.
    for (size_t i = 0; i < kFlagBoxes.size(); ++i) {
        if (m_FlagBoxes[i]->isChecked())
            after.flags |= kFlagBoxes[i].bit;
        else
            after.flags &= ~kFlagBoxes[i].bit;
    }
    after.classIcon = GetSelectedClass();
    // Compared with the region as it stands, so OK without a change adds no undo step.
    if (!(after == CRegionProperties::Take(*m_pRegion)))
        m_Document.Push(new CRegionPropertiesCommand(m_Document, m_pRegion, after, tr("Edit Region")));
    // Has to follow the last use of m_pRegion, which hideEvent sets to null.
    hide();
}

QString CRegionLabelDlg::ExtraTagsText() const
{
    // The raw text keeps no-break spaces, which the plain text turns into spaces.
    QString text = m_pExtraTags->document()->toRawText();
    // The raw text marks paragraph ends and soft breaks with their own Unicode separators, while
    // Parse splits at carriage returns and line feeds. Left as they are, several tags would run
    // together into one line.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void CRegionLabelDlg::OnAddRect()
{
    if (m_pRegion == nullptr)
        return;
    const CPointMap start = m_Host.GetSelStart();
    const CPointMap end = m_Host.GetSelEnd();
    CRectMap rect(end.x, end.y, start.x, start.y);
    // The selection may have been dragged in any direction, so the corners are put in order before
    // the rectangle is tested.
    rect.Normalize();
    QString reason;
    if (!rect.IsValid())
        reason = tr("The selection on the map is empty: select the rectangle to add first.");
    // Ends at the first rectangle that contains the new one, and does not run at all when the
    // selection was already refused.
    for (int i = 0; i < m_pRegion->GetRectCount() && reason.isEmpty(); ++i) {
        if (m_pRegion->GetRect(i).ContainsRect(rect))
            reason = tr("The rectangle lies inside rectangle %1 (%2) of the region.")
                         .arg(i)
                         .arg(QLatin1String(m_pRegion->GetRect(i).FormatText()));
    }
    // The selection was clipped to the map, so the region's size rule holds for it.
    CGRegion after(*m_pRegion);
    // The rectangle is added to a copy, so the region itself is unchanged if the rules refuse the
    // result.
    if (reason.isEmpty()) {
        after.AddRect(rect);
        reason = RegionRectsRefusal(m_World, m_pRegion, after);
    }
    m_pRectsReason->SetReason(reason);
    if (!reason.isEmpty())
        return;
    // Read before the push: with two rectangles in the region, the new one gets index 2.
    const int added = m_pRegion->GetRectCount(); // the new rectangle comes last
    // The list is refilled, with the new rectangle selected, only if the document accepted the
    // command.
    if (m_Document.Push(new CRegionRectsCommand(m_Document, m_pRegion, *m_pRegion, after, tr("Add Region Rectangle"))))
        FillRects(added);
    UpdateButtons();
}

void CRegionLabelDlg::OnDeleteRect()
{
    if (m_pRegion == nullptr)
        return;
    // FillRects adds the rectangles in the region's order, so the row is also the rectangle's
    // index.
    const int index = m_pRects->currentIndex();
    if (index < 0 || m_pRegion->GetRectCount() < 2)
        return;
    // The set is rebuilt from the rectangles that stay, as a region read with them would hold it.
    CGRegion after;
    for (int i = 0; i < m_pRegion->GetRectCount(); ++i) {
        if (i != index)
            after.AddRect(m_pRegion->GetRect(i));
    }
    const QString reason = RegionRectsRefusal(m_World, m_pRegion, after);
    m_pRectsReason->SetReason(reason);
    if (reason.isEmpty())
        m_Document.Push(new CRegionRectsCommand(m_Document, m_pRegion, *m_pRegion, after, tr("Delete Region Rectangle")));
}

// The region gets the new point when OK is pressed, not here.
void CRegionLabelDlg::OnSetPoint()
{
    // Only the point text changes; the other fields keep what the user typed.
    m_pPoint->setText(QLatin1String(m_Host.GetCurrentPoint().FormatText()));
}

void CRegionLabelDlg::OnDeleteRegion()
{
    // Hiding is left to OnRegionDeleting, which answers the world's notice.
    if (m_pRegion != nullptr)
        m_Document.Push(new CDeleteRegionCommand(m_Document, m_pRegion));
}

void CRegionLabelDlg::OnGoTo()
{
    // Goes to the point stored in the region, not to one picked with Set Point and not yet
    // applied.
    if (m_pRegion != nullptr)
        m_Host.SetCenter(m_pRegion->GetPoint(), true);
}

// Hides without calling the base class, so the dialog's rejected and finished signals are not
// sent. Cancel and Escape both end here, and hideEvent drops the region.
void CRegionLabelDlg::reject()
{
    hide();
}

void CRegionLabelDlg::hideEvent(QHideEvent* event)
{
    // A window hidden with its owner (minimised) keeps its region.
    if (event->spontaneous()) {
        QDialog::hideEvent(event);
        return;
    }
    // From here on, change notices for the region no longer match and are ignored.
    m_pRegion = nullptr;
    m_Shown = CShown();
    QDialog::hideEvent(event);
}

void CRegionLabelDlg::OnMapScriptClearing()
{
    ShowRegion(nullptr);
    // A dialog that is not visible gets no hide event, so the pointer is cleared here as well.
    m_pRegion = nullptr;
}

void CRegionLabelDlg::OnRegionCreated(CRegionLabel& region)
{
    // A new region replaces the one on show, along with any edits not yet applied.
    ShowRegion(&region);
}

void CRegionLabelDlg::OnRegionDeleting(CRegionLabel& region)
{
    if (&region == m_pRegion) {
        ShowRegion(nullptr);
        // The region is about to go; clearing this even when no hide event came keeps the pointer
        // from dangling.
        m_pRegion = nullptr;
    }
}

void CRegionLabelDlg::OnRegionChanged(CRegionLabel& region)
{
    // Refreshes around the user's edits instead of overwriting them.
    if (&region == m_pRegion && isVisible())
        Fill(true);
}

void CRegionLabelDlg::OnGroupDeleting(CRegionGroup& group)
{
    if (m_pRegion == nullptr || !isVisible())
        return;
    // MatchFixedString compares whole names without regard to case.
    const int index = m_pGroup->findText(ToQString(group.GetName().View()), Qt::MatchFixedString);
    if (index >= 0) {
        // Removing the current item would change the edit text, so it is saved and put back; the
        // field keeps the name even though its group leaves the list.
        const QString text = m_pGroup->currentText();
        m_pGroup->removeItem(index);
        m_pGroup->setEditText(text);
    }
}

void CRegionLabelDlg::OnGroupRenamed(CRegionGroup& /*group*/)
{
    // Which group it was does not matter: a new name can move it to another sorted place, so Fill
    // rebuilds the whole list.
    if (m_pRegion != nullptr && isVisible())
        Fill(true);
}
