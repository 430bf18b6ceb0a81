/*
 * Builds the whole dialog in its constructor: the icon stands to the left of three lines of text,
 * above an OK button that closes the dialog through accept.
 */
#include "app/aboutdialog.h"

#include "app/commandline.h"
#include "paint/talmormapresources.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("280"));
    setWindowTitle(QStringLiteral("About TalmorMap"));
    // Comes before the icon is looked up, because a resource path resolves only once its resource
    // is registered.
    InitTalmorMapResources();

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QString::fromLatin1(TalmorMapResources::kAppIcon48)).pixmap(48, 48));
    auto* version = new QLabel(CCommandLine::VersionText(), this);
    version->setObjectName(QString::number(IDC_VERSION));
    auto* purpose = new QLabel(QStringLiteral("Map viewer and editor for the world of a Talmor game server."), this);
    auto* terrain = new QLabel(QStringLiteral("The terrain is drawn from the game client's own data files."), this);

    // Made without a parent: adding it to the row, and the row to the dialog's layout, hands over
    // the ownership.
    auto* texts = new QVBoxLayout;
    texts->addWidget(version);
    texts->addWidget(purpose);
    texts->addWidget(terrain);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // Holds the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
