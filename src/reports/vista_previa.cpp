/*
 * Draws a prepared report one page at a time into a label inside a scroll area, and saves or
 * prints the same report through informes. The window keeps its own copy of the report, the index
 * of the shown page, the zoom and the place of the last match. Page changes go through irAPagina
 * and zoom changes through setZoom; both limit the value and end in mostrarPagina, which redraws
 * the page from that state. A search stores its match first and then has the page redrawn, because
 * the highlight is worked out while drawing. Pages and cells count from 0 inside and pages from 1
 * wherever the user sees them.
 */
#include "reports/vista_previa.h"

#include "base/texto.h"
#include "reports/almacen_impresion.h"
#include "widgets/caja_numero.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/sesion.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

// Turns null by itself when the window it points to is destroyed, so test it before use.
QPointer<Tf_preview> f_preview;

namespace
{

// Screen pixels to the inch at 100 %.
constexpr double kPuntosPantalla = 96;
// Zooming multiplies or divides by this: 1.0 goes to 1.25 and then 1.5625. The steps are relative
// to the current zoom, so after stopping at the 4.0 limit one step back gives 3.2.
constexpr double kPasoZoom = 1.25;
constexpr double kZoomMinimo = 0.25;
constexpr double kZoomMaximo = 4.0;
// Saving or printing more pages than this shows its progress.
constexpr int kPaginasLargas = 20;
// The find box shows this many letters at least.
constexpr int kLetrasBuscar = 20;

// A push button in a dialog is auto-default unless told otherwise, and Enter typed in the find box
// would then press one of them as well as search.
QPushButton* boton(const QString& texto, QWidget* parent)
{
    auto* b = new QPushButton(texto, parent);
    b->setAutoDefault(false);
    return b;
}

// A file name a person would keep: the report's title without the characters file systems
// refuse.
QString nombreDeArchivo(const QString& titulo)
{
    QString nombre;
    for (const QChar c : titulo) {
        if (c.category() == QChar::Other_Control || QStringLiteral("*?\"<>").contains(c))
            continue;
        nombre += QStringLiteral("/\\:|").contains(c) ? QChar('-') : c;
    }
    nombre = nombre.simplified();
    return (nombre.isEmpty() ? QStringLiteral("Informe") : nombre) + QStringLiteral(".pdf");
}

// Paints one page on a new white image at the given resolution. `resaltar` is in report units,
// like the cells' rectangles, and a null one highlights nothing; `indice` must be a page the
// report has.
QImage imagenDePagina(const informes::Informe& informe, int indice, double dpi,
                      const QRectF& resaltar)
{
    const double escala = dpi / informes::kUnidadesPorPulgada;
    const QSize tam = (informe.papel * escala).toSize();
    QImage img(tam, QImage::Format_RGB32);
    // An image states its resolution in dots per metre: 96 dpi gives 3780. It is set before the
    // painter opens because Qt turns font sizes in points into pixels by the resolution of the
    // device painted on.
    const int porMetro = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(porMetro);
    img.setDotsPerMeterY(porMetro);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Filled before the page is drawn, so that the cell's text lands on top of the yellow.
    if (!resaltar.isNull())
        p.fillRect(QRectF(resaltar.topLeft() * escala, resaltar.size() * escala),
                   QColor(255, 230, 0, 160));
    informes::dibujar(informe.paginas[indice], p, dpi);
    return img;
}

} // namespace

