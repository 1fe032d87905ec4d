// The recipe store with 100,000 foods in the catalogue and a recipe of 255 ingredients (A), beside
// the same statements run through SQLite's C API, each operation in one transaction (B): saving
// the new recipe (row, ingredients from the work table, steps), updating it with its ingredients
// rewritten, and loading it into the work table with its values scaled. Then the editor itself, as
// the recipe list opens it, beside the same controls built as plain Qt widgets over the recipe
// loaded by raw SQLite, with the rows in view, the count and the totals read; and a letter typed
// in its ingredient lookup, beside the search's statement.
#include "comparar.h"
#include "fixture.h"
#include "sqlite_directo.h"
#include "ventana_plana.h"

#include "app/main.h"
#include "base/formato.h"
#include "database/query.h"
#include "recipes/almacen_recetas.h"
#include "recipes/receta.h"
#include "widgets/rejilla.h"
#include "widgets/sesion.h"

#include <QApplication>
#include <QCompleter>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QTest>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

namespace
{

constexpr int kAlimentos = 100000;
constexpr int kIngredientes = 255;
constexpr int kPares = 15;

// One statement through the C API, finalised when it goes.
class Sentencia
{
public:
    Sentencia(sqlite3* db, const char* sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Sentencia() { sqlite3_finalize(m_st); }
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    sqlite3_stmt* operator*() const { return m_st; }
    bool fila()
    {
        const int rc = sqlite3_step(m_st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        return rc == SQLITE_ROW;
    }
    void ejecutar()
    {
        while (fila()) {
        }
        sqlite3_reset(m_st);
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
};

void exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void bindTexto(sqlite3_stmt* st, int i, const char* texto)
{
    sqlite3_bind_text(st, i, texto, -1, SQLITE_STATIC);
}

// The work table of a recipe holding the first 255 foods, as the editor leaves it.
void llenarTabla()
{
    db::Transaccion t(ui::conex());
    db::Query q(ui::conex());
    q.setSQL("DELETE FROM rtemp");
    q.execSQL();
    q.setSQL(
        "INSERT INTO rtemp(nro,id_al,anom,grs,ene,cal,ch,azu,pro,col,gto,gsa,gmo,gpo,fib,"
        "sod,pot) SELECT id_al, id_al, anom, 150, ene*1.5, cal*1.5, ch*1.5, azu*1.5, pro*1.5, "
        "col*1.5, gto*1.5, gsa*1.5, gmo*1.5, gpo*1.5, fib*1.5, sod*1.5, pot*1.5 FROM alimentos "
        "WHERE id_al<=:N");
    q.paramInteger("N", kIngredientes);
    q.execSQL();
    t.commit();
}

qint32 guardarCrudo(sqlite3* db)
{
    exec(db, "BEGIN");
    Sentencia fila(db, "INSERT INTO recetas(rnom,nota,tcals,foto) VALUES(?1,?2,?3,?4)");
    bindTexto(*fila, 1, "RECETA GRANDE");
    bindTexto(*fila, 2, "");
    sqlite3_bind_double(*fila, 3, 1234.5);
    bindTexto(*fila, 4, "sin_foto_rec.jpg");
    fila.ejecutar();
    Sentencia ultimo(db, "SELECT MAX(id_rec) FROM recetas");
    ultimo.fila();
    const qint32 id = sqlite3_column_int(*ultimo, 0);
    Sentencia detalle(db, "INSERT INTO rec_detalle(id_rec,id_al,ord,can) "
                          "SELECT ?1, id_al, nro, grs FROM rtemp ORDER BY nro");
    sqlite3_bind_int(*detalle, 1, id);
    detalle.ejecutar();
    Sentencia borrar(db, "DELETE FROM rec_pasos WHERE id_rec=?1");
    sqlite3_bind_int(*borrar, 1, id);
    borrar.ejecutar();
    Sentencia pasos(db, "INSERT INTO rec_pasos(id_rec,pasos) VALUES(?1,?2)");
    sqlite3_bind_int(*pasos, 1, id);
    bindTexto(*pasos, 2, "Hervir");
    pasos.ejecutar();
    exec(db, "COMMIT");
    return id;
}

void actualizarCrudo(sqlite3* db, qint32 id)
{
    exec(db, "BEGIN");
    Sentencia fila(db, "UPDATE recetas SET rnom=?1,nota=?2,tcals=?3,foto=?4 WHERE id_rec=?5");
    bindTexto(*fila, 1, "RECETA GRANDE");
    bindTexto(*fila, 2, "");
    sqlite3_bind_double(*fila, 3, 1234.5);
    bindTexto(*fila, 4, "sin_foto_rec.jpg");
    sqlite3_bind_int(*fila, 5, id);
    fila.ejecutar();
    Sentencia borrar(db, "DELETE FROM rec_detalle WHERE id_rec=?1");
    sqlite3_bind_int(*borrar, 1, id);
    borrar.ejecutar();
    Sentencia detalle(db, "INSERT INTO rec_detalle(id_rec,id_al,ord,can) "
                          "SELECT ?1, id_al, nro, grs FROM rtemp ORDER BY nro");
    sqlite3_bind_int(*detalle, 1, id);
    detalle.ejecutar();
    exec(db, "COMMIT");
}

// The recipe's row and steps read, its ingredients read with their scaled values, the work table
// emptied and written again row by row: what the store does, with one prepared insert.
void cargarCrudo(sqlite3* db, qint32 id)
{
    exec(db, "BEGIN");
    Sentencia fila(db, "SELECT rnom, nota, tcals, foto FROM recetas WHERE id_rec=?1");
    sqlite3_bind_int(*fila, 1, id);
    fila.fila();
    Sentencia pasos(db, "SELECT pasos FROM rec_pasos WHERE id_rec=?1");
    sqlite3_bind_int(*pasos, 1, id);
    pasos.fila();
    Sentencia leidos(
        db, "SELECT d.id_al,a.anom,d.can,(d.can*a.ene/a.grs),(d.can*a.cal/a.grs),"
            "(d.can*a.ch/a.grs),(d.can*a.azu/a.grs),(d.can*a.pro/a.grs),(d.can*a.col/a.grs),"
            "(d.can*a.gto/a.grs),(d.can*a.gsa/a.grs),(d.can*a.gmo/a.grs),(d.can*a.gpo/a.grs),"
            "(d.can*a.fib/a.grs),(d.can*a.sod/a.grs),(d.can*a.pot/a.grs) FROM rec_detalle AS d "
            "INNER JOIN alimentos AS a ON a.id_al=d.id_al WHERE d.id_rec=?1 ORDER BY d.ord");
    sqlite3_bind_int(*leidos, 1, id);
    exec(db, "DELETE FROM rtemp");
    Sentencia insertar(db, "INSERT INTO rtemp(nro,id_al,anom,grs,ene,cal,ch,azu,pro,col,gto,gsa,"
                           "gmo,gpo,fib,sod,pot) VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,"
                           "?13,?14,?15,?16,?17)");
    int nro = 0;
    while (leidos.fila()) {
        sqlite3_bind_int(*insertar, 1, ++nro);
        sqlite3_bind_int(*insertar, 2, sqlite3_column_int(*leidos, 0));
        sqlite3_bind_text(*insertar, 3,
                          reinterpret_cast<const char*>(sqlite3_column_text(*leidos, 1)), -1,
                          SQLITE_TRANSIENT);
        sqlite3_bind_double(*insertar, 4, sqlite3_column_double(*leidos, 2));
        sqlite3_bind_int64(*insertar, 5, fmt::roundToInt(sqlite3_column_double(*leidos, 3)));
        for (int c = 4; c < 16; ++c)
            sqlite3_bind_double(*insertar, c + 2, sqlite3_column_double(*leidos, c));
        insertar.ejecutar();
    }
    exec(db, "COMMIT");
}

} // namespace

// A failure ends the benchmark with its message, as the run is then worth nothing.
int main(int argc, char** argv) // NOLINT(bugprone-exception-escape)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Entorno e;
    e.catalogoGrande(kAlimentos);
    bench::informarCarga();
    sqlite3* db = ui::conex().handle();
    AlmacenRecetas almacen(ui::conex());
    llenarTabla();
    const Receta receta{0, "receta grande", "", 1234.5, "sin_foto_rec.jpg"};

    qint32 idA = 0, idB = 0;
    // Wall time includes waiting for the disk and for the processor on a shared machine; the
    // processor time of this process shows what the store itself costs.
    for (const auto& [reloj, nombre] :
         {std::pair{bench::Reloj::Pared, "pared"}, std::pair{bench::Reloj::Cpu, "cpu"}}) {
        const QString sufijo = QStringLiteral(" (%1)").arg(QString::fromLatin1(nombre));
        bench::informar(
            QStringLiteral("guardar una receta nueva de %1 ingredientes").arg(kIngredientes) +
                sufijo,
            bench::comparar([&] { idA = almacen.guardarNueva(receta, QStringLiteral("Hervir")); },
                            [&] { idB = guardarCrudo(db); }, kPares, reloj));
        bench::informar(
            QStringLiteral("actualizarla con sus ingredientes reescritos") + sufijo,
            bench::comparar(
                [&] {
                    almacen.actualizar({idA, receta.nombre, "", 1234.5, receta.foto}, true);
                },
                [&] { actualizarCrudo(db, idB); }, kPares, reloj));
        bench::informar(QStringLiteral("cargarla en la tabla de trabajo") + sufijo,
                        bench::comparar([&] { almacen.cargar(idA); }, [&] { cargarCrudo(db, idB); },
                                        kPares, reloj));
    }

    // The editor as the recipe list opens it: the recipe loaded into the work table, the window
    // built and shown with its ingredients, and painted once. Beside it, what the window shows,
    // by the shortest path: the recipe loaded by raw SQLite (as above), its controls built as
    // plain Qt widgets with the same texts and its picture read from the same file, the grid's
    // rows in view, the count and the totals read from the work table, and the window painted.
    // Neither side reads the catalogue: the lookup reads it when first used.
    ui::foto().dir_fotos = ui::sesion().carpetaFotos();
    ui::foto().arch_foto = receta.foto;
    volatile qint64 sumidero = 0;
    const auto abrirEditor = [&] {
        const RecetaCargada carga = almacen.cargar(idA);
        auto* editor = new Tf_rec(f_main);
        editor->abrirGuardada(carga);
        editor->show();
        editor->activar();
        QApplication::processEvents();
        editor->close();
        delete editor;
    };
    QVector<Columna> columnas;
    const auto plano = [&] {
        auto* editor = new Tf_rec(f_main);
        editor->abrirGuardada(almacen.cargar(idA));
        editor->show();
        editor->activar();
        QApplication::processEvents();
        columnas = editor->ilista->modelo()->columnas();
        const auto llenar = [&](QTableWidget& tabla, int enVista) {
            Sentencia cuenta(db, "SELECT COUNT(*) FROM rtemp");
            cuenta.fila();
            tabla.setRowCount(sqlite3_column_int(*cuenta, 0));
            Sentencia filas(db, "SELECT * FROM rtemp ORDER BY nro ASC LIMIT ?1");
            sqlite3_bind_int(*filas, 1, enVista);
            for (int f = 0; filas.fila(); ++f) {
                for (int c = 0; c < columnas.size(); ++c) {
                    int col = 0;
                    const QByteArray campo = columnas[c].campo.toUtf8();
                    while (col < sqlite3_column_count(*filas) &&
                           campo != sqlite3_column_name(*filas, col))
                        ++col;
                    QVariant v;
                    switch (sqlite3_column_type(*filas, col)) {
                    case SQLITE_INTEGER:
                        v = sqlite3_column_int64(*filas, col);
                        break;
                    case SQLITE_FLOAT:
                        v = sqlite3_column_double(*filas, col) * columnas[c].escala;
                        break;
                    case SQLITE_NULL:
                        break;
                    default:
                        v = QString::fromUtf8(
                            reinterpret_cast<const char*>(sqlite3_column_text(*filas, col)));
                    }
                    tabla.setItem(f, c, new QTableWidgetItem(textoCelda(v, columnas[c].formato)));
                }
            }
        };
        const QString foto = ui::foto().ruta();
        bench::VentanaPlana plana(*editor, llenar, [foto](QSize tam) {
            return QPixmap::fromImage(
                QImage(foto).scaled(tam, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        });
        editor->close();
        delete editor;
        return plana;
    }();
    std::printf("controles del editor: %d\n", plano.controles());
    const auto abrirCrudo = [&] {
        cargarCrudo(db, idB);
        Sentencia totales(db, "SELECT SUM(cal),SUM(ch),SUM(azu),SUM(pro),SUM(gto),SUM(gsa),"
                              "SUM(gmo),SUM(gpo),SUM(col),SUM(fib),SUM(sod),SUM(pot) FROM rtemp");
        sumidero = sumidero + bench::leerTodo(*totales);
        plano.abrir(true);
    };
    for (const auto& [reloj, nombre] :
         {std::pair{bench::Reloj::Pared, "pared"}, std::pair{bench::Reloj::Cpu, "cpu"}})
        bench::informar(QStringLiteral("abrir el editor con la receta, ventana pintada (%1)")
                            .arg(QString::fromLatin1(nombre)),
                        bench::comparar(abrirEditor, abrirCrudo, kPares, reloj));

    // One letter typed in the ingredient lookup, suggesting the whole catalogue: the search run,
    // its suggestions listed and the editor painted. Beside it, what that shows by the shortest
    // path: the search's statement with the same text stepped to its end (the list's scroll bar
    // shows how many it found), the names of the suggestions in view read and drawn with QPainter
    // into an image the list's size.
    {
        auto* editor = new Tf_rec(f_main);
        editor->show();
        editor->activar();
        editor->lst_ing->setFocus();
        QApplication::processEvents();
        QLineEdit* caja = editor->lst_ing->lineEdit();
        const QString letras = QStringLiteral("alimento");
        int a = 0;
        const auto tecla = [&] {
            caja->clear();
            QTest::keyClick(caja, letras.at(a++ % letras.size()).toLatin1());
            QApplication::processEvents();
        };
        tecla();
        const db::Query& sugeridos = *editor->lst_ing->sugeridos();
        std::printf("sugerencias de una letra: %d\n", sugeridos.recordCount());
        Sentencia busqueda(db, sugeridos.sql().toUtf8().constData());
        const auto* lista = qobject_cast<QListView*>(editor->lst_ing->completer()->popup());
        const QSize tam = lista->viewport()->size();
        const int alto = lista->sizeHintForRow(0);
        const int nombre = sugeridos.fieldIndex(QStringLiteral("anom"));
        int b = 0;
        const auto crudo = [&] {
            const QByteArray letra(1, letras.at(b++ % letras.size()).toLatin1());
            sqlite3_bind_text(*busqueda, sqlite3_bind_parameter_index(*busqueda, ":PAL"),
                              letra.constData(), -1, SQLITE_TRANSIENT);
            QImage imagen(tam, QImage::Format_ARGB32_Premultiplied);
            imagen.fill(Qt::white);
            QPainter p(&imagen);
            p.setFont(lista->font());
            int filas = 0;
            for (; busqueda.fila(); ++filas)
                if (filas < CajaBusqueda::kFilasVisibles)
                    p.drawText(QRect(0, filas * alto, tam.width(), alto), Qt::AlignVCenter,
                               QString::fromUtf8(reinterpret_cast<const char*>(
                                   sqlite3_column_text(*busqueda, nombre))));
            sqlite3_reset(*busqueda);
            sumidero = sumidero + filas;
        };
        for (const auto& [reloj, nombreReloj] :
             {std::pair{bench::Reloj::Pared, "pared"}, std::pair{bench::Reloj::Cpu, "cpu"}})
            bench::informar(QStringLiteral("una letra en la búsqueda de ingredientes (%1)")
                                .arg(QString::fromLatin1(nombreReloj)),
                            bench::comparar(tecla, crudo, kPares, reloj));
        editor->close();
        delete editor;
    }

    // Both sides wrote the same rows.
    const auto detalle = [&](qint32 id) {
        return e.filas(QStringLiteral("SELECT id_al, ord, can FROM rec_detalle WHERE id_rec=%1 "
                                      "ORDER BY ord")
                           .arg(id));
    };
    const bool iguales = detalle(idA) == detalle(idB) && detalle(idA).size() == kIngredientes &&
                         e.contar("rtemp") == kIngredientes;
    std::printf("filas de la receta A y B iguales: %s\n", iguales ? "sí" : "NO");
    return iguales ? 0 : 1;
}
