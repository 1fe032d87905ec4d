// Kills the program in the middle of its saves, again and again, and checks after each kill that
// the database is sound and holds no half-written recipe or diet.
//
//   crash_test [runs] [seed]
//
// A child process opens the program's windows on a temporary program folder and saves without
// end, through the real handlers: new recipes, new foods, new diets and changed diets. The parent
// kills it with SIGKILL after a random time and opens the database as the next start would. Every
// recipe the child saves is named after the number of its ingredients and every diet after the
// number of its items, so a record written in part shows at once.
#include "fixture.h"

#include "app/main.h"
#include "app/programa.h"
#include "database/directo.h"
#include "database/esquema.h"
#include "database/query.h"
#include "diets/dieta.h"
#include "diets/lista_die.h"
#include "foods/alimento.h"
#include "photos/sin_foto.h"
#include "recipes/receta.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr int kAlimentos = 8;

// ---- The child: the program saving ----

// Tells the parent the program is up ('r'), and that a save began ('g') or ended ('f'), so it
// can count the kills inside a save.
int g_aviso = -1;
void avisar(char c)
{
    if (write(g_aviso, &c, 1) != 1)
        std::_Exit(3);
}

void guardarReceta(QRandomGenerator& azar, int serie)
{
    const int ingredientes = 1 + int(azar.bounded(6));
    f_rec = new Tf_rec(f_main);
    f_rec->abrirNueva();
    f_rec->show();
    f_rec->activar();
    f_rec->rnom->setText(QStringLiteral("R%1 %2").arg(ingredientes).arg(serie));
    for (int i = 1; i <= ingredientes; ++i) {
        f_rec->lst_ing->setTexto(QStringLiteral("ALIMENTO %1").arg(i));
        f_rec->lst_ingEditingDone();
        f_rec->can->setValue(10 * i);
        f_rec->b_addClick();
    }
    f_rec->guardarPasosConLaReceta(QStringLiteral("Paso de la receta %1").arg(serie));
    avisar('g');
    f_rec->b_save->click();
    avisar('f');
    delete f_rec;
}

void agregarItems(Tf_diet* d, QRandomGenerator& azar, int items)
{
    for (int i = 0; i < items; ++i) {
        d->semana->setCurrentIndex(int(azar.bounded(7)));
        d->comidas->setCurrentIndex(int(azar.bounded(5)));
        d->lst_ali->setTexto(QStringLiteral("ALIMENTO %1").arg(1 + azar.bounded(kAlimentos)));
        d->lst_aliEditingDone();
        d->b_add->click();
    }
}

void guardarDietaNueva(QRandomGenerator& azar, int serie)
{
    const int items = 1 + int(azar.bounded(10));
    f_diet = new Tf_diet(f_main);
    f_diet->abrirNueva();
    f_diet->show();
    f_diet->activar();
    agregarItems(f_diet, azar, items);
    f_diet->dnom->setText(QStringLiteral("D%1 %2").arg(items).arg(serie));
    avisar('g');
    f_diet->b_save->click();
    avisar('f');
    delete f_diet;
}

// Opens the last diet from the diet list, adds items and saves it under its new item count.
void cambiarDieta(DialogosGuion& dialogos, QRandomGenerator& azar, int serie)
{
    f_dlst = new Tf_dlst(f_main);
    f_dlst->show();
    f_dlst->activar();
    if (f_dlst->qlista->isEmpty()) {
        delete f_dlst;
        return;
    }
    f_dlst->qlista->setRecNo(f_dlst->qlista->recordCount() - 1);
    const QString nombre = f_dlst->qlista->fieldByName(QStringLiteral("dnom")).asString();
    const int antes = nombre.section(' ', 0, 0).mid(1).toInt();
    dialogos.alMostrar = [&](QDialog* ventana) {
        auto* d = qobject_cast<Tf_diet*>(ventana);
        if (!d)
            return;
        const int nuevos = 1 + int(azar.bounded(4));
        agregarItems(d, azar, nuevos);
        d->dnom->setText(QStringLiteral("D%1 %2").arg(antes + nuevos).arg(serie));
        avisar('g');
        d->b_save->click();
        avisar('f');
    };
    f_dlst->b_load->click();
    dialogos.alMostrar = nullptr;
    delete f_dlst;
}

void guardarAlimento(int serie)
{
    f_alim = new Tf_alim(f_main);
    f_alim->abrirNuevo();
    f_alim->show();
    f_alim->activar();
    f_alim->nom->setText(QStringLiteral("NUEVO %1").arg(serie));
    f_alim->idm->setValue(1);
    f_alim->cal->setValue(serie % 500);
    avisar('g');
    f_alim->b_save->click();
    avisar('f');
    delete f_alim;
}

