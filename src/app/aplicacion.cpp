#include "app/aplicacion.h"

#include "widgets/errores.h"
#include "widgets/producto.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(producto::kTituloAplicacion);
    app::instalarTraducciones(*this);
}

bool Aplicacion::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ui::reportarError(nullptr, QString::fromUtf8(e.what()));
    } catch (...) {
        ui::reportarError(nullptr, QStringLiteral("Error desconocido"));
    }
    return false;
}

namespace app
{

void instalarTraducciones(QCoreApplication& a)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* nombre : {"qtbase_es", "qt_es"}) {
        auto* t = new QTranslator(&a);
        if (t->load(QString::fromLatin1(nombre), dir))
            a.installTranslator(t);
        else
            delete t;
    }
}

} // namespace app
