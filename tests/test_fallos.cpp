// Every save, delete, emptying and restore driven through its window, with a failure injected at
// each of its statements and, in turn, at each of its writes to the database file: the database
// holds the whole change or none of it and stays sound, the program's connection is left usable
// and outside any transaction, the windows show what the database holds, and the user is told.
#include "fixture.h"

#include "app/main.h"
#include "app/programa.h"
#include "database/directo.h"
#include "database/fallos.h"
#include "database/query.h"
#include "diets/dieta.h"
#include "diets/lista_die.h"
#include "foods/alimento.h"
#include "foods/lista_alim.h"
#include "foods/marcas.h"
#include "maintenance/sistema.h"
#include "recipes/lista_rec.h"
#include "recipes/receta.h"
#include "widgets/errores.h"

#include <QtTest>
#include <functional>
#include <sqlite3.h>

namespace
{

// What the windows show once the operation is over.
struct Vista {
    bool guardado = false;        // the window shows the change as stored
    bool conservaTrabajo = false; // the user's unsaved work is still on screen, ready to save again
    QStringList lista;            // the rows the list window holds, sorted
    QString cuenta;               // the count the list window shows beside them
};

// The failure a run injects: armed right before the click that writes, and let go once the
// program is done with it, before the test reads anything of its own.
struct Disparo {
    std::function<void()> armar;
    std::function<void()> soltar;
};

struct Operacion {
    const char* nombre;
    // The rows and the windows open before the user acts.
    std::function<void(Entorno&)> preparar;
    // Drives the windows as a user does; arms the failure right before the click that writes
    // and lets it go when the program is done.
    std::function<Vista(Entorno&, const Disparo& d)> actuar;
    // What the list must show, read from the database; empty when no list shows the change.
    QString sqlLista;
    // The start of the message that announces success.
    QString exito;
};

// ---- The database file, read apart from the program's connection ----

class Archivo
{
public:
    Archivo()
    {
        sqlite3_open_v2(app::archivoBaseDatos().toUtf8().constData(), &m_h, SQLITE_OPEN_READONLY,
                        nullptr);
    }
    ~Archivo() { sqlite3_close(m_h); }
    Archivo(const Archivo&) = delete;
    Archivo& operator=(const Archivo&) = delete;

    // Every schema object and every row of every table, in a fixed order.
    QStringList volcado() const
    {
        QStringList out;
        for (const QVariantList& o : db::directo::filas(
                 m_h, "SELECT type, name, sql FROM sqlite_master ORDER BY type, name"))
            out << o[0].toString() + ' ' + o[1].toString() + ' ' + o[2].toString();
        for (const QVariantList& t : db::directo::filas(
                 m_h, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")) {
            const QByteArray sql =
                "SELECT * FROM \"" + t[0].toString().toUtf8() + "\" ORDER BY rowid";
            for (const QVariantList& fila : db::directo::filas(m_h, sql.constData())) {
                QStringList campos;
                for (const QVariant& v : fila)
                    campos << (v.isNull() ? QStringLiteral("NULL") : v.toString());
                out << t[0].toString() + ": " + campos.join('|');
            }
        }
        return out;
    }

    QString integridad() const
    {
        return db::directo::valor(m_h, "PRAGMA integrity_check").toString();
    }

private:
    sqlite3* m_h = nullptr;
};

// ---- Helpers shared by the operations ----

// Brand M, three foods, the recipe GUISO (two ingredients and its steps) and the diet SEMANA
// with two items.
void datos(Entorno& e)
{
    e.marca(QStringLiteral("M"));
    e.alimento(QStringLiteral("ARROZ"), 100, 350);
    e.alimento(QStringLiteral("POLLO"), 100, 200);
    e.alimento(QStringLiteral("TOMATE"), 100, 20);
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom, nota, tcals, foto) "
                              "VALUES('GUISO', 'nota', 450, 'sin_foto_rec.jpg')"));
    e.ejecutar(QStringLiteral("INSERT INTO rec_detalle(id_rec, id_al, ord, can) "
                              "VALUES(1, 1, 1, 50), (1, 2, 2, 100)"));
    e.ejecutar(QStringLiteral("INSERT INTO rec_pasos(id_rec, pasos) VALUES(1, 'Hervir')"));
    e.ejecutar(QStringLiteral("INSERT INTO dietas(dnom, fec) VALUES('SEMANA', '2024-03-01')"));
    e.ejecutar(QStringLiteral("INSERT INTO die_detalle(id_die, fil, col, dia, comida, can, kcal) "
                              "VALUES(1, 1, 1, 'Lunes', 'Desayuno', 1, 450), "
                              "(1, 3, 2, 'Martes', 'Almuerzo', 2, 900)"));
}

