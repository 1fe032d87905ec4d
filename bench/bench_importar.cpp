// Foods imported from a spreadsheet file of 10,000 rows (every nutrient, a brand, a household
// measure on every other row), as the import window does it: the file read and checked, each row
// read with the mapping its headers give, and every food stored in one transaction. Beside it,
// the yardstick: the same INSERT statements (the brands, the foods, the measures) stepped through
// SQLite's C API in one transaction with the values already in memory. A second line measures the
// store's part alone (the foods already read) against the same yardstick.
// Build in Release (scripts/bench.sh) and write the machine's load beside the figures.
#include "fixture.h"

#include "app/main.h"
#include "app/programa.h"
#include "comparar.h"
#include "intercambio/almacen_intercambio.h"

#include <QApplication>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace
{

constexpr int kFilas = 10000;
constexpr int kMarcas = 5;

void ejecutar(sqlite3* h, const char* sql)
{
    if (sqlite3_exec(h, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(h));
        std::exit(1);
    }
}

sqlite3_stmt* preparar(sqlite3* h, const QByteArray& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.constData(), sqlite3_errmsg(h));
        std::exit(1);
    }
    return st;
}

void paso(sqlite3* h, sqlite3_stmt* st)
{
    if (sqlite3_step(st) != SQLITE_DONE) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(h));
        std::exit(1);
    }
    sqlite3_reset(st);
}

double valor(int fila, int columna)
{
    return (fila * 31 + columna * 17) % 900 / 10.0;
}

// The file a national food table would be: name, brand, portion, quantity, every nutrient in
// the unit the program shows it, a household measure.
QByteArray archivo()
{
    QString t = QStringLiteral("Nombre;Marca;Porción;Cantidad de referencia (g)");
    for (Nutriente n : nutrientes::todos())
        t += QLatin1Char(';') + intercambio::Destino{intercambio::Destino::Valor, n}.titulo();
    t += QStringLiteral(";taza\r\n");
    for (int f = 0; f < kFilas; ++f) {
        t += QStringLiteral("Alimento %1 de la tabla;Marca %2;100 g;100").arg(f).arg(f % kMarcas);
        for (int c = 0; c < kNutrientes; ++c)
            t += QLatin1Char(';') + QString::number(valor(f, c), 'f', 1).replace('.', ',');
        t += f % 2 ? QStringLiteral(";\r\n") : QStringLiteral(";240\r\n");
    }
    return "\xEF\xBB\xBF" + t.toUtf8();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Entorno e;
    db::Conexion& conex = *f_main->conex;
    QTemporaryDir dir;
    const QString ruta = dir.path() + QStringLiteral("/tabla.csv");
    {
        QFile f(ruta);
        const QByteArray bytes = archivo();
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 1;
    }
    sqlite3* raw = nullptr;
    sqlite3_open_v2(app::archivoBaseDatos().toUtf8().constData(), &raw,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    bench::informarCarga();

    AlmacenIntercambio almacen(conex);
    const auto leer = [&] {
        const csv::Documento d = csv::leer(ruta);
        return intercambio::leerAlimentos(d, almacen.mapeo(d.filas.front()));
    };
    const intercambio::Lectura leidos = leer();
    if (leidos.alimentos.size() != kFilas || !leidos.rechazos.isEmpty()) {
        std::fprintf(stderr, "el archivo no se leyó entero\n");
        return 1;
    }
    const auto importar = [&] {
        almacen.importarAlimentos(leer().alimentos, intercambio::SiExiste::Duplicar);
    };
    const auto guardar = [&] {
        almacen.importarAlimentos(leidos.alimentos, intercambio::SiExiste::Duplicar);
    };

    // The yardstick's statements: every column the store writes.
    QStringList columnas = {"id_mar", "anom", "porc", "grs"};
    columnas += nutrientes::columnasAlimento(nutrientes::todos());
    columnas << "foto";
    QStringList marcas;
    for (const intercambio::AlimentoLeido& l : leidos.alimentos) {
        if (!marcas.contains(l.alimento.marca))
            marcas << l.alimento.marca;
    }
    const QByteArray sqlAlimento =
        QStringLiteral("INSERT INTO alimentos(%1) VALUES(%2)")
            .arg(columnas.join(','), QStringList(columnas.size(), QStringLiteral("?")).join(','))
            .toUtf8();
    sqlite3_stmt* alimento = preparar(raw, sqlAlimento);
    sqlite3_stmt* marca = preparar(raw, "INSERT INTO marcas(mnom) VALUES(?)");
    sqlite3_stmt* medida = preparar(raw, "INSERT INTO medidas(id_al,nom,grs) VALUES(?,?,?)");
    const auto insertar = [&] {
        ejecutar(raw, "BEGIN IMMEDIATE");
        QHash<QString, qint64> claves;
        for (const QString& m : marcas) {
            const QByteArray t = m.toUtf8();
            sqlite3_bind_text(marca, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            paso(raw, marca);
            claves.insert(m, sqlite3_last_insert_rowid(raw));
        }
        for (const intercambio::AlimentoLeido& l : leidos.alimentos) {
            const Alimento& a = l.alimento;
            const QByteArray nombre = a.nombre.toUtf8(), porcion = a.porcion.toUtf8();
            sqlite3_bind_int64(alimento, 1, claves.value(a.marca));
            sqlite3_bind_text(alimento, 2, nombre.constData(), int(nombre.size()), SQLITE_STATIC);
            sqlite3_bind_text(alimento, 3, porcion.constData(), int(porcion.size()), SQLITE_STATIC);
            sqlite3_bind_double(alimento, 4, a.grs);
            for (int n = 0; n < kNutrientes; ++n)
                sqlite3_bind_double(alimento, 5 + n, a.valores[n]);
            sqlite3_bind_text(alimento, 5 + kNutrientes, "sin_foto.jpg", -1, SQLITE_STATIC);
            paso(raw, alimento);
            const qint64 id = sqlite3_last_insert_rowid(raw);
            for (const Medida& m : l.medidas) {
                const QByteArray t = m.nombre.toUtf8();
                sqlite3_bind_int64(medida, 1, id);
                sqlite3_bind_text(medida, 2, t.constData(), int(t.size()), SQLITE_STATIC);
                sqlite3_bind_double(medida, 3, m.grs);
                paso(raw, medida);
            }
        }
        ejecutar(raw, "COMMIT");
    };
    // Every run starts from the same empty tables.
    const auto vaciar = [&] {
        ejecutar(raw, "DELETE FROM medidas; DELETE FROM alimentos; DELETE FROM marcas WHERE "
                      "id_mar<>0");
    };
    vaciar();
    bench::informar(
        QStringLiteral("importar %1 filas: archivo leído y guardado / inserciones").arg(kFilas),
        bench::comparar(importar, insertar, 10, bench::Reloj::Pared, vaciar));
    bench::informar(QStringLiteral("  solo el guardado del almacén / inserciones"),
                    bench::comparar(guardar, insertar, 10, bench::Reloj::Pared, vaciar));
    const auto soloLeer = [&] { leer(); };
    const double ms = bench::mediana(bench::comparar(soloLeer, soloLeer, 10).a);
    std::printf("  leer el archivo y sus filas: %.1f ms\n", ms);
    sqlite3_finalize(alimento);
    sqlite3_finalize(marca);
    sqlite3_finalize(medida);
    sqlite3_close(raw);
    return 0;
}
