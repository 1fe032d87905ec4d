#pragma once

#include "widgets/ventana.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

// Who makes the program and how to support it; two controls open the maker's pages.
class Tf_about : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_about(QWidget* owner = nullptr);

    QLabel* Label4;
    QLabel* Label6;
    QLabel* Label5;
    QLabel* Label8;
    QPushButton* b_donar;
    QLabel* Label1;
    // A link to the maker's site; a flat button so the keyboard reaches it like any control.
    QPushButton* w_link;
    QLabel* Label2;
    QLabel* Label3;

    void w_linkClick();
    void b_donarClick();
};