// One column of the rows a list window's query holds, sorted.
QStringList columna(db::Query& q, const QString& campo)
{
    QStringList out;
    const int c = q.fieldIndex(campo);
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.value(r, c).toString();
    out.sort();
    return out;
}

template <class V> V* mostrada(V* ventana)
{
    ventana->show();
    ventana->activar();
    return ventana;
}

// Runs the action on the window of that class when the opener shows it modally.
template <class V> void alMostrar(Entorno& e, std::function<void(V*)> accion)
{
    e.dialogos.alMostrar = [accion](QDialog* d) {
        if (auto* v = qobject_cast<V*>(d))
            accion(v);
    };
}

void agregarIngrediente(Tf_rec* r, const QString& nombre, double cantidad)
{
    r->lst_ing->setTexto(nombre);
    r->lst_ingEditingDone();
    r->can->setValue(cantidad);
    r->b_addClick();
}

void agregarItem(Tf_diet* d, int dia, int comida, const QString& receta)
{
    d->semana->setCurrentIndex(dia - 1);
    d->comidas->setCurrentIndex(comida - 1);
    d->lst_rec->setTexto(receta);
    d->lst_recEditingDone();
    d->b_add->click();
}

// The items the week grid shows.
int itemsMostrados(Tf_diet* d)
{
    int n = 0;
    for (int comida = 1; comida <= 5; ++comida) {
        for (int dia = 1; dia <= 7; ++dia)
            n += d->dieta->celda(dia, comida)
                     .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                     .size();
    }
    return n;
}

// The planner's week is the one its work table holds: that is what a save stores.
bool semanaCoherente(Entorno& e, Tf_diet* d, int items)
{
    return itemsMostrados(d) == items && e.contar(QStringLiteral("dtemp")) == items;
}

QString archivoCopia()
{
    return app::carpetaDb() + QStringLiteral("BK_20240305_0907.sql");
}

// ---- The operations ----

Vista guardarAlimento(Entorno& e, const Disparo& f, bool nuevo)
{
    Vista v;
    alMostrar<Tf_alim>(e, [&](Tf_alim* ed) {
        ed->nom->setText(QStringLiteral("Lenteja"));
        ed->idm->setValue(1);
        ed->cal->setValue(116);
        f.armar();
        ed->b_save->click();
        v.guardado = ed->result() == QDialog::Accepted && !ed->isVisible();
        v.conservaTrabajo = ed->isVisible() && ed->hayCambios() && ed->modoNuevo() == nuevo &&
                            ed->nom->text() == QStringLiteral("Lenteja");
    });
    if (nuevo) {
        f_lst->b_new->click();
    } else {
        f_lst->qlista->locate(QStringLiteral("id_al"), 2);
        ui::protegido(f_lst, [] { f_lst->listaDblClick(); });
    }
    f.soltar();
    v.lista = columna(*f_lst->qlista, QStringLiteral("anom"));
    v.cuenta = f_lst->acan->text();
    return v;
}

Vista agregarMarca(Entorno& e, const Disparo& f)
{
    Vista v;
    alMostrar<Tf_marc>(e, [&](Tf_marc* m) {
        m->mnom->setText(QStringLiteral("Nueva Marca"));
        f.armar();
        m->b_new->click();
        v.guardado = m->mnom->text().isEmpty();
        v.conservaTrabajo = m->mnom->text() == QStringLiteral("Nueva Marca");
        v.lista = columna(*m->qlista, QStringLiteral("mnom"));
        v.cuenta = m->cm->text();
    });
    f_alim->b_madd->click();
    f.soltar();
    return v;
}

