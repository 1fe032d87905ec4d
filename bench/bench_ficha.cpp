// A patient's record with 500 measurements (A): opened as the patient list opens it, on its
// measurements page, the table and the chart of weight and BMI painted. Beside it (B), what the
// window shows by the shortest path: the record's row and its measurements stepped with SQLite's
// C API, the same controls as plain Qt widgets with the same texts (the measurements' table
// items included), and the chart's two lines of 500 points, its grid and its labels drawn with
// QPainter alone into an image of the chart's size.
#include "comparar.h"
#include "fixture.h"
#include "ventana_plana.h"

#include "app/main.h"
#include "patients/almacen_pacientes.h"
#include "patients/ficha_pac.h"
#include "widgets/sesion.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

namespace
{

constexpr int kMediciones = 500;
constexpr int kPares = 15;
constexpr int kPaginaMediciones = 2;

qint32 pacienteConMediciones(AlmacenPacientes& almacen)
{
    Paciente p;
    p.nombre = QStringLiteral("Paciente de prueba");
    p.nacimiento = QDate(1970, 1, 1);
    p.tallaCm = 170;
    const qint32 id = almacen.insertar(p, QDate(2024, 3, 5));
    for (int i = 0; i < kMediciones; ++i) {
        Medicion m;
        m.fecha = QDate(2010, 1, 1).addDays(qint64(i) * 7);
        m.pesoKg = 80 + 6 * std::sin(i / 20.0);
        m.cinturaCm = i % 3 ? kSinDato : 90 + i % 7;
        almacen.agregarMedicion(id, m);
    }
    return id;
}

// The measurements and the record read by raw SQLite, as the chart needs them: the days since
// the first and the weights.
struct Serie {
    std::vector<double> dias;
    std::vector<double> pesos;
    double talla = 0;
};

Serie leerCrudo(sqlite3* db, qint32 id)
{
    Serie s;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * FROM pacientes WHERE id_pac=?", -1, &st, nullptr))
        throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_bind_int(st, 1, id);
    while (sqlite3_step(st) == SQLITE_ROW)
        s.talla = sqlite3_column_double(st, 4);
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(db,
                           "SELECT julianday(fec),peso,cintura,grasa FROM pac_mediciones "
                           "WHERE id_pac=? ORDER BY fec,id_pm",
                           -1, &st, nullptr))
        throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_bind_int(st, 1, id);
    while (sqlite3_step(st) == SQLITE_ROW) {
        s.dias.push_back(sqlite3_column_double(st, 0));
        s.pesos.push_back(sqlite3_column_double(st, 1));
    }
    sqlite3_finalize(st);
    return s;
}

// The chart's picture by QPainter alone: frame, five grid lines with their labels on both
// sides, eight date labels, two lines of every point.
void dibujarCrudo(const Serie& s, QSize tam, const QFont& fuente)
{
    QImage imagen(tam, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(fuente);
    const QRectF area = QRectF(QPointF(0, 0), QSizeF(tam)).adjusted(40, 20, -40, -25);
    p.drawRect(area);
    for (int i = 0; i < 5; ++i) {
        const double y = area.top() + area.height() * i / 4;
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.drawText(QPointF(2, y), QString::number(80 + i));
        p.drawText(QPointF(area.right() + 2, y), QString::number(25 + i));
    }
    for (int i = 0; i < 8; ++i)
        p.drawText(QPointF(area.left() + area.width() * i / 8, area.bottom() + 15),
                   QStringLiteral("01/01/10"));
    const double d0 = s.dias.front();
    const double rango = s.dias.back() - d0;
    QPolygonF peso, imc;
    const double m = s.talla / 100;
    for (size_t i = 0; i < s.dias.size(); ++i) {
        const double x = area.left() + area.width() * (s.dias[i] - d0) / rango;
        peso << QPointF(x, area.bottom() - area.height() * (s.pesos[i] - 70) / 20);
        imc << QPointF(x, area.bottom() - area.height() * (s.pesos[i] / (m * m) - 20) / 10);
    }
    p.drawPolyline(peso);
    p.drawPolyline(imc);
}

} // namespace

int main(int argc, char** argv) // NOLINT(bugprone-exception-escape)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Entorno e;
    bench::informarCarga();
    AlmacenPacientes almacen(ui::conex());
    const qint32 id = pacienteConMediciones(almacen);
    sqlite3* db = ui::conex().handle();

    const auto abrir = [&] {
        auto* ficha = new Tf_pac(f_main);
        ficha->abrirGuardado(id);
        ficha->pestanas->setCurrentIndex(kPaginaMediciones);
        ficha->show();
        ficha->activar();
        QApplication::processEvents();
        ficha->close();
        delete ficha;
    };
    // The plain window is taken down from the record as it shows its measurements.
    QSize tamGrafico;
    QFont fuente;
    const bench::VentanaPlana plana = [&] {
        auto* ficha = new Tf_pac(f_main);
        ficha->abrirGuardado(id);
        ficha->pestanas->setCurrentIndex(kPaginaMediciones);
        ficha->show();
        ficha->activar();
        QApplication::processEvents();
        if (ficha->mediciones().size() != kMediciones)
            throw std::runtime_error("la ficha no muestra sus mediciones");
        tamGrafico = ficha->grafico->size();
        fuente = ficha->grafico->font();
        bench::VentanaPlana v(*ficha);
        ficha->close();
        delete ficha;
        return v;
    }();
    std::printf("controles de la ficha: %d; gráfico de %dx%d\n", plana.controles(),
                tamGrafico.width(), tamGrafico.height());
    const auto crudo = [&] {
        const Serie s = leerCrudo(db, id);
        plana.abrir(true);
        dibujarCrudo(s, tamGrafico, fuente);
    };
    bench::informar(
        QStringLiteral("abrir la ficha con %1 mediciones, gráfico pintado").arg(kMediciones),
        bench::comparar(abrir, crudo, kPares));
    return 0;
}