// The parent keeps no Qt state of its own, so every child starts as a fresh program.
std::unique_ptr<QApplication> aplicacion()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nombre[] = "crash_test";
    static char* argv[] = {nombre, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

[[noreturn]] void guardarSinFin(const QString& carpeta, quint32 semilla)
{
    const auto app = aplicacion();
    DialogosGuion dialogos;
    app::setCarpetaPrograma(carpeta);
    ui::instalarDialogos(&dialogos);
    f_main = new Tf_main();
    f_main->activar();
    QRandomGenerator azar(semilla);
    avisar('r');
    // Each child starts at another kind of save, so every kind is killed as often.
    const int primera = int(azar.bounded(4));
    for (int serie = 1;; ++serie) {
        switch ((primera + serie) % 4) {
        case 0:
            guardarReceta(azar, serie);
            break;
        case 1:
            guardarDietaNueva(azar, serie);
            break;
        case 2:
            cambiarDieta(dialogos, azar, serie);
            break;
        default:
            guardarAlimento(serie);
            break;
        }
        // A save that failed is a fault of its own, not a crash: the run stops and says so.
        if (!dialogos.errores.isEmpty()) {
            std::fprintf(stderr, "error al guardar: %s\n", qPrintable(dialogos.errores.first()));
            std::_Exit(2);
        }
        dialogos.limpiar();
    }
}

// ---- The parent: kills and checks ----

// The program folder with its database, default pictures, a brand and the foods the saves use.
// Run in a child: drawing the pictures needs the application.
void preparar(const QString& carpeta)
{
    const auto app = aplicacion();
    QDir d(carpeta);
    d.mkpath(QStringLiteral("db"));
    d.mkpath(QStringLiteral("pics"));
    db::crearBaseDeDatos(d.filePath(QStringLiteral("db/dbase.sqlite")), db::Contenido::SoloTablas);
    fotos::imagenSinFoto().save(d.filePath(QStringLiteral("pics/sin_foto.jpg")), "JPG");
    fotos::imagenSinFoto().save(d.filePath(QStringLiteral("pics/sin_foto_rec.jpg")), "JPG");
    sqlite3* h = nullptr;
    sqlite3_open(d.filePath(QStringLiteral("db/dbase.sqlite")).toUtf8().constData(), &h);
    QByteArray guion = "BEGIN; INSERT INTO marcas(mnom) VALUES('MARCA');";
    for (int i = 1; i <= kAlimentos; ++i)
        guion += "INSERT INTO alimentos(id_mar, anom, porc, grs, cal) VALUES(1, 'ALIMENTO " +
                 QByteArray::number(i) + "', 'porcion', 100, " + QByteArray::number(50 * i) + ");";
    db::directo::ejecutar(h, guion + "COMMIT;");
    sqlite3_close(h);
}

struct Cifras {
    int muertes = 0;
    int enMedioDeGuardar = 0;
    int integridadFallida = 0;
    int recetasAMedias = 0;
    int dietasAMedias = 0;
    int recetas = 0;
    int dietas = 0;
    int alimentos = 0;
};

// Opens the database as the program's next start does (a hot journal is rolled back) and looks
// for damage and for records written in part.
void revisar(const QString& archivo, Cifras& c)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(archivo.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(h, 5000);
    const QString integridad = db::directo::valor(h, "PRAGMA integrity_check").toString();
    if (integridad != QLatin1String("ok")) {
        ++c.integridadFallida;
        std::printf("  integrity_check: %s\n", qPrintable(integridad));
    }
    // A recipe named Rk holds k ingredients; ingredients and steps always belong to a recipe.
    const int recetas =
        db::directo::valor(h, "SELECT COUNT(*) FROM recetas r WHERE CAST(substr(r.rnom, 2, "
                              "instr(r.rnom, ' ') - 2) AS INTEGER) <> (SELECT COUNT(*) FROM "
                              "rec_detalle d WHERE d.id_rec = r.id_rec) OR NOT EXISTS (SELECT 1 "
                              "FROM rec_pasos p WHERE p.id_rec = r.id_rec)")
            .toInt();
    const int huerfanos =
        db::directo::valor(h, "SELECT (SELECT COUNT(*) FROM rec_detalle WHERE id_rec NOT IN "
                              "(SELECT id_rec FROM recetas)) + (SELECT COUNT(*) FROM rec_pasos "
                              "WHERE id_rec NOT IN (SELECT id_rec FROM recetas))")
            .toInt();
    const int dietas =
        db::directo::valor(h, "SELECT COUNT(*) FROM dietas t WHERE CAST(substr(t.dnom, 2, "
                              "instr(t.dnom, ' ') - 2) AS INTEGER) <> (SELECT COUNT(*) FROM "
                              "die_detalle d WHERE d.id_die = t.id_die)")
            .toInt();
    const int items = db::directo::valor(h, "SELECT COUNT(*) FROM die_detalle WHERE id_die NOT IN "
                                            "(SELECT id_die FROM dietas)")
                          .toInt();
    c.recetasAMedias += recetas + huerfanos;
    c.dietasAMedias += dietas + items;
    if (recetas + huerfanos + dietas + items > 0)
        std::printf("  a medias: %d recetas, %d filas sin receta, %d dietas, %d items sin dieta\n",
                    recetas, huerfanos, dietas, items);
    c.recetas = db::directo::valor(h, "SELECT COUNT(*) FROM recetas").toInt();
    c.dietas = db::directo::valor(h, "SELECT COUNT(*) FROM dietas").toInt();
    c.alimentos = db::directo::valor(h, "SELECT COUNT(*) FROM alimentos").toInt() - kAlimentos;
    sqlite3_close(h);
}

} // namespace

