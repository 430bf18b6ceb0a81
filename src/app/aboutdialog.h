// Help > About: the program's icon, its version (control 1002) and what it is.
#pragma once

#include <QDialog>

class CAboutDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int IDC_VERSION = 1002;

    explicit CAboutDialog(QWidget* parent = nullptr);
};
