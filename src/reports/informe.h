#pragma once

#include <QColor>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <stdexcept>

class QPainter;
class QPagedPaintDevice;
class QWidget;

namespace db
{
class Query;
}

// The printed reports: a built-in template laid out over the rows of a query into pages of
// placed texts, which the preview shows, the printer prints and the PDF writer saves.
//
// Positions and sizes are layout units, 91 to the inch, measured from the paper's top-left
// corner; the templates place their first column at the left margin.
namespace informes
{

inline constexpr double kUnidadesPorPulgada = 91.0;

// Answers the report variables by name; an invalid QVariant leaves the variable empty.
using Variables = std::function<QVariant(const QString& nombre)>;
// Told how far a long task went (done of total); returns false to stop it.
using Progreso = std::function<bool(int hecho, int total)>;

// A failure of the report engine (unknown template, a field the query lacks, a file that cannot
// be written). Its message is shown to the user as it is.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& mensaje) : std::runtime_error(mensaje.toStdString()) {}
    QString mensaje() const { return QString::fromStdString(what()); }
};

// The user stopped a long preparation or save.
struct Cancelado {
};

enum Marco { Izquierda = 1, Arriba = 2, Derecha = 4, Abajo = 8 };

// The inner room a cell leaves beside its frame lines unless it says otherwise, in layout units.
inline constexpr double kRelleno = 1.5;

// One text placed on a page, with everything needed to draw it. A cell shows the whole lines of
// its text that fit its height; when some text is left over, the last line shown ends in "…".
struct Celda {
    QRectF rect;
    QString texto;
    QString fuente;
    double puntos = 8;
    bool negrita = false;
    bool cursiva = false;
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignTop;
    int marcos = 0; // Marco flags
    QColor colorMarco = Qt::black;
    double relleno = kRelleno;
    // How far in the lines that carry on a paragraph start, so that a wrapped item does not
    // read as a new one; layout units.
    double sangria = 0;
};

// A picture placed on a page (a chart), at `rect` in layout units: drawn after the page's texts
// by its function, which gets the painter measuring in points of the paper (1/72 inch; a font
// sized in pixels is sized in points) and its rectangle in them.
struct Figura {
    QRectF rect;
    std::function<void(QPainter& painter, const QRectF& rect)> dibujar;
};

struct Pagina {
    QList<Celda> celdas;
    // What the bottom margin carries, apart from the report's own cells: the page's number
    // ("Página 2 de 6") and the professional who signs the sheet.
    QList<Celda> margen;
    QList<Figura> figuras;
};

struct Informe {
    QString plantilla;
    QString titulo; // names the document: the PDF's title, the file name proposed for it
    QPageLayout::Orientation orientacion = QPageLayout::Portrait;
    QPageSize::PageSizeId tamano = QPageSize::Legal;
    QSizeF papel; // in layout units
    QList<Pagina> paginas;
};

// The room kept at the foot of every page for its margin's line, in layout units.
inline constexpr double kAltoMargen = 30;
// The paper of a size and orientation, in layout units.
QSizeF papelDe(QPageSize::PageSizeId tamano, QPageLayout::Orientation orientacion);
// Writes the margin line of every page: "Página N de M" at the right and, when given, who signs
// the sheet at the left. Laying out a report ends with it; a sheet shown is signed again.
void numerarPaginas(Informe& informe, const QString& firma = {});

// Makes the font names the templates use (Tahoma, Arial, Times New Roman, Segoe UI Semibold)
// draw in installed fonts of the same metrics, and picks a true bold face where the installed
// family has none. The program calls it once at start-up, before any window is built, so that
// windows using these names get the same fonts; later calls do nothing.
void registrarFuentes();

// The answers of the recipe sheet's variables: ID, RN (the name, a to z in capitals), TC (the
// whole recipe's kilocalories), PAS (the step-by-step text), RIN (the servings it yields), RINDE
// ("Rinde 4 porciones") and NOTA ("Nota: ...", empty without a note).
Variables variablesReceta(int id, const QString& nombre, double totalCalorias, const QString& pasos,
                          int rinde = 1, const QString& nota = {});
// "Rinde 1 porción", "Rinde 4 porciones".
QString textoRinde(int rinde);
// The title of a recipe sheet: "Receta 121 - POLLO AL LIMON".
QString tituloReceta(int id, const QString& nombre);

// Lays the built-in template out over every row of `datos`, first to last, without moving the
// query's current row. Throws Error when the template or a field it prints is missing, and
// Cancelado when the progress callback stops it.
Informe preparar(const QString& plantilla, const db::Query& datos, const Variables& variables = {},
                 const Progreso& progreso = {});

// Draws one page on a painter whose device has `puntosPorPulgada` pixels to the inch; the
// page's top-left corner goes to the painter's origin.
void dibujar(const Pagina& pagina, QPainter& painter, double puntosPorPulgada);

// Draws pages `desde` to `hasta` (from 0, inclusive; -1 for the last) on a printer or PDF
// writer, one page of the device per page of the report. Throws Cancelado when stopped.
void dibujarEn(const Informe& informe, QPagedPaintDevice& dispositivo, int desde = 0,
               int hasta = -1, const Progreso& progreso = {});

// The paper, orientation and zero margins of the report, for a printer or PDF writer.
QPageLayout formatoPagina(const Informe& informe);

// Writes the report as a PDF file with selectable text, titled with the report's title. Throws
// Error when the file cannot be written and Cancelado when stopped; neither leaves a file.
void exportarPdf(const Informe& informe, const QString& archivo, const Progreso& progreso = {});

// Prints the built-in template over `datos` as the printing windows do: nothing at all for an
// empty list when the template says so; otherwise prepares (with a cancellable progress window
// for long lists) and shows the preview modally, or the engine's error message instead.
// `titulo` names the document ("Lista de Alimentos").
void imprimir(QWidget* parent, const QString& plantilla, const QString& titulo,
              const db::Query& datos, const Variables& variables = {});

} // namespace informes