Vista guardarReceta(Entorno& e, const Disparo& f, bool nueva)
{
    Vista v;
    alMostrar<Tf_rec>(e, [&](Tf_rec* r) {
        r->rnom->setText(QStringLiteral("sopa de tomate"));
        agregarIngrediente(r, QStringLiteral("TOMATE"), 200);
        if (nueva) {
            agregarIngrediente(r, QStringLiteral("ARROZ"), 30);
            r->guardarPasosConLaReceta(QStringLiteral("Cortar y hervir"));
        }
        f.armar();
        r->b_save->click();
        v.guardado = !r->hayCambios() && !r->recetaNueva();
        v.conservaTrabajo = r->isVisible() && r->hayCambios() && r->recetaNueva() == nueva &&
                            r->rnom->text() == QStringLiteral("sopa de tomate") &&
                            r->cin->text() == (nueva ? QStringLiteral("2") : QStringLiteral("3"));
    });
    if (nueva) {
        f_rlst->b_new->click();
    } else {
        f_rlst->qlista->locate(QStringLiteral("id_rec"), 1);
        f_rlst->b_open->click();
    }
    f.soltar();
    v.lista = columna(*f_rlst->qlista, QStringLiteral("rnom"));
    v.cuenta = f_rlst->rcan->text();
    return v;
}

Vista eliminarReceta(Entorno& e, const Disparo& f)
{
    f_rlst->qlista->locate(QStringLiteral("id_rec"), 1);
    e.dialogos.respuestas << true;
    f.armar();
    f_rlst->b_del->click();
    f.soltar();
    Vista v;
    v.lista = columna(*f_rlst->qlista, QStringLiteral("rnom"));
    v.cuenta = f_rlst->rcan->text();
    v.guardado = !v.lista.contains(QStringLiteral("GUISO"));
    v.conservaTrabajo = true; // nothing typed to keep
    return v;
}

// An ingredient added to the recipe being edited: the work table, the count and the totals.
Vista ingredienteNuevo(Entorno& e, const Disparo& f)
{
    Tf_rec* r = f_rec;
    agregarIngrediente(r, QStringLiteral("ARROZ"), 100);
    r->lst_ing->setTexto(QStringLiteral("TOMATE"));
    r->lst_ingEditingDone();
    r->can->setValue(50);
    f.armar();
    r->b_add->click();
    f.soltar();
    const int filas = e.contar(QStringLiteral("rtemp"));
    Vista v;
    v.guardado = filas == 2 && r->cin->text() == QStringLiteral("2") && r->tca->value() == 360 &&
                 r->qlista->recordCount() == 2;
    // The chosen food stays chosen, so adding it again is one click.
    v.conservaTrabajo = filas == 1 && r->cin->text() == QStringLiteral("1") &&
                        r->tca->value() == 350 && r->qlista->recordCount() == 1 &&
                        r->lst_ing->currentText() == QStringLiteral("TOMATE");
    return v;
}

// An item added to, or a cell emptied in, the planner's week: what it shows is what its work
// table holds, which is what a save stores.
Vista cambiarSemana(Entorno& e, const Disparo& f, bool agregar)
{
    Tf_diet* d = f_diet;
    if (agregar) {
        d->semana->setCurrentIndex(1);
        d->comidas->setCurrentIndex(2);
        d->lst_rec->setTexto(QStringLiteral("GUISO"));
        d->lst_recEditingDone();
    } else {
        d->dieta->setCurrentIndex(d->dieta->indice(1, 1));
    }
    f.armar();
    (agregar ? d->b_add : d->b_del)->click();
    f.soltar();
    const double lunes = d->totalDia(1)->value();
    const double martes = d->totalDia(2)->value();
    Vista v;
    if (agregar) {
        // GUISO adds what its ingredients give now, 50 g of rice and 100 g of chicken: 375.
        v.guardado = semanaCoherente(e, d, 3) && lunes == 450 && martes == 900 + 375;
        v.conservaTrabajo = semanaCoherente(e, d, 2) && lunes == 450 && martes == 900 &&
                            d->lst_rec->currentText() == QStringLiteral("GUISO");
    } else {
        v.guardado = semanaCoherente(e, d, 1) && lunes == 0 && martes == 900;
        v.conservaTrabajo = semanaCoherente(e, d, 2) && lunes == 450 && martes == 900;
    }
    return v;
}

Vista guardarDietaNueva(Entorno& e, const Disparo& f)
{
    Tf_diet* d = f_diet;
    d->dnom->setText(QStringLiteral("semana dos"));
    agregarItem(d, 1, 1, QStringLiteral("GUISO"));
    agregarItem(d, 2, 3, QStringLiteral("GUISO"));
    f.armar();
    d->b_save->click();
    f.soltar();
    Vista v;
    v.guardado = !d->isVisible() && !d->hayCambios();
    v.conservaTrabajo =
        d->isVisible() && d->hayCambios() && semanaCoherente(e, d, 2) && d->modo() == Modo::Nueva;
    return v;
}