// Takes over the report and renumbers its pages while a connection is open; without one they stay
// as they came. The first page is drawn last, once the label, the scroll area and the buttons that
// mostrarPagina uses exist.
Tf_preview::Tf_preview(informes::Informe informe, QWidget* owner)
    : Ventana(owner), m_informe(std::move(informe))
{
    // Every sheet shown is signed by the professional as the user last named them.
    if (ui::conex().connected())
        informes::numerarPaginas(m_informe,
                                 impresion::firma(impresion::leer(ui::conex()).profesional));
    setWindowTitle(QStringLiteral("Vista previa del informe"));
    resize(1000, 760);

    b_primera = boton(QStringLiteral("|<"), this);
    b_anterior = boton(QStringLiteral("<"), this);
    b_siguiente = boton(QStringLiteral(">"), this);
    b_ultima = boton(QStringLiteral(">|"), this);
    for (QPushButton* b : {b_primera, b_anterior, b_siguiente, b_ultima})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("M>|M")) + 16);
    nombrar(b_primera, QStringLiteral("Primera página"));
    nombrar(b_anterior, QStringLiteral("Página anterior"));
    nombrar(b_siguiente, QStringLiteral("Página siguiente"));
    nombrar(b_ultima, QStringLiteral("Última página"));
    b_anterior->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    b_siguiente->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    b_primera->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
    b_ultima->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));

    pagina = new QSpinBox(this);
    // The upper limit never falls under 1, so a report without pages shows 1 beside "de 0".
    pagina->setRange(1, qMax(1, int(m_informe.paginas.size())));
    QLabel* lpagina = rotular(pagina, QStringLiteral("&Página:"), this);
    total = new QLabel(QStringLiteral("de %1").arg(m_informe.paginas.size()), this);
    nombrar(total, QStringLiteral("Páginas"));

    b_acercar = boton(QStringLiteral("Acercar (+)"), this);
    b_alejar = boton(QStringLiteral("Alejar (-)"), this);
    b_ajustar = boton(QStringLiteral("Ajustar al &ancho"), this);
    b_acercar->setShortcut(QKeySequence::ZoomIn);
    b_alejar->setShortcut(QKeySequence::ZoomOut);

    buscar = new QLineEdit(this);
    buscar->setMinimumWidth(buscar->fontMetrics().averageCharWidth() * kLetrasBuscar);
    QLabel* lbuscar = rotular(buscar, QStringLiteral("&Buscar:"), this);
    b_buscar = boton(QStringLiteral("Buscar &siguiente"), this);
    b_buscar->setShortcut(QKeySequence::FindNext);
    auto* irABuscar = new QShortcut(QKeySequence::Find, this);
    // Selecting the old text lets the next search typed replace it.
    connect(irABuscar, &QShortcut::activated, buscar, [this] {
        buscar->setFocus();
        buscar->selectAll();
    });

    b_guardar = boton(QStringLiteral("&Guardar..."), this);
    b_imprimir = boton(QStringLiteral("&Imprimir..."), this);
    b_cerrar = boton(QStringLiteral("&Cerrar"), this);
    b_guardar->setShortcut(QKeySequence::Save);
    b_imprimir->setShortcut(QKeySequence::Print);

    hoja = new QLabel(this);
    hoja->setBackgroundRole(QPalette::Base);
    nombrar(hoja, QStringLiteral("Página del informe"));
    area = new QScrollArea(this);
    area->setAlignment(Qt::AlignHCenter);
    area->setBackgroundRole(QPalette::Dark);
    area->setWidget(hoja);
    nombrar(area, QStringLiteral("Vista de la página"));

    // Moving through the pages and zooming above; finding, saving and printing below, where
    // the find box has room to show what is typed.
    auto* paginas = new QHBoxLayout;
    for (QPushButton* b : {b_primera, b_anterior})
        paginas->addWidget(b);
    paginas->addWidget(lpagina);
    paginas->addWidget(pagina);
    paginas->addWidget(total);
    for (QPushButton* b : {b_siguiente, b_ultima})
        paginas->addWidget(b);
    paginas->addSpacing(12);
    for (QPushButton* b : {b_alejar, b_acercar, b_ajustar})
        paginas->addWidget(b);
    paginas->addStretch(1);
    auto* acciones = new QHBoxLayout;
    acciones->addWidget(lbuscar);
    acciones->addWidget(buscar, 1);
    acciones->addWidget(b_buscar);
    acciones->addSpacing(12);
    for (QPushButton* b : {b_guardar, b_imprimir, b_cerrar})
        acciones->addWidget(b);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(paginas);
    lay->addLayout(acciones);
    lay->addWidget(area, 1);

    ui::conectar(b_primera, &QPushButton::clicked, this, &Tf_preview::b_primeraClick);
    ui::conectar(b_anterior, &QPushButton::clicked, this, &Tf_preview::b_anteriorClick);
    ui::conectar(b_siguiente, &QPushButton::clicked, this, &Tf_preview::b_siguienteClick);
    ui::conectar(b_ultima, &QPushButton::clicked, this, &Tf_preview::b_ultimaClick);
    ui::conectar(b_acercar, &QPushButton::clicked, this, &Tf_preview::b_acercarClick);
    ui::conectar(b_alejar, &QPushButton::clicked, this, &Tf_preview::b_alejarClick);
    ui::conectar(b_ajustar, &QPushButton::clicked, this, &Tf_preview::b_ajustarClick);
    ui::conectar(b_buscar, &QPushButton::clicked, this, &Tf_preview::b_buscarClick);
    ui::conectar(buscar, &QLineEdit::returnPressed, this, &Tf_preview::b_buscarClick);
    ui::conectar(b_guardar, &QPushButton::clicked, this, &Tf_preview::b_guardarClick);
    ui::conectar(b_imprimir, &QPushButton::clicked, this, &Tf_preview::b_imprimirClick);
    connect(b_cerrar, &QPushButton::clicked, this, &QDialog::accept);
    // The box counts from 1 and irAPagina from 0. This also fires when irAPagina itself sets the
    // box, and the repeated call finds the page already current and returns.
    connect(pagina, &QSpinBox::valueChanged, this,
            [this](int n) { ui::protegido(this, [&] { irAPagina(n - 1); }); });

    mostrarPagina();
}

