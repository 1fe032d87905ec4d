#include "reports/informe.h"
#include "reports/lineas.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QImage>

namespace informes
{

namespace
{

struct Equivalencia {
    QString familia;
    QString archivo;        // a free font with the same name and metrics, when installed
    QStringList sustitutos; // installed families with close metrics, for when it is missing
    // Families whose bold face has close metrics, for when the family has no bold face of its
    // own and Qt would fake one by smearing the regular face.
    QStringList negritas;
};

// Debian's fonts-wine carries a Tahoma with Tahoma's metrics, outside the system font folders,
// but its bold face is the regular outline spaced wider: printed, it does not look bold. It is
// left out, and bold Tahoma is drawn in DejaVu Sans Condensed Bold, whose widths are within 1 %
// of Tahoma Bold's. Liberation Sans and Serif share the metrics of Arial and Times New Roman.
const QList<Equivalencia>& equivalencias()
{
    static const QList<Equivalencia> tabla = {
        {QStringLiteral("Tahoma"),
         QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
         {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans"),
          QStringLiteral("Liberation Sans")},
         {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans"),
          QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("Arial"), {}, {QStringLiteral("Liberation Sans")}, {}},
        {QStringLiteral("Times New Roman"), {}, {QStringLiteral("Liberation Serif")}, {}},
        {QStringLiteral("Segoe UI Semibold"),
         {},
         {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")},
         {}},
    };
    return tabla;
}

// Bold stand-ins by family, for the families registered without a bold face.
QHash<QString, QString>& negritas()
{
    static QHash<QString, QString> tabla;
    return tabla;
}

bool tieneNegrita(const QString& familia)
{
    const QStringList estilos = QFontDatabase::styles(familia);
    for (const QString& estilo : estilos)
        if (QFontDatabase::weight(familia, estilo) >= QFont::Bold)
            return true;
    return false;
}

const QImage& superficieDeMedida()
{
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int porMetro = qRound(kPuntosPorPulgada / 0.0254);
        i.setDotsPerMeterX(porMetro);
        i.setDotsPerMeterY(porMetro);
        return i;
    }();
    return img;
}

} // namespace

void registrarFuentes()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    for (const Equivalencia& e : equivalencias()) {
        if (!QFontDatabase::hasFamily(e.familia) && QFile::exists(e.archivo))
            QFontDatabase::addApplicationFont(e.archivo);
        if (!QFontDatabase::hasFamily(e.familia)) {
            QFont::insertSubstitutions(e.familia, e.sustitutos);
            continue;
        }
        if (tieneNegrita(e.familia))
            continue;
        for (const QString& negrita : e.negritas) {
            if (QFontDatabase::hasFamily(negrita)) {
                negritas().insert(e.familia, negrita);
                break;
            }
        }
    }
}

QFont fuenteDe(const Celda& celda)
{
    QFont f(celda.negrita ? negritas().value(celda.fuente, celda.fuente) : celda.fuente);
    f.setPointSizeF(celda.puntos);
    f.setBold(celda.negrita);
    f.setItalic(celda.cursiva);
    // Without shaping, no ligatures: "fi" stays two letters in the PDF's text.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return QFont(f, &superficieDeMedida());
}

bool mismaFuente(const Celda& a, const Celda& b)
{
    return a.fuente == b.fuente && a.puntos == b.puntos && a.negrita == b.negrita &&
           a.cursiva == b.cursiva;
}

} // namespace informes