Vista guardarDietaExistente(Entorno& e, const Disparo& f)
{
    Vista v;
    QPointer<Tf_diet> planificador;
    alMostrar<Tf_diet>(e, [&](Tf_diet* d) {
        planificador = d;
        d->dnom->setText(QStringLiteral("semana larga"));
        agregarItem(d, 3, 5, QStringLiteral("GUISO"));
        f.armar();
        d->b_save->click();
        v.guardado = !d->hayCambios();
        v.conservaTrabajo = d->isVisible() && d->hayCambios();
    });
    f_dlst->b_load->click();
    f.soltar();
    v.conservaTrabajo = v.conservaTrabajo && planificador && semanaCoherente(e, planificador, 3);
    v.lista = columna(*f_dlst->qlista, QStringLiteral("dnom"));
    v.cuenta = f_dlst->dcan->text();
    return v;
}

Vista eliminarDieta(Entorno& e, const Disparo& f)
{
    e.dialogos.respuestas << true;
    f.armar();
    f_dlst->b_del->click();
    f.soltar();
    Vista v;
    v.lista = columna(*f_dlst->qlista, QStringLiteral("dnom"));
    v.cuenta = f_dlst->dcan->text();
    v.guardado = v.lista.isEmpty();
    v.conservaTrabajo = true;
    return v;
}

Vista vaciarTablas(Entorno& e, const Disparo& f)
{
    f_sis->ck_rec->setChecked(true);
    f_sis->ck_die->setChecked(true);
    e.dialogos.respuestas << true;
    f.armar();
    f_sis->b_vt->click();
    f.soltar();
    Vista v;
    v.guardado = f_sis->vtok->text() == QStringLiteral("OK");
    v.conservaTrabajo = true;
    return v;
}

Vista restaurarCopia(Entorno& e, const Disparo& f)
{
    e.dialogos.archivos << archivoCopia();
    // Yes to the restore, and yes to trying again when reconnecting fails once.
    e.dialogos.respuestas << true << true;
    f.armar();
    f_sis->b_re->click();
    f.soltar();
    Vista v;
    v.guardado = e.dialogos.ultimo().startsWith(QStringLiteral("OK! Restauracion Finalizada!"));
    v.conservaTrabajo = true;
    return v;
}