// Brings any index within the report's pages, so callers may ask for one page before or after the
// shown one without checking. Asking for the shown page does nothing, not even a redraw.
void Tf_preview::irAPagina(int indice)
{
    indice = qBound(0, indice, int(m_informe.paginas.size()) - 1);
    if (indice == m_pagina)
        return;
    // Must be stored before the spin box is set. Going from page 0 to 3 sets the box to 4, whose
    // signal calls back with 3; were m_pagina still 0, the page would be drawn twice.
    m_pagina = indice;
    pagina->setValue(indice + 1);
    mostrarPagina();
}

// Redraws the shown page from m_pagina, m_zoom and m_hallazgo; call it after changing any of them.
// A match on another page is not highlighted here, but shows again when the user returns to its
// page.
void Tf_preview::mostrarPagina()
{
    if (m_informe.paginas.isEmpty())
        return;
    const QRectF resaltar =
        celdaHallada() >= 0 ? m_informe.paginas[m_pagina].celdas[celdaHallada()].rect : QRectF();
    // The page is drawn anew at the zoomed resolution, not stretched from an earlier image, so the
    // text stays sharp: at zoom 2 it is drawn at 192 dpi.
    const QImage img = imagenDePagina(m_informe, m_pagina, kPuntosPantalla * m_zoom, resaltar);
    hoja->setPixmap(QPixmap::fromImage(img));
    // The scroll area is not set to resize its widget, so the label has to take the image's size
    // itself for the scroll bars to cover the whole page.
    hoja->resize(img.size());
    // Disabling a button also silences its keyboard shortcut.
    b_primera->setEnabled(m_pagina > 0);
    b_anterior->setEnabled(m_pagina > 0);
    b_siguiente->setEnabled(m_pagina < m_informe.paginas.size() - 1);
    b_ultima->setEnabled(m_pagina < m_informe.paginas.size() - 1);
}

