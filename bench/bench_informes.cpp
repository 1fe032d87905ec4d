// The food list report over 10,000 foods: preparing, saving as PDF and drawing one preview page,
// side by side with writing the same texts to a PDF with QPainter alone.
#include "fixture.h"

#include "app/main.h"
#include "database/query.h"
#include "reports/informe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

namespace
{

constexpr int kAlimentos = 10000;

double segundos(QElapsedTimer& t)
{
    const double s = t.nsecsElapsed() / 1e9;
    t.restart();
    return s;
}

// The same texts at the same places and sizes, one drawText each, no bands, frames or layout.
void soloQPainter(const informes::Informe& inf, const QString& archivo)
{
    QPdfWriter pdf(archivo);
    pdf.setPageLayout(informes::formatoPagina(inf));
    QPainter p(&pdf);
    const double escala = pdf.logicalDpiX() / informes::kUnidadesPorPulgada;
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8);
    p.setFont(f);
    for (int i = 0; i < inf.paginas.size(); ++i) {
        if (i > 0)
            pdf.newPage();
        for (const informes::Celda& c : inf.paginas[i].celdas) {
            const QRectF r(c.rect.topLeft() * escala, c.rect.size() * escala);
            p.drawText(r, int(c.alineacion), c.texto);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication a(argc, argv);
    Entorno e;
    e.marca(QStringLiteral("GENERICA"));
    e.ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                              "WHERE i<%1) INSERT INTO alimentos(id_mar,anom,porc,grs,ene,cal,ch,"
                              "pro,sod,pot) SELECT 1, printf('ALIMENTO DE PRUEBA %05d', i), "
                              "'1 porción', 100, i*3, i*1.5, 12.5, 3.25, i, i*2 FROM n")
                   .arg(kAlimentos));
    db::Query q(*f_main->conex);
    q.setSQL(QStringLiteral("SELECT a.*,m.* FROM alimentos AS a INNER JOIN marcas AS m "
                            "ON a.id_mar=m.id_mar ORDER BY anom ASC"));
    q.open();
    QTemporaryDir dir;
    QElapsedTimer t;

    informes::registrarFuentes();
    t.start();
    const informes::Informe inf = informes::preparar(QStringLiteral("lalims"), q);
    const double preparar = segundos(t);
    const QString motor = dir.filePath(QStringLiteral("motor.pdf"));
    informes::exportarPdf(inf, motor);
    const double pdf = segundos(t);
    QImage img(1344, 816, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        informes::dibujar(inf.paginas.first(), p, img.logicalDpiX());
    }
    const double pagina = segundos(t);
    const QString solo = dir.filePath(QStringLiteral("solo.pdf"));
    soloQPainter(inf, solo);
    const double crudo = segundos(t);

    std::printf("Lista de alimentos: %d filas, %lld páginas\n", kAlimentos,
                static_cast<long long>(inf.paginas.size()));
    std::printf("  preparar                     %7.3f s\n", preparar);
    std::printf("  guardar PDF (motor)          %7.3f s  (%lld KB)\n", pdf,
                QFileInfo(motor).size() / 1024);
    std::printf("  preparar + PDF               %7.3f s\n", preparar + pdf);
    std::printf("  una página de vista previa   %7.3f s\n", pagina);
    std::printf("  mismos textos, QPainter solo %7.3f s  (%lld KB)\n", crudo,
                QFileInfo(solo).size() / 1024);
    return 0;
}