const QList<Operacion>& operaciones()
{
    static const QList<Operacion> lista = {
        {"alimento nuevo",
         [](Entorno& e) {
             datos(e);
             f_lst = mostrada(new Tf_lst(f_main));
         },
         [](Entorno& e, const Disparo& a) { return guardarAlimento(e, a, true); },
         QStringLiteral("SELECT anom FROM alimentos"),
         QStringLiteral("Nuevo Alimento guardado correctamente!")},
        {"alimento modificado",
         [](Entorno& e) {
             datos(e);
             f_lst = mostrada(new Tf_lst(f_main));
         },
         [](Entorno& e, const Disparo& a) { return guardarAlimento(e, a, false); },
         QStringLiteral("SELECT anom FROM alimentos"),
         QStringLiteral("El Alimento fue Modificado correctamente!")},
        {"marca nueva",
         [](Entorno& e) {
             datos(e);
             f_alim = new Tf_alim(f_main);
             f_alim->abrirNuevo();
             mostrada(f_alim.data());
         },
         agregarMarca, QStringLiteral("SELECT mnom FROM marcas"), QString()},
        {"receta nueva",
         [](Entorno& e) {
             datos(e);
             f_rlst = mostrada(new Tf_rlst(f_main));
         },
         [](Entorno& e, const Disparo& a) { return guardarReceta(e, a, true); },
         QStringLiteral("SELECT rnom FROM recetas"), QStringLiteral("Receta:\r\"SOPA DE TOMATE\"")},
        {"receta modificada",
         [](Entorno& e) {
             datos(e);
             f_rlst = mostrada(new Tf_rlst(f_main));
         },
         [](Entorno& e, const Disparo& a) { return guardarReceta(e, a, false); },
         QStringLiteral("SELECT rnom FROM recetas"), QStringLiteral("Receta:\r\"SOPA DE TOMATE\"")},
        {"ingrediente agregado",
         [](Entorno& e) {
             datos(e);
             f_rec = new Tf_rec(f_main);
             f_rec->abrirNueva();
             mostrada(f_rec.data());
         },
         ingredienteNuevo, QString(), QString()},
        {"receta eliminada",
         [](Entorno& e) {
             datos(e);
             f_rlst = mostrada(new Tf_rlst(f_main));
         },
         eliminarReceta, QStringLiteral("SELECT rnom FROM recetas"), QString()},
        {"item agregado a la semana",
         [](Entorno& e) {
             datos(e);
             f_diet = new Tf_diet(f_main);
             f_diet->abrirGuardada(1, QStringLiteral("SEMANA"));
             mostrada(f_diet.data());
         },
         [](Entorno& e, const Disparo& a) { return cambiarSemana(e, a, true); }, QString(),
         QString()},
        {"item quitado de la semana",
         [](Entorno& e) {
             datos(e);
             f_diet = new Tf_diet(f_main);
             f_diet->abrirGuardada(1, QStringLiteral("SEMANA"));
             mostrada(f_diet.data());
         },
         [](Entorno& e, const Disparo& a) { return cambiarSemana(e, a, false); }, QString(),
         QStringLiteral("OK, comida eliminada de la dieta.")},
        {"dieta nueva",
         [](Entorno& e) {
             datos(e);
             f_diet = new Tf_diet(f_main);
             f_diet->abrirNueva();
             mostrada(f_diet.data());
         },
         guardarDietaNueva, QString(), QStringLiteral("Dieta Guardada Correctamente!")},
        {"dieta modificada",
         [](Entorno& e) {
             datos(e);
             f_dlst = mostrada(new Tf_dlst(f_main));
         },
         guardarDietaExistente, QStringLiteral("SELECT dnom FROM dietas"),
         QStringLiteral("Dieta Modificada Correctamente!")},
        {"dieta eliminada",
         [](Entorno& e) {
             datos(e);
             f_dlst = mostrada(new Tf_dlst(f_main));
         },
         eliminarDieta, QStringLiteral("SELECT dnom FROM dietas"), QString()},
        {"vaciado de tablas",
         [](Entorno& e) {
             datos(e);
             f_sis = new Tf_sis(f_main);
         },
         vaciarTablas, QString(), QString()},
        {"restauración",
         [](Entorno& e) {
             datos(e);
             f_sis = new Tf_sis(f_main);
             f_sis->b_bkClick();
             QCOMPARE(e.dialogos.mensajes.size(), 1);
             QVERIFY(QFileInfo::exists(archivoCopia()));
             // What the copy will bring back: the recipes and diets emptied since.
             for (const char* t : {"rec_pasos", "rec_detalle", "recetas", "die_detalle", "dietas"})
                 e.ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(t));
             e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom) VALUES('POSTERIOR')"));
             e.dialogos.limpiar();
         },
         restaurarCopia, QString(), QStringLiteral("OK! Restauracion Finalizada!")},
    };
    return lista;
}

// Disarms whatever a test armed, also when a check ends it early.
struct Desarme {
    ~Desarme() { db::pruebas::desarmar(); }
};

// The general error report, or a message or question that warns.
bool huboError(const DialogosGuion& d)
{
    const auto avisa = [](const DialogosGuion::Mensaje& m) {
        return m.icono == ui::Icono::Error || m.icono == ui::Icono::Aviso;
    };
    return !d.errores.isEmpty() || std::any_of(d.mensajes.begin(), d.mensajes.end(), avisa) ||
           std::any_of(d.preguntas.begin(), d.preguntas.end(), avisa);
}

bool anunciaExito(const DialogosGuion& d, const QString& exito)
{
    return !exito.isEmpty() &&
           std::any_of(d.mensajes.begin(), d.mensajes.end(),
                       [&](const DialogosGuion::Mensaje& m) { return m.texto.startsWith(exito); });
}

QStringList ordenadas(Entorno& e, const QString& sql)
{
    QStringList out;
    for (const QVariantList& f : e.filas(sql))
        out << f[0].toString();
    out.sort();
    return out;
}

} // namespace

class TestFallos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void todoONada_data();
    void todoONada();
};

void TestFallos::initTestCase()
{
    // Each case builds hundreds of program folders, and every one syncs its database to disk
    // several times: in memory the syncs cost nothing and the faults are the same.
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        qputenv("TMPDIR", "/dev/shm");
}