int main(int argc, char** argv)
{
    const int corridas = argc > 1 ? std::atoi(argv[1]) : 100;
    const quint32 semilla = argc > 2 ? quint32(std::atoll(argv[2])) : quint32(time(nullptr));
    QTemporaryDir dir;
    const QString carpeta = dir.path();
    if (const pid_t hijo = fork(); hijo == 0) {
        preparar(carpeta);
        std::_Exit(0);
    } else {
        int estado = 0;
        waitpid(hijo, &estado, 0);
        if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
            return 1;
    }
    const QString archivo = carpeta + QStringLiteral("/db/dbase.sqlite");
    QRandomGenerator azar(semilla);
    Cifras c;
    std::printf("crash_test: %d corridas, semilla %u, carpeta %s\n", corridas, semilla,
                qPrintable(carpeta));
    for (int corrida = 1; corrida <= corridas; ++corrida) {
        int tubo[2];
        if (pipe(tubo) != 0)
            return 1;
        const quint32 semillaHijo = azar.generate();
        const pid_t hijo = fork();
        if (hijo == 0) {
            close(tubo[0]);
            g_aviso = tubo[1];
            guardarSinFin(carpeta, semillaHijo);
        }
        close(tubo[1]);
        // The kill falls at a random moment of the first, second or third save: a save lasts
        // a few to some tens of milliseconds, the wait is up to 25, so most kills land inside one
        // and the others just after, while the next one is being typed.
        const int saves = 1 + int(azar.bounded(3));
        int empezados = 0;
        for (char marca = 0; empezados < saves;) {
            if (read(tubo[0], &marca, 1) != 1) {
                std::printf("corrida %d: el proceso terminó antes de guardar\n", corrida);
                return 1;
            }
            empezados += marca == 'g';
        }
        usleep(useconds_t(azar.bounded(25000)));
        int estado = 0;
        if (waitpid(hijo, &estado, WNOHANG) == hijo) {
            std::printf("corrida %d: el proceso terminó solo (estado %d)\n", corrida, estado);
            return 1;
        }
        kill(hijo, SIGKILL);
        waitpid(hijo, &estado, 0);
        ++c.muertes;
        // The last mark the child left tells whether it died inside a save; the last one read
        // above began one.
        fcntl(tubo[0], F_SETFL, O_NONBLOCK);
        char marcas[4096];
        char ultima = 'g';
        for (ssize_t n; (n = read(tubo[0], marcas, sizeof marcas)) > 0;)
            ultima = marcas[n - 1];
        close(tubo[0]);
        if (ultima == 'g')
            ++c.enMedioDeGuardar;
        revisar(archivo, c);
    }
    std::printf("muertes: %d (dentro de un guardado: %d)\n"
                "integrity_check fallido: %d\n"
                "recetas a medias: %d\n"
                "dietas a medias: %d\n"
                "guardado al final: %d recetas, %d dietas, %d alimentos nuevos\n",
                c.muertes, c.enMedioDeGuardar, c.integridadFallida, c.recetasAMedias,
                c.dietasAMedias, c.recetas, c.dietas, c.alimentos);
    return c.integridadFallida + c.recetasAMedias + c.dietasAMedias == 0 ? 0 : 1;
}