void Tf_preview::b_primeraClick()
{
    irAPagina(0);
}

void Tf_preview::b_anteriorClick()
{
    irAPagina(m_pagina - 1);
}

void Tf_preview::b_siguienteClick()
{
    irAPagina(m_pagina + 1);
}

void Tf_preview::b_ultimaClick()
{
    irAPagina(m_informe.paginas.size() - 1);
}

// Limits the zoom to between 25 % and 400 % and redraws, even when the value ends up the same.
void Tf_preview::setZoom(double zoom)
{
    m_zoom = qBound(kZoomMinimo, zoom, kZoomMaximo);
    mostrarPagina();
}

void Tf_preview::b_acercarClick()
{
    setZoom(m_zoom * kPasoZoom);
}

void Tf_preview::b_alejarClick()
{
    setZoom(m_zoom / kPasoZoom);
}

void Tf_preview::b_ajustarClick()
{
    // The page's width in pixels at 100 %: paper 8 inches wide takes 768.
    const double anchoPagina =
        m_informe.papel.width() / informes::kUnidadesPorPulgada * kPuntosPantalla;
    // Leaves room for the vertical scroll bar, so that its appearing does not force a horizontal
    // one. With 960 pixels left, a page of 768 gets a zoom of 1.25.
    const int disponible =
        area->viewport()->width() - area->verticalScrollBar()->sizeHint().width();
    setZoom(disponible / anchoPagina);
}

void Tf_preview::b_buscarClick()
{
    const QString buscado = buscar->text();
    if (buscado.isEmpty())
        return;
    // Accents and case aside, as the lists' filters find names: "limon" finds LIMÓN.
    const QString buscadoPlegado = texto::plegado(buscado);
    const int paginas = m_informe.paginas.size();
    // Goes on from the last match (or the top of the shown page) through every page, once round.
    int p = m_hallazgo.pagina >= 0 ? m_hallazgo.pagina : m_pagina;
    // Starts one cell past the last match, or the same cell would be found for ever. That place is
    // kept when the user turns pages or types another text.
    int c = m_hallazgo.pagina >= 0 ? m_hallazgo.celda + 1 : 0;
    // Makes one visit more than there are pages, to cover the cells before the starting point.
    // With 3 pages and the last match at page 1, cell 4, it looks at page 1 from cell 5, page 2,
    // page 0 and page 1 from its top, so a single match is found again.
    for (int vistas = 0; vistas <= paginas; ++vistas, p = (p + 1) % paginas, c = 0) {
        const QList<informes::Celda>& celdas = m_informe.paginas[p].celdas;
        for (; c < celdas.size(); ++c) {
            if (texto::plegado(celdas[c].texto).contains(buscadoPlegado)) {
                m_hallazgo = {p, c};
                mostrarHallazgo();
                return;
            }
        }
    }
    // Forgetting the match before redrawing removes the old highlight, and the next search starts
    // from the shown page.
    m_hallazgo = {};
    mostrarPagina();
    ui::info(this, QStringLiteral("No se encontró el texto \"%1\".").arg(buscado));
}

void Tf_preview::mostrarHallazgo()
{
    // irAPagina returns at once for the page already shown, so a second match on the same page
    // needs its own redraw to move the highlight.
    if (m_hallazgo.pagina != m_pagina)
        irAPagina(m_hallazgo.pagina);
    else
        mostrarPagina();
    const QRectF r = m_informe.paginas[m_pagina].celdas[m_hallazgo.celda].rect;
    const double escala = kPuntosPantalla * m_zoom / informes::kUnidadesPorPulgada;
    // The point is the cell's centre and the margins are half its size plus 20 pixels, which
    // brings the whole cell into view: a cell 100 pixels wide asks for 70 on either side.
    area->ensureVisible(int(r.center().x() * escala), int(r.center().y() * escala),
                        int(r.width() * escala / 2) + 20, int(r.height() * escala / 2) + 20);
}