void TestFallos::todoONada_data()
{
    QTest::addColumn<int>("operacion");
    QTest::addColumn<bool>("escrituras");
    for (int i = 0; i < operaciones().size(); ++i) {
        const char* nombre = operaciones()[i].nombre;
        QTest::addRow("%s, cada sentencia", nombre) << i << false;
        QTest::addRow("%s, cada escritura", nombre) << i << true;
    }
}

void TestFallos::todoONada()
{
    QFETCH(int, operacion);
    QFETCH(bool, escrituras);
    const Operacion& op = operaciones()[operacion];
    const Desarme desarme;
    const auto contados = [&] {
        return escrituras ? db::pruebas::escriturasContadas() : db::pruebas::sentenciasContadas();
    };

    // The run without failures: the database before and after the whole change, and how many
    // statements or writes the change takes, from the click on.
    QStringList antes;
    QStringList despues;
    int total = 0;
    {
        Entorno e;
        op.preparar(e);
        total = -1;
        const Vista v = op.actuar(e, {[&] {
                                          antes = Archivo().volcado();
                                          db::pruebas::reiniciarCuentas();
                                      },
                                      [&] { total = contados(); }});
        despues = Archivo().volcado();
        QVERIFY(v.guardado);
        QCOMPARE(e.dialogos.errores, QStringList());
        QVERIFY(despues != antes);
        QVERIFY(op.exito.isEmpty() || anunciaExito(e.dialogos, op.exito));
        if (!op.sqlLista.isEmpty()) {
            QCOMPARE(v.lista, ordenadas(e, op.sqlLista));
            QCOMPARE(v.cuenta, QString::number(v.lista.size()));
        }
    }
    QVERIFY(total > 0);

    for (int n = 1; n <= total; ++n) {
        const QString donde =
            QStringLiteral("%1 %2 de %3")
                .arg(escrituras ? QStringLiteral("escritura") : QStringLiteral("sentencia"))
                .arg(n)
                .arg(total);
        Entorno e;
        op.preparar(e);
        QStringList previo;
        int hechos = -1;
        const Vista v = op.actuar(e, {[&] {
                                          previo = Archivo().volcado();
                                          db::pruebas::reiniciarCuentas();
                                          if (escrituras)
                                              db::pruebas::fallarEscritura(n, SQLITE_FULL);
                                          else
                                              db::pruebas::fallarSentencia(n, SQLITE_IOERR);
                                      },
                                      [&] {
                                          hechos = contados();
                                          db::pruebas::desarmar();
                                      }});
        QVERIFY2(hechos >= n, qPrintable(donde + QStringLiteral(": no llegó a fallar")));
        QCOMPARE(previo, antes);

        const Archivo archivo;
        QCOMPARE(archivo.integridad(), QStringLiteral("ok"));
        const QStringList ahora = archivo.volcado();
        const bool cambio = ahora == despues;
        QVERIFY2(cambio || ahora == antes, qPrintable(donde + QStringLiteral(": cambio a medias")));
        // The program's connection works and no transaction was left open.
        QVERIFY2(sqlite3_get_autocommit(f_main->conex->handle()), qPrintable(donde));
        QCOMPARE(e.valor(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toInt(),
                 ahora.filter(QRegularExpression(QStringLiteral("^(table|index|trigger|view) ")))
                     .size());

        QVERIFY2(huboError(e.dialogos), qPrintable(donde + QStringLiteral(": nadie lo dijo")));
        QVERIFY2(v.guardado == cambio,
                 qPrintable(donde + QStringLiteral(": la ventana dice %1")
                                        .arg(v.guardado ? "guardado" : "sin guardar")));
        if (!cambio) {
            QVERIFY2(v.conservaTrabajo, qPrintable(donde + QStringLiteral(": trabajo perdido")));
            QVERIFY2(!anunciaExito(e.dialogos, op.exito),
                     qPrintable(donde + QStringLiteral(": anuncia éxito")));
        }
        if (!op.sqlLista.isEmpty()) {
            // A list whose own reading failed shows no rows at all, never some of them or
            // those of before; otherwise it shows the rows the table holds.
            const QStringList filas = ordenadas(e, op.sqlLista);
            QVERIFY2(v.lista == filas || v.lista.isEmpty(),
                     qPrintable(donde + QStringLiteral(": la lista muestra ") + v.lista.join(',')));
            QVERIFY2(v.cuenta == QString::number(v.lista.size()),
                     qPrintable(donde + QStringLiteral(": la cuenta dice ") + v.cuenta));
        }
    }
}

QTEST_MAIN(TestFallos)
#include "test_fallos.moc"
