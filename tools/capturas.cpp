// Writes pictures of the program's own windows for the software centres: the main window
// (CARPETA/principal.png) and the food list over the delivered catalogue (CARPETA/alimentos.png),
// each made by the program over a new program folder of its own, as a first start shows them.
#include "app/aplicacion.h"
#include "app/main.h"
#include "app/programa.h"
#include "app/ventanas.h"
#include "widgets/dialogos.h"
#include "widgets/ventana.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

namespace
{

QString g_carpeta;
bool g_bien = true;

// Lets the window lay itself out and paint before its picture is taken.
void guardarFoto(QWidget* ventana, const QString& nombre)
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    const QString archivo = QDir(g_carpeta).filePath(nombre);
    if (!ventana->grab().save(archivo, "PNG")) {
        std::fprintf(stderr, "no se pudo escribir %s\n", archivo.toLocal8Bit().constData());
        g_bien = false;
    }
}

// Windows opened from the main window are pictured and closed instead of waiting for a user.
class Fotografo : public ui::Dialogos
{
public:
    void mostrarModal(QDialog* ventana) override
    {
        ventana->show();
        if (auto* v = qobject_cast<Ventana*>(ventana))
            v->activar();
        guardarFoto(ventana, QStringLiteral("alimentos.png"));
        ventana->done(QDialog::Rejected);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    Aplicacion a(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: orbel_capturas CARPETA\n");
        return 2;
    }
    g_carpeta = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir programa;
    if (!QDir().mkpath(g_carpeta) || !programa.isValid())
        return 1;
    app::prepararCarpeta(programa.path());
    app::setCarpetaPrograma(programa.path());
    Fotografo fotografo;
    ui::instalarDialogos(&fotografo);
    if (!app::mostrarVentanaPrincipal())
        return 1;
    app::prepararTrasMostrar();
    guardarFoto(f_main, QStringLiteral("principal.png"));
    f_main->m_lstaliClick();
    delete f_main;
    ui::instalarDialogos(nullptr);
    return g_bien ? 0 : 1;
}
