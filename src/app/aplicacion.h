#pragma once

#include <QApplication>

// The program's application object: Spanish texts for Qt's own dialogs, and a last net for an
// error thrown out of an event handler, which goes to the general error report.
class Aplicacion : public QApplication
{
    Q_OBJECT
public:
    Aplicacion(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

namespace app
{
// Loads Qt's Spanish translations so its buttons and dialogs speak Spanish.
void instalarTraducciones(QCoreApplication& a);
} // namespace app