// With 20 pages or fewer it returns an empty Progreso and leaves `avance` null. Otherwise the
// caller's `avance` owns the window and the returned function only points to it, so `avance` must
// outlive the export or print that calls the function.
informes::Progreso Tf_preview::progresoLargo(std::unique_ptr<QProgressDialog>& avance,
                                             const QString& texto)
{
    if (m_informe.paginas.size() <= kPaginasLargas)
        return {};
    avance = std::make_unique<QProgressDialog>(texto, QStringLiteral("Cancelar"), 0,
                                               m_informe.paginas.size(), this);
    // Blocks the preview while events are processed below, so the user cannot start a second save
    // or print halfway.
    avance->setWindowModality(Qt::WindowModal);
    avance->setMinimumDuration(300);
    QProgressDialog* dialogo = avance.get();
    return [dialogo](int hecho, int total) {
        // The total given by the running job replaces the report's page count set at the start.
        dialogo->setMaximum(total);
        dialogo->setValue(hecho);
        // The job runs on the interface's own thread; without this the window would not repaint
        // nor notice a click on Cancelar. The function returns false once it is cancelled.
        QCoreApplication::processEvents();
        return !dialogo->wasCanceled();
    };
}

void Tf_preview::b_guardarClick()
{
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString archivo =
        ui::dialogos().guardarArchivo(this, QStringLiteral("Guardar el informe"),
                                      QDir(carpeta).filePath(nombreDeArchivo(m_informe.titulo)),
                                      QStringLiteral("Documento PDF (*.pdf)"));
    if (archivo.isEmpty())
        return;
    // Any case of the ending counts: "menu.PDF" stays as it is, and "menu.v2" becomes
    // "menu.v2.pdf".
    if (!archivo.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        archivo += QStringLiteral(".pdf");
    // Declared outside the try so that the handlers can close the progress window before showing a
    // message.
    std::unique_ptr<QProgressDialog> avance;
    try {
        informes::exportarPdf(m_informe, archivo,
                              progresoLargo(avance, QStringLiteral("Guardando el informe...")));
    } catch (const informes::Cancelado&) {
        return; // the user stopped it; the half-written file is already gone
    } catch (const informes::Error& e) {
        // A folder that cannot be written is the user's to fix, not a fault of the program.
        avance.reset();
        ui::error(this, e.mensaje());
        return;
    }
    avance.reset();
    ui::info(this, QStringLiteral("Informe guardado en:\r\r") + QDir::toNativeSeparators(archivo));
}

void Tf_preview::b_imprimirClick()
{
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageLayout(informes::formatoPagina(m_informe));
    // Puts the origin at the corner of the paper and not at that of the printable area.
    impresora.setFullPage(true);
    impresora.setDocName(m_informe.titulo);
    QPrintDialog dialogo(&impresora, this);
    dialogo.setMinMax(1, m_informe.paginas.size());
    if (dialogo.exec() != QDialog::Accepted)
        return;
    // These values stay when the dialog asks for neither a range nor the current page. A range
    // comes counted from 1, so pages 2 to 5 become 1 and 4.
    int desde = 0;
    int hasta = -1;
    if (impresora.printRange() == QPrinter::PageRange) {
        desde = impresora.fromPage() - 1;
        hasta = impresora.toPage() - 1;
    } else if (impresora.printRange() == QPrinter::CurrentPage) {
        desde = hasta = m_pagina;
    }
    std::unique_ptr<QProgressDialog> avance;
    try {
        informes::dibujarEn(m_informe, impresora, desde, hasta,
                            progresoLargo(avance, QStringLiteral("Imprimiendo el informe...")));
    } catch (const informes::Cancelado&) {
        // The user stopped it; the pages already sent stay with the printer.
    } catch (const informes::Error& e) {
        avance.reset();
        ui::error(this, e.mensaje());
    }
}
